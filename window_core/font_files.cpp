// Outline font files loaded into the program's own fontconfig set, and the shipped vector
// fonts found in the data folders.
#include "window_core/font_files.h"

#include "render/data_files.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

namespace glintara {

// Registers a font file with fontconfig for this process and gathers the vector font names from
// the data folders. The loader inspects the file's face before adding it, so a rejected file
// leaves the font set unchanged. The folder listing filters names through HasExtension.
std::string LoadPrivateFontFile(const std::string& path) {
  FcInit();
  std::string family;
  int count = 0;
  const auto* file = reinterpret_cast<const FcChar8*>(path.c_str());
  FcPattern* face = FcFreeTypeQuery(file, 0, nullptr, &count);
  if (face == nullptr) return family;
  FcBool outline = FcFalse;
  FcChar8* name = nullptr;
  // The add comes last in the chain, so it runs only for a scalable face with a family name.
  if (FcPatternGetBool(face, FC_OUTLINE, 0, &outline) == FcResultMatch && outline &&
      FcPatternGetString(face, FC_FAMILY, 0, &name) == FcResultMatch && FcConfigAppFontAddFile(nullptr, file)) {
    family = reinterpret_cast<const char*>(name);
  }
  // The name points into the pattern, so it has to be copied into family before this call.
  FcPatternDestroy(face);
  return family;
}

std::vector<std::string> ShippedVectorFonts() {
  std::set<std::string> names;
  for (const std::filesystem::path& folder : DataFolders()) {
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty range instead of
    // throwing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      const std::string name = entry.path().filename().string();
      if (entry.is_regular_file(error) && HasExtension(name, ".fnt")) names.insert(name);
    }
  }
  return {names.begin(), names.end()};
}

bool HasExtension(const std::string& name, const std::string& extension) {
  // Keeps the iterator subtraction below from reaching before the start of name.
  if (name.size() < extension.size()) return false;
  return std::equal(extension.begin(), extension.end(), name.end() - static_cast<std::ptrdiff_t>(extension.size()),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); });
}

}  // namespace glintara
