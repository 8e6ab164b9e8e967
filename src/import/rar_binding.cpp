/*
 * Loads the rar module with dlopen and fills the binding's eleven function pointers by looking up
 * each name in rar::kFunctionNames. Free closes the library and empties every pointer. Load calls
 * Free first, so a reload starts from empty entries, and so does the destructor.
 */
#include "import/rar_binding.h"

#include <dlfcn.h>

namespace kovra {
namespace {

// Casts whatever dlsym finds for the name to the slot's pointer type. A symbol the module lacks
// leaves its slot null, and Load still returns true.
template <typename Fn>
void Resolve(void* library, const char* name, Fn& slot) {
  slot = reinterpret_cast<Fn>(dlsym(library, name));
}

}  // namespace

bool RarBinding::Load(const std::string& module_path) {
  Free();
  error_.clear();
  // Clears any earlier loader message, so that dlerror after a failed dlopen gives this call's
  // reason.
  dlerror();
  library_ = dlopen(module_path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library_) {
    const char* reason = dlerror();
    error_ = reason ? reason : "cannot load " + module_path;
    return false;
  }
  // Each index must match the member filled on its line. Reordering kFunctionNames without
  // changing these lines would bind a name to the wrong pointer type.
  const char* const* names = rar::kFunctionNames;
  Resolve(library_, names[0], RAROpenArchive);
  Resolve(library_, names[1], RAROpenArchiveEx);
  Resolve(library_, names[2], RARCloseArchive);
  Resolve(library_, names[3], RARReadHeader);
  Resolve(library_, names[4], RARReadHeaderEx);
  Resolve(library_, names[5], RARProcessFile);
  Resolve(library_, names[6], RARSetCallback);
  Resolve(library_, names[7], RARSetChangeVolProc);
  Resolve(library_, names[8], RARSetProcessDataProc);
  Resolve(library_, names[9], RARSetPassword);
  Resolve(library_, names[10], RARGetDllVersion);
  return true;
}

void RarBinding::Free() {
  if (!library_) return;
  dlclose(library_);
  library_ = nullptr;
  RAROpenArchive = nullptr;
  RAROpenArchiveEx = nullptr;
  RARCloseArchive = nullptr;
  RARReadHeader = nullptr;
  RARReadHeaderEx = nullptr;
  RARProcessFile = nullptr;
  RARSetCallback = nullptr;
  RARSetChangeVolProc = nullptr;
  RARSetProcessDataProc = nullptr;
  RARSetPassword = nullptr;
  RARGetDllVersion = nullptr;
}

}  // namespace kovra
