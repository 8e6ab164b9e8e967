/* A stand-in for the game's shock2.exe, built as a Windows program with mingw-w64 and run
 * under Wine by the tests. Started from the game folder, it looks at the folder the way the
 * game does and writes what it saw into kovra_game_report.txt there, one fact a line:
 *   working folder <folder as Windows shows it>
 *   resname_base <first folder of install.cfg's resname_base> exists|missing
 *   file <name> <first line>            (or: file <name> cannot be opened)
 *   slot <slot> <savegame name>         (or: slot <slot> holds no campaign)
 * The names to open come from kovra_game_request.txt, one a line, spelled as the game's own
 * files spell them (the disk may use another case). Only slots that exist are listed. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

#define REPORT "kovra_game_report.txt"
#define REPORT_PART "kovra_game_report.part"

/* Removes the line end (CR LF or LF) and trailing blanks. */
static void TrimEnd(char* text) {
  size_t n = strlen(text);
  while (n > 0 && (text[n - 1] == '\r' || text[n - 1] == '\n' || text[n - 1] == ' ')) {
    text[--n] = '\0';
  }
}

static int IsFolder(const char* path) {
  DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

static void ReportWorkingFolder(FILE* report) {
  char folder[MAX_PATH];
  if (GetCurrentDirectoryA(sizeof folder, folder) == 0) strcpy(folder, "?");
  fprintf(report, "working folder %s\n", folder);
}

/* install.cfg: "resname_base <folder>+<folder>...": the game looks in the first folder first. */
static void ReportResnameBase(FILE* report) {
  FILE* cfg = fopen("install.cfg", "rb");
  char line[1024];
  while (cfg && fgets(line, sizeof line, cfg)) {
    TrimEnd(line);
    if (_strnicmp(line, "resname_base", 12) != 0 || (line[12] != ' ' && line[12] != '\t')) {
      continue;
    }
    char* folder = line + 13;
    while (*folder == ' ' || *folder == '\t') ++folder;
    char* plus = strchr(folder, '+');
    if (plus) *plus = '\0';
    fprintf(report, "resname_base %s %s\n", folder, IsFolder(folder) ? "exists" : "missing");
    fclose(cfg);
    return;
  }
  if (cfg) fclose(cfg);
  fprintf(report, "resname_base not found in install.cfg\n");
}

static void ReportRequestedFiles(FILE* report) {
  FILE* request = fopen("kovra_game_request.txt", "rb");
  char name[MAX_PATH];
  while (request && fgets(name, sizeof name, request)) {
    TrimEnd(name);
    if (name[0] == '\0') continue;
    FILE* file = fopen(name, "rb");
    if (!file) {
      fprintf(report, "file %s cannot be opened\n", name);
      continue;
    }
    char first[256] = "";
    if (!fgets(first, sizeof first, file)) first[0] = '\0';
    TrimEnd(first);
    fprintf(report, "file %s %s\n", name, first);
    fclose(file);
  }
  if (request) fclose(request);
}

/* A savegame's name is in its campaign file, from offset 296 up to a zero byte. */
static void ReportSlots(FILE* report) {
  for (int i = -1; i < 15; ++i) {
    char slot[16];
    if (i < 0) {
      strcpy(slot, "current");
    } else {
      sprintf(slot, "save_%d", i);
    }
    if (!IsFolder(slot)) continue;
    char path[64];
    sprintf(path, "%s\\campaign", slot);
    FILE* campaign = fopen(path, "rb");
    char bytes[400] = {0};
    size_t got = campaign ? fread(bytes, 1, sizeof bytes - 1, campaign) : 0;
    if (campaign) fclose(campaign);
    if (got > 296) {
      fprintf(report, "slot %s %s\n", slot, bytes + 296);
    } else {
      fprintf(report, "slot %s holds no campaign\n", slot);
    }
  }
}

int main(void) {
  /* Written under another name and renamed, so that a reader never sees half a report. */
  FILE* report = fopen(REPORT_PART, "wb");
  if (!report) return 1;
  ReportWorkingFolder(report);
  ReportResnameBase(report);
  ReportRequestedFiles(report);
  ReportSlots(report);
  if (fclose(report) != 0) return 1;
  return MoveFileExA(REPORT_PART, REPORT, MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
