// TFHelp, the about box: what Kovra is and what it is built with. Not modal.
#pragma once

#include <QDialog>

#include "platform/file_system.h"
#include "platform/shell.h"

namespace kovra {

class AboutWindow : public QDialog {
  Q_OBJECT
 public:
  /// `fs` resolves the help page the credit link opens (from the program folder).
  AboutWindow(Shell& shell, FileSystem& fs, QWidget* parent = nullptr);
  /// Shows the box without waiting; while it is open this changes nothing.
  void ShowAbout();

 private:
  void Open(const std::string& target);
  Shell& shell_;
  FileSystem& fs_;
};

}  // namespace kovra
