// The main window's `Game` box of savegame sets, tied to the set store.
#pragma once

#include <QObject>
#include <optional>
#include <string>
#include <vector>

#include "saves/save_sets.h"

class QComboBox;

namespace kovra {

/// Fills a drop-down list from the set store and switches sets when the user picks one.
/// Each item keeps the set's name as bytes, so that names that are not UTF-8 survive the
/// round trip through the screen. The SaveSets object must outlive it.
class GameBox : public QObject, public SetBoxView {
 public:
  /// Registers itself as the store's box and makes the list choose-only.
  GameBox(QComboBox* box, SaveSets& sets);
  ~GameBox() override;

  void ShowSets(const std::vector<std::string>& sets, std::optional<size_t> selected) override;

  /// The set name (bytes) of an item, or "" for none.
  std::string SetAt(int index) const;

 private:
  QComboBox* box_;
  SaveSets& sets_;
};

}  // namespace kovra
