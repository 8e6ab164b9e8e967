// TFSave, the savegame set dialog: create sets, look at the savegames of any set, see the
// statistics over all sets, delete sets that are not in use. Switching sets is the main
// window's `Game` box.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "kernel/context.h"
#include "saves/save_sets.h"
#include "saves/set_manager.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kovra {

class TFSave : public QDialog, public SetManagerView {
 public:
  /// Created once, without a parent (the main window is disabled while it is shown), and
  /// reused; `sets` must outlive it.
  TFSave(Context& ctx, SaveSets& sets);

  /// The main window's "&Manage": shows the dialog for the set in use, processes events until
  /// it is closed, then refills the main window's set box with the sets as they are now.
  void OtherClick();

  /// Fills the dialog for the set in use and shows it, without waiting.
  void Open();
  /// "&OK", Escape or closing the window: hides the dialog and sets the done flag.
  void OKClick();
  /// True while the dialog is not open.
  bool done() const { return done_; }
  SetManager& manager() { return manager_; }

  // What the logic shows.
  void SetSetNames(const std::vector<std::string>& names) override;
  void SelectSet(std::optional<size_t> index) override;
  std::string SetNameText() override;
  void ShowTotals(const std::string& sets, const std::string& size,
                  const std::string& savegames) override;
  void ShowSet(const std::vector<std::string>& lines, const std::string& size,
               const std::string& savegames) override;
  void EnableDelSet(bool enabled) override;

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildWindow();
  void Center();

  SaveSets& sets_;
  SetManager manager_;
  std::vector<std::string> names_;  // the items of SaveList, as bytes
  bool done_ = true;

  QLabel* label1_;
  QComboBox* save_list_;
  QGroupBox* group_box1_;
  QLineEdit* s_sets_;
  QLineEdit* smb_;
  QLineEdit* s_cnt_;
  QGroupBox* group_box2_;
  QListWidget* savegames_;
  QPushButton* del_set_;
  QLineEdit* sav_mb_;
  QLineEdit* sav_nr_;
  QPushButton* ok_;
};

}  // namespace kovra
