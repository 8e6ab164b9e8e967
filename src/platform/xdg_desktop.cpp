/*
 * Registers the program with the freedesktop.org desktop. BindFileType writes a shared-mime-info
 * package, a hidden desktop entry for the file type and the default-application lines of
 * mimeapps.list, each as an atomic whole-file write. It then refreshes the MIME and desktop
 * databases through the tool runner. CreateShortcut writes an executable launcher into the user's
 * desktop folder. SetDefaultApplication edits mimeapps.list line by line and leaves other sections
 * and keys as they were.
 */
#include "platform/xdg_desktop.h"

#include <sys/stat.h>

#include <initializer_list>

#include "platform/environment.h"
#include "platform/path.h"
#include "platform/text_file.h"

namespace kovra {
namespace {

// All five XML special characters are escaped, so a value can go in attribute values and element
// text alike.
std::string EscapeXml(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string Folder(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Each line followed by LF.
std::string Lines(std::initializer_list<std::string> lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

bool IsSectionHeader(const std::string& line) {
  std::string trimmed = Trim(line);
  return !trimmed.empty() && trimmed.front() == '[' && trimmed.back() == ']';
}

std::string KeyOf(const std::string& line) {
  size_t equals = line.find('=');
  // A line without = gives "", so blank and comment lines match no non-empty key.
  return equals == std::string::npos ? "" : Trim(line.substr(0, equals));
}

// Sets `key`'s line in `section` (made when missing) to what `make_value` gives for the old
// value ("" when there was none).
template <typename MakeValue>
void SetKey(std::vector<std::string>& lines, const std::string& section, const std::string& key,
            MakeValue make_value) {
  size_t header = lines.size();
  for (size_t i = 0; i < lines.size(); ++i) {
    // The section is found by comparing the trimmed line with the whole header, brackets included,
    // and the first match wins.
    if (Trim(lines[i]) == section) {
      header = i;
      break;
    }
  }
  if (header == lines.size()) {
    // A blank line separates the new section from the one before it, unless the file is empty or
    // already ends with a blank line.
    if (!lines.empty() && !Trim(lines.back()).empty()) lines.push_back("");
    lines.push_back(section);
    lines.push_back(key + "=" + make_value(std::string()));
    return;
  }
  size_t end = header + 1;
  while (end < lines.size() && !IsSectionHeader(lines[end])) ++end;
  for (size_t i = header + 1; i < end; ++i) {
    if (KeyOf(lines[i]) == key) {
      // The old value is everything after the first =, untrimmed. For example, "a/b = x.desktop;"
      // hands " x.desktop;" to make_value.
      lines[i] = key + "=" + make_value(lines[i].substr(lines[i].find('=') + 1));
      return;
    }
  }
  // After the section's last non-empty line.
  size_t at = end;
  while (at > header + 1 && Trim(lines[at - 1]).empty()) --at;
  // Inserting before the trailing blank lines keeps the blank separator ahead of the next section.
  lines.insert(lines.begin() + static_cast<long>(at), key + "=" + make_value(std::string()));
}

}  // namespace

XdgFolders DefaultXdgFolders() {
  return {DataHome(), ConfigHome(), ""};
}

std::string EscapeDesktopString(std::string_view value) {
  std::string out;
  for (char c : value) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string QuoteExecArgument(std::string_view argument) {
  std::string quoted = "\"";
  for (char c : argument) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    if (c == '%') quoted += '%';  // a literal % is written %%
    quoted += c;
  }
  quoted += '"';
  // Quoting comes first and string escaping second, so a backslash added for a quote is itself
  // doubled: a"b is written as "a\\"b".
  return EscapeDesktopString(quoted);
}

std::string MimePackageXml(const FileTypeBinding& binding) {
  // The glob is * followed by the extension as given, so the extension carries its own dot: .sav
  // gives *.sav.
  return Lines({
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">",
      "  <mime-type type=\"" + EscapeXml(binding.mime_type) + "\">",
      "    <comment>" + EscapeXml(binding.type_name) + "</comment>",
      "    <glob pattern=\"*" + EscapeXml(binding.extension) + "\"/>",
      "  </mime-type>",
      "</mime-info>",
  });
}

// NoDisplay: the entry is a file association, not a menu item.
std::string FileTypeDesktopEntry(const FileTypeBinding& binding) {
  // Path makes the executable's folder the working folder. The %f after the quoted executable
  // receives the file being opened.
  return Lines({
      "[Desktop Entry]",
      "Type=Application",
      "Name=Kovra",
      "GenericName=System Shock 2 mod manager",
      "Comment=" + EscapeDesktopString(binding.type_name),
      "Exec=" + QuoteExecArgument(binding.executable) + " %f",
      "Path=" + EscapeDesktopString(Folder(binding.executable)),
      "Icon=" + EscapeDesktopString(binding.icon),
      "MimeType=" + EscapeDesktopString(binding.mime_type) + ";",
      "Terminal=false",
      "NoDisplay=true",
  });
}

std::string ShortcutDesktopEntry(const std::string& executable, const std::string& working_folder,
                                 const std::string& icon) {
  // Unlike the file-type entry, this one has no MimeType and no NoDisplay, so it shows as an
  // ordinary launcher that takes no file.
  return Lines({
      "[Desktop Entry]",
      "Type=Application",
      "Name=Kovra",
      "GenericName=System Shock 2 mod manager",
      "Exec=" + QuoteExecArgument(executable),
      "Path=" + EscapeDesktopString(working_folder),
      "Icon=" + EscapeDesktopString(icon),
      "Terminal=false",
  });
}

std::string SetDefaultApplication(std::string_view mimeapps, const std::string& mime_type,
                                  const std::string& desktop_file) {
  std::vector<std::string> lines = SplitLines(mimeapps);
  SetKey(lines, "[Default Applications]", mime_type,
         [&](const std::string&) { return desktop_file + ";"; });
  // Earlier handlers are kept after ours, with empty items and copies of ours dropped. With
  // desktop_file a.desktop, the old value " b.desktop;a.desktop;;" becomes "a.desktop;b.desktop;".
  SetKey(lines, "[Added Associations]", mime_type, [&](const std::string& old) {
    std::string list = desktop_file + ";";
    size_t start = 0;
    while (start < old.size()) {
      size_t end = old.find(';', start);
      if (end == std::string::npos) end = old.size();
      std::string item = Trim(old.substr(start, end - start));
      if (!item.empty() && item != desktop_file) list += item + ";";
      start = end + 1;
    }
    return list;
  });
  std::string out;
  // The result uses LF line ends whatever the input used, and it ends with a final LF.
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

bool XdgDesktop::WriteWhole(const std::string& path, const std::string& bytes) {
  bool ok = fs_.MakeDirs(ParentPath(path)) && fs_.WriteFile(path, bytes, /*atomic=*/true);
  // The pending error is taken here, so callers learn of a failure only from the returned bool.
  fs_.TakePendingError();
  return ok;
}

// Returns "" on success, or else the path of the first file that could not be written; the files
// after it are not attempted. Failures of the database tools do not change the result.
std::string XdgDesktop::BindFileType(const FileTypeBinding& binding) {
  std::string mime_folder = folders_.data_home + "/mime";
  std::string applications = folders_.data_home + "/applications";
  std::string package = mime_folder + "/packages/" + kMimePackageName;
  if (!WriteWhole(package, MimePackageXml(binding))) return package;
  std::string entry = applications + "/" + kFileTypeEntryName;
  if (!WriteWhole(entry, FileTypeDesktopEntry(binding))) return entry;
  std::string list = folders_.config_home + "/mimeapps.list";
  // A missing or unreadable mimeapps.list counts as empty, and its read error is dropped.
  std::string old = fs_.ReadFile(list).value_or("");
  fs_.TakePendingError();
  if (!WriteWhole(list, SetDefaultApplication(old, binding.mime_type, kFileTypeEntryName))) {
    return list;
  }
  tools_.Run("update-mime-database", {mime_folder});
  tools_.Run("update-desktop-database", {applications});
  return "";
}

std::string XdgDesktop::DesktopFolder() {
  if (!folders_.desktop.empty()) return folders_.desktop;
  // xdg-user-dir's output is trimmed of its line end. An empty or relative answer, or a missing
  // tool, falls back to ~/Desktop.
  std::string folder = Trim(tools_.Output("xdg-user-dir", {"DESKTOP"}).value_or(""));
  if (!folder.empty() && folder[0] == '/') return folder;
  return HomeDir() + "/Desktop";
}

XdgDesktop::ShortcutResult XdgDesktop::CreateShortcut(const std::string& executable,
                                                      const std::string& working_folder,
                                                      const std::string& icon) {
  std::string desktop = DesktopFolder();
  if (!fs_.DirExists(desktop)) return ShortcutResult::kNoDesktop;
  std::string path = desktop + "/" + kShortcutName;
  if (!fs_.WriteFile(path, ShortcutDesktopEntry(executable, working_folder, icon), true)) {
    fs_.TakePendingError();
    return ShortcutResult::kFailed;
  }
  // Desktops start a launcher on the desktop only when it is executable.
  if (chmod(fs_.Resolve(path).c_str(), 0755) != 0) return ShortcutResult::kFailed;
  return ShortcutResult::kMade;
}

}  // namespace kovra
