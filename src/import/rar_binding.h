// The program's binding to the rar module unrar.so, loaded at run time from the program folder:
// the library handle and its eleven entry points, resolved by name.
#pragma once

#include <string>

#include "import/rar_api.h"

namespace kovra {

class RarBinding {
 public:
  RarBinding() = default;
  ~RarBinding() { Free(); }
  RarBinding(const RarBinding&) = delete;
  RarBinding& operator=(const RarBinding&) = delete;

  /// Loads the module file (an absolute path) and resolves the eleven names in their fixed
  /// order; a name the module lacks leaves its entry empty. True when the module itself
  /// loaded. A module loaded before is unloaded first.
  bool Load(const std::string& module_path);
  /// Unloads the module and empties every entry; nothing when none is loaded.
  void Free();
  bool loaded() const { return library_ != nullptr; }
  /// The loader's reason when Load failed.
  const std::string& error() const { return error_; }

  rar::RarOpenArchiveFn RAROpenArchive = nullptr;
  rar::RarOpenArchiveExFn RAROpenArchiveEx = nullptr;
  rar::RarCloseArchiveFn RARCloseArchive = nullptr;
  rar::RarReadHeaderFn RARReadHeader = nullptr;
  rar::RarReadHeaderExFn RARReadHeaderEx = nullptr;
  rar::RarProcessFileFn RARProcessFile = nullptr;
  rar::RarSetCallbackFn RARSetCallback = nullptr;
  rar::RarSetChangeVolProcFn RARSetChangeVolProc = nullptr;
  rar::RarSetProcessDataProcFn RARSetProcessDataProc = nullptr;
  rar::RarSetPasswordFn RARSetPassword = nullptr;
  rar::RarGetDllVersionFn RARGetDllVersion = nullptr;

 private:
  void* library_ = nullptr;
  std::string error_;
};

}  // namespace kovra
