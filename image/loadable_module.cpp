// Modules of this program's own: dlopen of the first path that has the function, the reasons
// of every failed path gathered into one message.
#include "image/loadable_module.h"

#include "scene/errors.h"

#include <dlfcn.h>

namespace glintara {

void* LoadModuleFunction(std::initializer_list<const char*> paths, const char* symbol, const std::string& what) {
  std::string why;
  for (const char* path : paths) {
    dlerror();
    void* module = dlopen(path, RTLD_NOW | RTLD_LOCAL);  // kept open for the program's life
    void* function = module != nullptr ? dlsym(module, symbol) : nullptr;
    if (function != nullptr) return function;
    const char* error = dlerror();
    why += std::string(why.empty() ? "" : "; ") + (error != nullptr ? error : path);
  }
  throw Exception(what + " cannot be loaded: " + why);
}

}  // namespace glintara
