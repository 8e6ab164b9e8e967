/*
 * Implements the placed-files index as a hash table using linear probing, fronted by a bit filter.
 * Add grows the table before inserting, and Find probes from the hash's low bits.
 */
#include "catalogue/placed_files.h"

namespace kovra {

void PlacedFiles::Reserve(size_t count) {
  size_t wanted = 16;
  while (wanted < count * 2) wanted *= 2;
  if (wanted <= slots_.size()) return;
  // Growing clears the slots and the filter and places every entry again, because a slot's
  // position depends on the table's size.
  slots_.assign(wanted, Slot{});
  filter_.assign(wanted / 8, 0);  // 16 bits for each of at most wanted / 2 files
  entries_.reserve(count);
  links_.reserve(count);
  for (uint32_t entry = 0; entry < entries_.size(); ++entry) Place(entry);
}

void PlacedFiles::Place(uint32_t entry) {
  Fill(Find(entries_[entry].file, entries_[entry].hash), entry);
}

void PlacedFiles::Fill(size_t slot, uint32_t entry) {
  const uint64_t hash = entries_[entry].hash;
  slots_[slot] = Slot{TagOf(hash), entry};
  filter_[TagOf(hash) & (filter_.size() - 1)] |= FilterBits(hash);
}

size_t PlacedFiles::Find(std::string_view file, uint64_t hash) const {
  const size_t mask = slots_.size() - 1;
  const uint32_t tag = TagOf(hash);
  // The loop always ends, because Add keeps at least half the slots free.
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.entry == kNone || (slot.tag == tag && entries_[slot.entry].hash == hash &&
                                entries_[slot.entry].file == file)) {
      return i;
    }
  }
}

void PlacedFiles::Add(std::string_view file, uint64_t hash, int mod) {
  // Grows as soon as one more entry would make the table more than half full.
  if ((entries_.size() + 1) * 2 > slots_.size()) Reserve(entries_.size() + 1);
  const size_t at = Find(file, hash);
  Slot& slot = slots_[at];
  if (slot.entry == kNone) {
    entries_.push_back(Entry{file, hash, kNone});
    Fill(at, static_cast<uint32_t>(entries_.size() - 1));
  }
  Entry& entry = entries_[slot.entry];
  // The mods placing a file form a list headed by the latest link. As mods are added in increasing
  // order, a repeat of the same mod can only be at the head.
  if (entry.head != kNone && links_[entry.head].mod == mod) return;
  links_.push_back(Link{mod, entry.head});
  entry.head = static_cast<uint32_t>(links_.size() - 1);
}

uint32_t PlacedFiles::HeadInTable(std::string_view file, uint64_t hash) const {
  const Slot& slot = slots_[Find(file, hash)];
  return slot.entry == kNone ? kNone : entries_[slot.entry].head;
}

}  // namespace kovra
