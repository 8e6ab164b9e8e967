// What the core asks of the main window. The Qt window implements it; tests fake it.
#pragma once

namespace kovra {

struct ModRecord;

class MainView {
 public:
  virtual ~MainView() = default;
  /// Enables or disables the whole window; while disabled no second command can start.
  virtual void SetMainEnabled(bool enabled) = 0;
  /// Shows the catalogue's items again: captions, images and state marks, in order.
  virtual void RefreshList() = 0;
  /// Fills the details pane for the record and sets the buttons by its state; null clears
  /// the pane and disables the mod buttons.
  virtual void MainSelect(ModRecord* record) = 0;
  /// Selects the list's top item (showing its details), or clears the pane when it is empty.
  virtual void SelectTopItem() = 0;
  /// Resets the whole window: details cleared, link labels hidden, the on-screen log emptied
  /// and welcomed, the list emptied.
  virtual void ClearAll() = 0;
};

}  // namespace kovra
