/*
 * Holds two kinds of path helpers: those for paths from Kovra's data, which accept "\" and "/",
 * fold only A-Z and reduce to one "\"-joined form that ConfinePath checks, and those for Linux
 * paths, split at "/" only, from which TemporaryName builds the names of files written before they
 * replace a target.
 */
#include "platform/path.h"

#include <algorithm>

namespace kovra {

namespace {

char FoldChar(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string FoldCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = FoldChar(c);
  return out;
}

bool HasCapitals(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

std::vector<std::string> SplitPath(std::string_view path) {
  std::vector<std::string> parts;
  size_t start = 0;
  // Running to i == size emits the last component; start = i + 1 skips each separator, so doubled
  // separators make empty parts that are dropped.
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || IsSeparator(path[i])) {
      if (i > start) parts.emplace_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

bool IsAbsolutePath(std::string_view path) {
  return !path.empty() && IsSeparator(path[0]);
}

std::string JoinPath(std::string_view left, std::string_view right) {
  if (left.empty()) return std::string(right);
  if (right.empty()) return std::string(left);
  std::string out(left);
  if (!IsSeparator(out.back()) && !IsSeparator(right.front())) out += '\\';
  // Only one separator is dropped where both sides have one: "MODS\" and "\a" give "MODS\a".
  if (IsSeparator(out.back()) && IsSeparator(right.front())) right.remove_prefix(1);
  out += right;
  return out;
}

std::string ParentPath(std::string_view path) {
  while (path.size() > 1 && IsSeparator(path.back())) path.remove_suffix(1);
  size_t pos = path.find_last_of("\\/");
  if (pos == std::string_view::npos) return "";
  if (pos == 0) return std::string(path.substr(0, 1));
  return std::string(path.substr(0, pos));
}

std::string_view NativeParent(std::string_view path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string_view::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string_view NativeLeaf(std::string_view path) {
  // With no "/", npos + 1 wraps to 0 and the whole path is the leaf.
  return path.substr(path.find_last_of('/') + 1);
}

namespace {

constexpr std::string_view kTemporaryMarker = ".kovra-";
constexpr std::string_view kTemporaryRandom = "XXXXXX";

}  // namespace

// "/game/obj/x.bin" gives "/game/obj/.x.bin.kovra-XXXXXX"; a bare "x.bin" gives
// "./.x.bin.kovra-XXXXXX".
std::string TemporaryName(std::string_view target) {
  std::string temp(NativeParent(target));
  temp += "/.";
  temp += NativeLeaf(target);
  temp += kTemporaryMarker;
  temp += kTemporaryRandom;
  return temp;
}

bool IsTemporaryName(std::string_view name) {
  const size_t tail = kTemporaryMarker.size() + kTemporaryRandom.size();
  // The tail is 13 bytes, ".kovra-" and the six filled-in characters; the name needs its leading
  // dot and at least one more byte, and only the marker is compared.
  return name.size() >= 2 + tail && name.front() == '.' &&
         name.substr(name.size() - tail, kTemporaryMarker.size()) == kTemporaryMarker;
}

std::string BaseName(std::string_view path) {
  size_t pos = path.find_last_of("\\/");
  if (pos == std::string_view::npos) return std::string(path);
  return std::string(path.substr(pos + 1));
}

namespace {

// True when the path is already in the one form: no "/", no empty or "." component.
bool IsInOneForm(std::string_view path) {
  size_t start = 0;
  for (size_t i = 0; i <= path.size(); ++i) {
    // A "/" is a separator but not the one form, so such a path is rewritten; an empty path is one
    // empty part and fails too.
    if (i < path.size() && path[i] == '/') return false;
    if (i == path.size() || path[i] == '\\') {
      std::string_view part = path.substr(start, i - start);
      if (part.empty() || part == ".") return false;
      start = i + 1;
    }
  }
  return true;
}

}  // namespace

bool IsFoldedNormalForm(std::string_view path) {
  return IsInOneForm(path) && !HasCapitals(path);
}

std::string NormalizeRelativePath(std::string_view path) {
  if (IsInOneForm(path)) return std::string(path);  // the usual case, kept cheap
  if (IsAbsolutePath(path) || (path.size() >= 2 && path[1] == ':')) return std::string(path);
  std::string out;
  for (const std::string& part : SplitPath(path)) {
    if (part == ".") continue;
    if (!out.empty()) out += '\\';
    out += part;
  }
  return out;
}

std::optional<std::string> ConfinePath(std::string_view path) {
  std::string normal = NormalizeRelativePath(path);
  if (normal.empty() || IsAbsolutePath(normal)) return std::nullopt;
  // The normal form may start with a drive though the input did not: "./C:/windows" becomes
  // "C:\windows".
  if (normal.size() >= 2 && normal[1] == ':') return std::nullopt;  // drive letter
  // One pass over every path of every mod: no string for each part.
  const std::string_view view = normal;
  size_t start = 0;
  for (size_t i = 0; i <= view.size(); ++i) {
    if (i < view.size()) {
      // The unsigned cast leaves bytes 0x80 and up allowed; tab and CR are refused.
      if (static_cast<unsigned char>(view[i]) < 0x20) return std::nullopt;
      if (!IsSeparator(view[i])) continue;
    }
    // Only a whole ".." component is refused; "a..b" passes.
    if (view.substr(start, i - start) == "..") return std::nullopt;
    start = i + 1;
  }
  return normal;
}

bool IsSafeRelativePath(std::string_view path) {
  return ConfinePath(path).has_value();
}

bool PathIsInFolder(std::string_view path, std::string_view folder) {
  std::optional<std::string> normal = ConfinePath(path);
  if (!normal) return false;
  // Without a "\" find gives npos and the whole path is the first component; "kovrax" then fails
  // on length before any letters are compared.
  std::string_view first = std::string_view(*normal).substr(0, normal->find('\\'));
  return first.size() == folder.size() &&
         std::equal(first.begin(), first.end(), folder.begin(),
                    [](char a, char b) { return FoldChar(a) == FoldChar(b); });
}

std::string NativePath(std::string_view path) {
  std::string out(path);
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

}  // namespace kovra
