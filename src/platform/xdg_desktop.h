// Kovra on the Linux desktop: the .ss2mod file type bound to the program (a shared-mime-info
// package, a desktop entry that opens the file with Kovra, and the default association in
// mimeapps.list), and the desktop shortcut, all as the freedesktop.org standards say.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/file_system.h"
#include "platform/tool_runner.h"

namespace kovra {

/// Where the binding and the shortcut go.
struct XdgFolders {
  std::string data_home;    ///< $XDG_DATA_HOME: mime/packages, applications
  std::string config_home;  ///< $XDG_CONFIG_HOME: mimeapps.list
  /// The user's desktop folder; empty means: ask `xdg-user-dir DESKTOP`, else ~/Desktop.
  std::string desktop;
};

/// $XDG_DATA_HOME and $XDG_CONFIG_HOME (or their defaults); the desktop is found on use.
XdgFolders DefaultXdgFolders();

/// A file type bound to a program.
struct FileTypeBinding {
  std::string extension;   ///< ".ss2mod"
  std::string mime_type;   ///< "application/x-ss2mod"
  std::string type_name;   ///< "ss2 mod file": the type's description
  std::string executable;  ///< absolute path of the program that opens the files
  std::string icon;        ///< absolute path of the files' icon
};

/// The file names the binding writes.
inline constexpr char kMimePackageName[] = "kovra-ss2mod.xml";
inline constexpr char kFileTypeEntryName[] = "kovra.desktop";
inline constexpr char kShortcutName[] = "Kovra.desktop";

/// A desktop-entry string value: backslash, newline, tab and CR escaped.
std::string EscapeDesktopString(std::string_view value);
/// One argument of an Exec line: in double quotes, with ", `, $ and \ escaped inside them,
/// % doubled, then escaped as a string value, so that a path with blanks or any other
/// character reaches the program unchanged.
std::string QuoteExecArgument(std::string_view argument);

/// The shared-mime-info package that maps *<extension> to the MIME type.
std::string MimePackageXml(const FileTypeBinding& binding);
/// The desktop entry that opens a file of the type with the program (Exec ... %f).
std::string FileTypeDesktopEntry(const FileTypeBinding& binding);
/// A launcher for the program, started in `working_folder`.
std::string ShortcutDesktopEntry(const std::string& executable, const std::string& working_folder,
                                 const std::string& icon);
/// mimeapps.list with `desktop_file` as the default application of the MIME type (in
/// [Default Applications]) and among its added associations; every other line is kept.
std::string SetDefaultApplication(std::string_view mimeapps, const std::string& mime_type,
                                  const std::string& desktop_file);

class XdgDesktop {
 public:
  XdgDesktop(FileSystem& fs, XdgFolders folders, ToolRunner& tools)
      : fs_(fs), folders_(std::move(folders)), tools_(tools) {}

  /// Writes the MIME package, the desktop entry and the default association (each file
  /// replaced atomically; binding again rewrites the same files), then refreshes the MIME and
  /// desktop databases when update-mime-database and update-desktop-database are installed.
  /// Returns "" when done, else the file that could not be written.
  std::string BindFileType(const FileTypeBinding& binding);

  enum class ShortcutResult { kMade, kNoDesktop, kFailed };
  /// Writes the executable launcher Kovra.desktop into the desktop folder, replacing one that
  /// is there. kNoDesktop when that folder does not exist.
  ShortcutResult CreateShortcut(const std::string& executable, const std::string& working_folder,
                                const std::string& icon);

  /// The desktop folder: the configured one, else `xdg-user-dir DESKTOP`, else ~/Desktop.
  std::string DesktopFolder();
  const XdgFolders& folders() const { return folders_; }

 private:
  bool WriteWhole(const std::string& path, const std::string& bytes);

  FileSystem& fs_;
  XdgFolders folders_;
  ToolRunner& tools_;
};

}  // namespace kovra
