// What installing, preparing and uninstalling use from the other subsystems, wired to one
// running Kovra's objects.
#pragma once

#include "engine/engine.h"
#include "import/extractor.h"
#include "program/application.h"
#include "setup/installation_hooks.h"

namespace kovra {

/// Every hook but hiding the main window, which only a window can do.
InstallationHooks MakeCoreInstallationHooks(Application& app, Extractor& extractor, Engine& engine);

}  // namespace kovra
