// Kovra's message boxes and event pump over Qt.
#pragma once

#include <QElapsedTimer>

#include "kernel/ui.h"

namespace kovra {

/// Each box stays on top of all windows; questions default to No, and the mod deletion's
/// Yes/No/Cancel to Cancel, so Enter never confirms a destructive action.
class QtMessageBoxes : public MessageBoxes {
 public:
  void ShowMessage(NotifyKind kind, const std::string& text) override;
  void ShowStop(const std::string& caption, const std::string& text) override;
  void ShowInformation(const std::string& caption, const std::string& text) override;
  bool AskYesNo(const std::string& caption, const std::string& text) override;
  Answer AskYesNoCancel(const std::string& caption, const std::string& text) override;
};

/// Processes the pending events of the GUI thread once.
/// Processes pending events, at most once every few milliseconds: the engine and the
/// extraction call it after every file, and a full pass through Qt's queue per file would
/// cost more than the file work of a large mod.
class QtEventPump : public EventPump {
 public:
  void ProcessEvents() override;

 private:
  QElapsedTimer since_last_;
};

}  // namespace kovra
