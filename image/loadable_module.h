// Modules of this program's own, loaded on first use, so that a run which never writes what
// a module writes never loads the module's libraries (FFmpeg, libwebp, tinygltf, lib3mf …).
#pragma once

#include <initializer_list>
#include <string>

namespace glintara {

// The address of the function `symbol` in the first of `paths` (the build tree's file, then the
// installed one) that loads and exports it; that module stays loaded for the program's life.
// Throws glintara::Exception "<what> cannot be loaded: <each path's reason>" when none does.
void* LoadModuleFunction(std::initializer_list<const char*> paths, const char* symbol, const std::string& what);

}  // namespace glintara
