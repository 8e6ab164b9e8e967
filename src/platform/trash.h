// The desktop's trash: where clean-up puts the game files it clears away, so that nothing it
// removes is gone for good. Follows the freedesktop.org Trash rules, which file
// managers use to list and restore trashed files.
#pragma once

#include <string>

namespace kovra {

class Trash {
 public:
  virtual ~Trash() = default;
  /// Moves the file (or link, never what it points to) at the absolute path into the trash,
  /// with the record that lets a file manager put it back. False, with the file left where it
  /// was, when it cannot go there; the file is never deleted instead.
  virtual bool MoveToTrash(const std::string& absolute_path) = 0;
};

/// The freedesktop.org trash: the home trash ($XDG_DATA_HOME/Trash) for a file on the same
/// file system, otherwise the trash at the top of the file's own file system
/// ($topdir/.Trash/$uid when the administrator made .Trash, else $topdir/.Trash-$uid).
/// A file is only ever renamed into a trash, never copied.
class FreedesktopTrash : public Trash {
 public:
  /// `data_home` holds the home trash; empty means $XDG_DATA_HOME (~/.local/share).
  explicit FreedesktopTrash(std::string data_home = "");
  bool MoveToTrash(const std::string& absolute_path) override;

 private:
  std::string data_home_;
};

}  // namespace kovra
