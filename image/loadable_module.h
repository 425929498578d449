// Modules of this program's own, loaded on first use, so that a run which never writes what
// a module writes never loads the module's libraries (FFmpeg, libwebp, tinygltf, lib3mf …).
#pragma once

#include <initializer_list>
#include <string>

namespace glintara {

// The address of the function `symbol` in the first of `paths` (the installed file, then the build
// tree's) that loads and exports it; that module stays loaded for the program's life. A
// relative path is taken from the prefix the program is installed under (the folder above the
// program's own), so an installed program finds its modules under any prefix. Throws
// glintara::Exception "<what> cannot be loaded: <each path's reason>" when none does.
void* LoadModuleFunction(std::initializer_list<const char*> paths, const char* symbol, const std::string& what);

}  // namespace glintara
