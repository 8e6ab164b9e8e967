// What the core shows on screen, as small interfaces that the Qt windows implement and tests
// fake. Texts are Kovra's 8-bit bytes; "\r" inside a message starts a new line in the box.
#pragma once

#include <string>

namespace kovra {

/// Kinds of message dialog with a single OK button (the values are those Notify takes).
enum class NotifyKind : unsigned { kError = 0, kWarning = 1, kInformation = 2 };

enum class Answer { kYes, kNo, kCancel };

/// Message boxes. Every question defaults to its safe answer (No, or Cancel), so Enter never
/// confirms a destructive action; every box stays on top of Kovra's windows.
class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  /// A message dialog with the standard title and icon of its kind and an OK button.
  virtual void ShowMessage(NotifyKind kind, const std::string& text) = 0;
  /// A box with a stop icon and OK, refusing an input.
  virtual void ShowStop(const std::string& caption, const std::string& text) = 0;
  /// A box with an information icon and OK, reporting a finished action.
  virtual void ShowInformation(const std::string& caption, const std::string& text) = 0;
  /// A question with Yes and No; No is the default. True for Yes.
  virtual bool AskYesNo(const std::string& caption, const std::string& text) = 0;
  /// A warning with Yes, No and Cancel; Cancel is the default.
  virtual Answer AskYesNoCancel(const std::string& caption, const std::string& text) = 0;
};

/// The main window's on-screen log, newest line first.
class ScreenLog {
 public:
  virtual ~ScreenLog() = default;
  virtual void PrependLine(const std::string& line) = 0;
  virtual void Clear() = 0;
};

/// Keeps the windows alive during long operations, which all run on the GUI thread.
class EventPump {
 public:
  virtual ~EventPump() = default;
  virtual void ProcessEvents() = 0;
};

/// A progress window (extraction: 0 to 1000; copying a mod in or out: 0 to 100).
class ProgressWindow {
 public:
  virtual ~ProgressWindow() = default;
  /// Sets caption and label, puts the bar at 0 and shows the window on top.
  virtual void Begin(const std::string& caption, const std::string& label) = 0;
  virtual void SetLabel(const std::string& label) = 0;
  virtual void SetPosition(int position) = 0;
  virtual void Finish() = 0;
};

/// The conflict warning: shows the mod's caption and waits (processing events) for
/// "&Activate" (true) or "&Cancel", Escape or Enter (false).
class ConflictWarning {
 public:
  virtual ~ConflictWarning() = default;
  virtual bool AskActivate(const std::string& mod_caption) = 0;
};

/// Rounds to the nearest integer, halves to the even neighbour (as the progress bars do).
int RoundHalfEven(double value);

}  // namespace kovra
