/*
 * Ties a QComboBox to a SaveSets store: the store refills the box through ShowSets, and a user's
 * pick sends the picked set's name back to the store's GameChange. Each item carries its name as
 * raw bytes in its item data, and SetAt reads those bytes back rather than the shown text. The
 * constructor registers the box with the store and the destructor unregisters it by passing
 * nullptr.
 */
#include "saves/game_box.h"

#include <QComboBox>
#include <QSignalBlocker>

#include "saves/display_text.h"

namespace kovra {

GameBox::GameBox(QComboBox* box, SaveSets& sets) : QObject(box), box_(box), sets_(sets) {
  box_->setEditable(false);
  sets_.set_view(this);
  // "activated" comes only from the user, never from the program's own selection.
  connect(box_, &QComboBox::activated, this, [this](int index) { sets_.GameChange(SetAt(index)); });
}

GameBox::~GameBox() {
  sets_.set_view(nullptr);
}

void GameBox::ShowSets(const std::vector<std::string>& sets, std::optional<size_t> selected) {
  // No signals leave the box while it is cleared and refilled.
  QSignalBlocker quiet(box_);
  box_->clear();
  for (const std::string& name : sets) {
    box_->addItem(ToDisplayText(name),
                  QByteArray(name.data(), static_cast<qsizetype>(name.size())));
  }
  // Without a selection the index is -1, so the box shows no set.
  box_->setCurrentIndex(selected ? static_cast<int>(*selected) : -1);
}

std::string GameBox::SetAt(int index) const {
  // An index outside the list gives "" rather than reading a missing item.
  if (index < 0 || index >= box_->count()) return "";
  return box_->itemData(index).toByteArray().toStdString();
}

}  // namespace kovra
