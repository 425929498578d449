// Modules of this program's own: dlopen of the first path that has the function, the reasons
// of every failed path gathered into one message.
#include "image/loadable_module.h"

#include "scene/errors.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace glintara {

void* LoadModuleFunction(std::initializer_list<const char*> paths, const char* symbol, const std::string& what) {
  std::string why;
  std::error_code error;
  const std::filesystem::path prefix = std::filesystem::read_symlink("/proc/self/exe", error).parent_path().parent_path();
  for (const char* given : paths) {
    const bool relative = std::filesystem::path(given).is_relative();
    // Never from the working folder: without the program's own place a relative path is skipped.
    if (relative && (error || prefix.empty())) continue;
    const std::filesystem::path path = relative ? prefix / given : given;
    dlerror();
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);  // kept open for the program's life
    void* function = module != nullptr ? dlsym(module, symbol) : nullptr;
    if (function != nullptr) return function;
    const char* reason = dlerror();
    why += std::string(why.empty() ? "" : "; ") + (reason != nullptr ? reason : path.string());
  }
  throw Exception(what + " cannot be loaded: " + why);
}

}  // namespace glintara
