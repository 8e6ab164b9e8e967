// What Kovra's small windows share: a fixed-size dialog frame without title-bar buttons (only
// the window's own buttons end it), kept above all other windows.
#pragma once

#include <QWidget>

namespace kovra {

inline void MakeSecondaryWindow(QWidget* window) {
  window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowStaysOnTopHint);
}

}  // namespace kovra
