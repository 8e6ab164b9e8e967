/*
 * Builds TFSave, the savegame set dialog, in code and connects its controls to SetManager, which
 * holds the logic and drives the dialog back through the SetManagerView methods. Edits in SaveList
 * call SaveListChange, Enter calls SaveListKeyPress, and the delete button calls DelSetClick.
 * OtherClick opens the dialog and processes events until OK, Escape or closing sets done_, then
 * refills the main window's set box. The set names are kept as bytes in names_, so SetNameText
 * returns a name that is not UTF-8 unchanged.
 */
#include "saves/save_dialog.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "kernel/text_convert.h"

namespace kovra {
namespace {

// A read-only, right-aligned field 90 pixels wide; its object name lets tests find it.
QLineEdit* NumberField(const char* name) {
  auto* field = new QLineEdit;
  field->setObjectName(name);
  field->setReadOnly(true);
  field->setAlignment(Qt::AlignRight);
  field->setFixedWidth(90);
  return field;
}

// Every text shown in the dialog is converted through ToQString.
QString Text(const std::string& bytes) {
  return ToQString(bytes);
}

}  // namespace

// The dialog has no parent; its hints give a title bar without a close button and keep it above
// other windows. manager_ receives the dialog as its view before BuildWindow creates the widgets.
TFSave::TFSave(Context& ctx, SaveSets& sets)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowStaysOnTopHint),
      sets_(sets),
      manager_(ctx, *this) {
  BuildWindow();
}

void TFSave::BuildWindow() {
  setObjectName("FSave");
  setWindowTitle("Savegame set managment");

  label1_ = new QLabel("Select a existing set or write a new one.");
  label1_->setObjectName("Label1");
  save_list_ = new QComboBox;
  save_list_->setObjectName("SaveList");
  // Editable so a new set name can be typed; NoInsert stops the combo box from adding the typed
  // text as an item itself.
  save_list_->setEditable(true);
  save_list_->setInsertPolicy(QComboBox::NoInsert);
  // Keys typed into the box reach the combo box first (it holds the focus and hands them to
  // its line edit), so Enter is caught on both.
  save_list_->installEventFilter(this);
  save_list_->lineEdit()->installEventFilter(this);
  // Every change of the edit text that is not under a signal blocker reaches the manager, whether
  // typed or set by code.
  connect(save_list_, &QComboBox::editTextChanged, this, [this] { manager_.SaveListChange(); });

  group_box1_ = new QGroupBox("Statistics");
  group_box1_->setObjectName("GroupBox1");
  s_sets_ = NumberField("SSets");
  smb_ = NumberField("SMB");
  s_cnt_ = NumberField("SCnt");
  auto* totals = new QGridLayout(group_box1_);
  totals->addWidget(new QLabel("Sets"), 0, 0);
  totals->addWidget(s_sets_, 0, 1);
  totals->addWidget(smb_, 0, 2);
  totals->addWidget(new QLabel("Total savegames:"), 1, 0);
  totals->addWidget(s_cnt_, 1, 1);

  group_box2_ = new QGroupBox("Selected savegameset");
  group_box2_->setObjectName("GroupBox2");
  savegames_ = new QListWidget;
  savegames_->setObjectName("Savegames");
  // Room for about 17 lines of text; a set listing in the tests has 16 lines.
  savegames_->setMinimumHeight(savegames_->fontMetrics().height() * 17);
  del_set_ = new QPushButton("Delete current set");
  del_set_->setObjectName("DelSet");
  // Buttons that are not auto-default are not pressed by Enter.
  del_set_->setAutoDefault(false);
  connect(del_set_, &QPushButton::clicked, this, [this] { manager_.DelSetClick(); });
  sav_mb_ = NumberField("SavMB");
  sav_nr_ = NumberField("SavNr");
  auto* shown = new QGridLayout(group_box2_);
  shown->addWidget(savegames_, 0, 0, 1, 3);
  shown->addWidget(new QLabel("This set is"), 1, 0);
  shown->addWidget(sav_mb_, 1, 1);
  shown->addWidget(del_set_, 1, 2);
  shown->addWidget(new QLabel("Savegames in this set:"), 2, 0);
  shown->addWidget(sav_nr_, 2, 1);

  ok_ = new QPushButton("&OK");
  ok_->setObjectName("OK");
  ok_->setAutoDefault(false);
  connect(ok_, &QPushButton::clicked, this, [this] { OKClick(); });

  auto* layout = new QVBoxLayout(this);
  // SetFixedSize keeps the dialog at the size its layout asks for.
  layout->setSizeConstraint(QLayout::SetFixedSize);  // a fixed dialog frame
  layout->addWidget(label1_);
  layout->addWidget(save_list_);
  layout->addWidget(group_box1_);
  layout->addWidget(group_box2_);
  layout->addWidget(ok_, 0, Qt::AlignRight);
}

