// Font fallback through fontconfig: the installed faces sorted once per face name by how well
// they stand in for it, then the first of them whose character set holds the character.
#include "fonts/face_fallback.h"
#include "fonts/outline_face_query.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <memory>
#include <utility>

namespace glintara {
namespace {

struct FontSetDeleter {
  void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
using FontSet = std::unique_ptr<FcFontSet, FontSetDeleter>;

// Every installed face, best stand-in for faceName first; null when fontconfig cannot start.
FcFontSet* SortedFaces(const std::string& faceName) {
  static const bool initialised = FcInit();
  static std::map<std::string, FontSet> sorted;
  if (!initialised) return nullptr;
  auto found = sorted.find(faceName);
  if (found != sorted.end()) return found->second.get();
  FcPattern* pattern = NewOutlineFaceQuery(faceName);
  FcResult result = FcResultNoMatch;
  FcFontSet* set = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
  FcPatternDestroy(pattern);
  return sorted.emplace(faceName, FontSet(set)).first->second.get();
}

}  // namespace

FaceFile FallbackFace(const std::string& faceName, char32_t c) {
  static std::map<std::pair<std::string, char32_t>, FaceFile> answers;
  const auto key = std::make_pair(faceName, c);
  if (const auto known = answers.find(key); known != answers.end()) return known->second;
  FaceFile face;
  FcFontSet* set = SortedFaces(faceName);
  for (int i = 0; set != nullptr && i < set->nfont && face.path.empty(); ++i) {
    FcPattern* font = set->fonts[i];
    FcBool outline = FcFalse;
    FcCharSet* chars = nullptr;
    FcChar8* file = nullptr;
    if (FcPatternGetBool(font, FC_OUTLINE, 0, &outline) != FcResultMatch || !outline ||
        FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch || !FcCharSetHasChar(chars, c) ||
        FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) {
      continue;
    }
    face.path = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(font, FC_INDEX, 0, &face.index);
    FcChar8* family = nullptr;
    if (FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch) {
      face.family = reinterpret_cast<const char*>(family);
    }
  }
  answers.emplace(key, face);
  return face;
}

}  // namespace glintara
