// The main window's list of mods: one row per catalogue item, lime on black, the state mark
// and the mod's icon in front of its caption, whole rows selected one at a time.
#pragma once

#include <QPixmap>
#include <QTreeWidget>
#include <vector>

namespace kovra {

struct ModRecord;

class ModList : public QTreeWidget {
  Q_OBJECT
 public:
  struct Row {
    QString caption;
    QPixmap state_mark;
    QPixmap icon;
    ModRecord* record = nullptr;
  };

  explicit ModList(QWidget* parent = nullptr);

  /// Shows the rows in order. The selected record stays selected when it is still listed;
  /// no selection signal is sent either way.
  void ShowRows(const std::vector<Row>& rows);
  /// Shows only the rows whose caption holds `text` (without regard to case); a selected row
  /// that is hidden loses its selection. An empty text shows every row.
  void SetFilter(const QString& text);
  /// The record of the selected row, or null.
  ModRecord* SelectedRecord() const;
  /// The record shown in a row, or null.
  static ModRecord* RecordOf(const QTreeWidgetItem* item);

 protected:
  /// A click on empty space leaves no row selected.
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void ApplyFilter();
  QString filter_;
};

}  // namespace kovra
