/*
 * Builds an InstallationHooks bundle whose members forward to the given extractor, engine and the
 * application's save sets, so installing code reaches those subsystems only through these
 * callables. Each lambda captures by reference, so all three objects must outlive every copy of
 * the returned hooks.
 */
#include "program/installation_wiring.h"

namespace kovra {

InstallationHooks MakeCoreInstallationHooks(Application& app, Extractor& extractor,
                                            Engine& engine) {
  InstallationHooks hooks;
  hooks.extract = [&extractor](const std::string& archive, const std::string& target) {
    return extractor.MyExtract(archive, target);
  };
  hooks.set_replace_answer = [&extractor](int answer) { extractor.SetReplaceAnswer(answer); };
  hooks.deactivate_mod = [&engine](ModRecord& record) { engine.DeactivateMod(record); };
  hooks.delete_all = [&engine](const std::string& folder) { engine.DeleteAll(folder); };
  hooks.confirm_all_deactivated = [&engine](const std::string& what) {
    return engine.ConfirmAllDeactivated(what);
  };
  hooks.current_save_set = [&app] { return app.saves.CurrentSaveSet(); };
  hooks.free_rar_module = [&extractor] { extractor.FreeUnRarLib(); };
  return hooks;
}

}  // namespace kovra
