/*
 * Fills a single-column tree widget as a flat list of mods. ShowRows rebuilds every row from the
 * caller's rows, stores each row's record pointer in its item under kRecordRole, and then
 * reapplies the current filter. SetFilter keeps the trimmed text in filter_ and hides rows whose
 * caption does not match it, so a later rebuild keeps the last filter. RecordOf and SelectedRecord
 * read the pointer back from the items; the list stores the records' addresses but never deletes
 * them.
 */
#include "app/mod_list.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>

namespace kovra {
namespace {

// Each item carries its record's address as a quintptr under this role, and RecordOf casts it
// back.
constexpr int kRecordRole = Qt::UserRole;

// The state mark and the icon side by side, as one picture in front of the caption.
QIcon MarkedIcon(const QPixmap& state_mark, const QPixmap& icon) {
  // At 34 wide, the 16-pixel mark sits at x 0 and the 16-pixel icon at x 18, with a 2-pixel gap
  // between them; the constructor's setIconSize uses the same 34 by 16.
  QPixmap both(34, 16);
  // Transparent, so the gap and anything the pixmaps leave uncovered show the row's own
  // background.
  both.fill(Qt::transparent);
  QPainter painter(&both);
  painter.drawPixmap(0, 0, state_mark);
  painter.drawPixmap(18, 0, icon);
  return QIcon(both);
}

}  // namespace

ModList::ModList(QWidget* parent) : QTreeWidget(parent) {
  setColumnCount(1);
  header()->hide();
  setRootIsDecorated(false);
  setIndentation(0);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setIconSize(QSize(34, 16));
  setUniformRowHeights(true);
  viewport()->setCursor(Qt::PointingHandCursor);

  QPalette colours = palette();
  // The same colours go into all three groups, so the list looks alike whether it is focused,
  // unfocused or disabled.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    colours.setColor(group, QPalette::Base, Qt::black);
    colours.setColor(group, QPalette::Text, QColor(0, 255, 0));
    // The selection stays as visible when the list loses the focus.
    colours.setColor(group, QPalette::Highlight, QColor(0, 90, 200));
    colours.setColor(group, QPalette::HighlightedText, Qt::white);
  }
  setPalette(colours);
}

void ModList::ShowRows(const std::vector<Row>& rows) {
  // Signals stay blocked for the whole rebuild, so clearing, reselecting and filtering send no
  // selection change to listeners.
  QSignalBlocker quiet(this);
  // This is read before clear() deletes the items. The pointer is then compared with the new rows'
  // records, so the selection follows the record and not the row's position.
  ModRecord* selected = SelectedRecord();
  clear();
  QTreeWidgetItem* reselect = nullptr;
  for (const Row& row : rows) {
    auto* item = new QTreeWidgetItem(this);
    item->setText(0, row.caption);
    item->setIcon(0, MarkedIcon(row.state_mark, row.icon));
    item->setData(0, kRecordRole, QVariant::fromValue(reinterpret_cast<quintptr>(row.record)));
    if (selected && row.record == selected) reselect = item;
  }
  if (reselect) {
    setCurrentItem(reselect);
    reselect->setSelected(true);
  }
  // The new rows start visible. Reapplying the stored filter keeps it in force, and it unselects
  // the reselected row if that row's caption no longer matches.
  ApplyFilter();
}

void ModList::SetFilter(const QString& text) {
  // The text is trimmed, so blanks alone act as an empty filter, which every caption contains.
  filter_ = text.trimmed();
  ApplyFilter();
}

void ModList::ApplyFilter() {
  for (int i = 0; i < topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = topLevelItem(i);
    // This is a case-insensitive substring test: for example, the filter "hud" shows "Better HUD".
    bool shown = row->text(0).contains(filter_, Qt::CaseInsensitive);
    row->setHidden(!shown);
    if (!shown && row->isSelected()) row->setSelected(false);  // the pane follows
  }
}

ModRecord* ModList::RecordOf(const QTreeWidgetItem* item) {
  if (!item) return nullptr;
  // An item that ShowRows did not build holds no value under the role, so value<quintptr>() gives
  // 0 and the result is null.
  return reinterpret_cast<ModRecord*>(item->data(0, kRecordRole).value<quintptr>());
}

ModRecord* ModList::SelectedRecord() const {
  QList<QTreeWidgetItem*> selected = selectedItems();
  // Selection is single, so the front item is the only one.
  return selected.isEmpty() ? nullptr : RecordOf(selected.front());
}

void ModList::mousePressEvent(QMouseEvent* event) {
  // A press on no row clears the selection and is not passed on to the base class.
  if (!itemAt(event->position().toPoint())) {
    clearSelection();
    return;
  }
  QTreeWidget::mousePressEvent(event);
}

}  // namespace kovra
