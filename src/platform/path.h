// Paths as Kovra writes them: components separated by "\" (as in its data files) or "/";
// an absolute path starts with "/". Only the letters A-Z are ever folded.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kovra {

/// True for '\' and '/'.
inline bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

/// The string with A-Z turned into a-z; every other byte unchanged.
std::string FoldCase(std::string_view text);

/// The components of a path, empty components dropped ("a\\b//c" gives a, b, c).
std::vector<std::string> SplitPath(std::string_view path);

/// True when the path starts at the file system root ("/..." or "\...").
bool IsAbsolutePath(std::string_view path);

/// Joins two paths with one "\" between them, unless one side is empty or already has one.
std::string JoinPath(std::string_view left, std::string_view right);

/// The folder part of a path (everything before the last separator), or "" when there is none.
std::string ParentPath(std::string_view path);

/// The last component of a path ("" for a path that ends in a separator).
std::string BaseName(std::string_view path);

/// True when a path taken from a file or an archive stays below its root: it is relative,
/// has no drive letter, and no component is "..". Empty paths are not safe either.
bool IsSafeRelativePath(std::string_view path);

/// A relative path in the one form Kovra's file lists use: components joined by a single "\",
/// "." components and empty ones dropped ("obj/./x" and "obj\\x" give "obj\x"). Paths that
/// are absolute or start with a drive letter are returned unchanged, for the caller to refuse.
std::string NormalizeRelativePath(std::string_view path);

/// The path in the form the operating system takes: "\" turned into "/".
std::string NativePath(std::string_view path);

}  // namespace kovra
