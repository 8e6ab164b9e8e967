// Paths as Kovra writes them: components separated by "\" (as in its data files) or "/";
// an absolute path starts with "/". Only the letters A-Z are ever folded.
#pragma once

#include <optional>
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
/// True when the text holds a letter A-Z, which FoldCase would change.
bool HasCapitals(std::string_view text);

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

/// The folder of a Linux path, where only "/" separates and "\" is part of a name: "/" for an
/// entry of the root, "." for a bare name. A view into the path.
std::string_view NativeParent(std::string_view path);
/// The last component of a Linux path. A view into the path.
std::string_view NativeLeaf(std::string_view path);

/// The name a file is written under beside `target` (a Linux path) before it replaces it:
/// ".NAME.kovra-XXXXXX", the X's for mkstemp to fill in.
std::string TemporaryName(std::string_view target);
/// True when a file name has the form of a TemporaryName that mkstemp filled in: a leftover
/// of a write that did not finish.
bool IsTemporaryName(std::string_view name);

/// A relative path in the one form Kovra's file lists use: components joined by a single "\",
/// "." components and empty ones dropped ("obj/./x" and "obj\\x" give "obj\x"). Paths that
/// are absolute or start with a drive letter are returned unchanged, for the caller to refuse.
std::string NormalizeRelativePath(std::string_view path);
/// True when the path is its own normal form (NormalizeRelativePath) and holds no A-Z.
bool IsFoldedNormalForm(std::string_view path);

/// The check every path taken from a package, a mod.ini, a file list or an archive passes
/// before it is used below its root (game folder, mod folder, target folder): the path in its
/// normal form (NormalizeRelativePath), or nothing when it would not stay below the root:
/// nothing is left of it, it is absolute, starts with a drive letter, has a ".." component,
/// or holds a control character (a byte below 0x20). "./KOVRA" and "KOVRA" are one path.
std::optional<std::string> ConfinePath(std::string_view path);

/// True when ConfinePath accepts the path.
bool IsSafeRelativePath(std::string_view path);

/// True when a path (any form ConfinePath accepts) is the folder `folder` directly under its
/// root or lies inside it, compared without regard to the case of A-Z.
bool PathIsInFolder(std::string_view path, std::string_view folder);

/// The path in the form the operating system takes: "\" turned into "/".
std::string NativePath(std::string_view path);

}  // namespace kovra
