/*
 * Builds the core objects in member order and, at exit after an uninstall, deletes the executable.
 */
#include "program/application.h"

#include "platform/names.h"
#include "platform/path.h"

namespace kovra {

Application::Application(EventPump& pump, MessageBoxes& boxes, std::string start_dir)
    : fs(std::move(start_dir)),
      log(fs, nullptr, &boxes),
      ctx{fs, log, folders, pump, boxes},
      catalogue(ctx),
      saves(ctx) {}

void RunExitStep(Application& app) {
  if (!app.uninstalled || app.folders.program.empty()) return;
  // Clears an earlier pending error first and the delete's own after, so neither surfaces later.
  app.fs.TakePendingError();
  app.fs.DeleteFile(JoinPath(app.folders.program, kExecutableName));
  app.fs.TakePendingError();
}

}  // namespace kovra
