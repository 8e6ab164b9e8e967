// Qt's core application, for tests that run its event loop (sockets, processes).
#pragma once

#include <QCoreApplication>

namespace kovra::testing {

struct QtCoreApp {
  int argc = 1;
  char name[6] = "tests";
  char* argv[1] = {name};
  QCoreApplication qt{argc, argv};
};

}  // namespace kovra::testing