void TFSave::OtherClick() {
  Open();
  while (!done_) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  sets_.ReSetSaveSetBox();
}

void TFSave::Open() {
  manager_.Open(sets_.CurrentSaveSet());
  // done_ is cleared after the manager has filled the controls for the set in use.
  done_ = false;
  show();
  // Center calls adjustSize first, then moves the dialog to the middle of its screen's available
  // area.
  Center();
  raise();
  activateWindow();
  save_list_->setFocus();
}

void TFSave::Center() {
  adjustSize();
  if (QScreen* desktop = screen()) {
    move(desktop->availableGeometry().center() - rect().center());
  }
}

void TFSave::OKClick() {
  hide();
  done_ = true;
}

// Escape arrives here; it only hides the dialog and sets done_.
void TFSave::reject() {
  OKClick();
}  // Escape

void TFSave::closeEvent(QCloseEvent* event) {
  OKClick();
  // OKClick sets done_ first, so the loop in OtherClick ends when the window is closed.
  event->accept();
}

bool TFSave::eventFilter(QObject* watched, QEvent* event) {
  bool in_box = watched == save_list_ || watched == save_list_->lineEdit();
  if (in_box && event->type() == QEvent::KeyPress) {
    int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // Enter creates the typed set; it must neither close the dialog nor add an item itself.
      manager_.SaveListKeyPress();
      // Returning true swallows the key, so neither the dialog's default-button handling nor the
      // combo box ever sees it.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TFSave::SetSetNames(const std::vector<std::string>& names) {
  // clear() and addItem would replace the edit text, so the typed text and the cursor are saved
  // and restored; the blocker keeps SaveListChange from firing during the refill.
  names_ = names;
  QSignalBlocker quiet(save_list_);
  QString typed = save_list_->currentText();
  int cursor = save_list_->lineEdit()->cursorPosition();
  save_list_->clear();
  for (const std::string& name : names) save_list_->addItem(Text(name));
  // Index -1 leaves no item chosen, so the restored text is not overwritten.
  save_list_->setCurrentIndex(-1);
  save_list_->setEditText(typed);
  save_list_->lineEdit()->setCursorPosition(cursor);
}

void TFSave::SelectSet(std::optional<size_t> index) {
  QString typed = save_list_->currentText();
  int cursor = save_list_->lineEdit()->cursorPosition();
  // No blocker here, so the change of edit text caused by the selection reaches SaveListChange.
  save_list_->setCurrentIndex(index ? static_cast<int>(*index) : -1);
  // For example, typing "default SAVEGAMESET" selects "Default savegameset"; the case-insensitive
  // match puts the typed text and its cursor back.
  if (index && typed.compare(save_list_->currentText(), Qt::CaseInsensitive) == 0) {
    // The user typed this set's name: keep the typing as it was.
    QSignalBlocker quiet(save_list_);
    save_list_->setEditText(typed);
    save_list_->lineEdit()->setCursorPosition(cursor);
  }
}

std::string TFSave::SetNameText() {
  QString text = save_list_->currentText();
  for (const std::string& name : names_) {
    // A name whose bytes are not UTF-8 matches its shown text and is returned byte for byte; a
    // newly typed name falls through and is returned as UTF-8.
    if (Text(name) == text) return name;  // keeps names that are not UTF-8 as they are
  }
  return text.toUtf8().toStdString();
}

void TFSave::ShowTotals(const std::string& sets, const std::string& size,
                        const std::string& savegames) {
  s_sets_->setText(Text(sets));
  smb_->setText(Text(size));
  s_cnt_->setText(Text(savegames));
}

void TFSave::ShowSet(const std::vector<std::string>& lines, const std::string& size,
                     const std::string& savegames) {
  savegames_->clear();
  for (const std::string& line : lines) savegames_->addItem(Text(line));
  sav_mb_->setText(Text(size));
  sav_nr_->setText(Text(savegames));
}

void TFSave::EnableDelSet(bool enabled) {
  del_set_->setEnabled(enabled);
}

}  // namespace kovra
