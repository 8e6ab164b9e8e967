// A stand-in for the main window that records what the core asked of it.
#pragma once

#include <vector>

#include "kernel/main_view.h"

namespace kovra::testing {

class FakeMainView : public MainView {
 public:
  void SetMainEnabled(bool enabled_) override {
    enabled = enabled_;
    enabled_calls.push_back(enabled_);
  }
  void RefreshList() override { ++refreshes; }
  void MainSelect(ModRecord* record) override { selected.push_back(record); }
  void SelectTopItem() override { ++top_selections; }
  void ClearAll() override { ++clears; }

  bool enabled = true;
  std::vector<bool> enabled_calls;
  int refreshes = 0;
  /// Every record MainSelect was called with, in order (null for a cleared pane).
  std::vector<ModRecord*> selected;
  int top_selections = 0;
  int clears = 0;
};

}  // namespace kovra::testing
