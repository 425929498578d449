// Face lookup through fontconfig: the best outline match for a face name, the first outline
// face of the sorted list where the best is bitmap only, the last answer kept.
#include "fonts/face_lookup.h"

#include "fonts/outline_face_query.h"

#include <fontconfig/fontconfig.h>

namespace glintara {

FaceFile ResolveFace(const std::string& faceName) {
  static const bool initialised = FcInit();
  // The last answer, kept because every scene preparation asks again for the same face;
  // fontconfig itself sees fonts installed later only after a re-initialisation. Font files
  // the program added for itself since then (FcConfigAppFontAddFile) are asked about anew.
  static std::string lastName;
  static FaceFile lastFound;
  static int lastProgramFonts = 0;
  const FcFontSet* programFonts = initialised ? FcConfigGetFonts(nullptr, FcSetApplication) : nullptr;
  const int programFontCount = programFonts != nullptr ? programFonts->nfont : 0;
  if (!lastFound.path.empty() && faceName == lastName && programFontCount == lastProgramFonts) return lastFound;
  lastProgramFonts = programFontCount;
  FaceFile found;
  if (!initialised) return found;
  FcPattern* pattern = NewOutlineFaceQuery(faceName);
  // The best match is taken unless it is a bitmap-only face; then the first outline face
  // of the sorted list stands in.
  auto take = [&found, pattern](FcPattern* candidate, bool prepare) {
    FcPattern* font = prepare ? FcFontRenderPrepare(nullptr, pattern, candidate) : candidate;
    FcBool outline = FcFalse;
    FcChar8* file = nullptr;
    if (font != nullptr && FcPatternGetBool(font, FC_OUTLINE, 0, &outline) == FcResultMatch && outline &&
        FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch) {
      found.path = reinterpret_cast<const char*>(file);
      FcPatternGetInteger(font, FC_INDEX, 0, &found.index);
      FcChar8* family = nullptr;
      if (FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch) {
        found.family = reinterpret_cast<const char*>(family);
      }
    }
    if (prepare && font != nullptr) FcPatternDestroy(font);
  };
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
    take(match, false);
    FcPatternDestroy(match);
  }
  if (found.path.empty()) {
    FcFontSet* fonts = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    for (int i = 0; fonts != nullptr && i < fonts->nfont && found.path.empty(); ++i) take(fonts->fonts[i], true);
    if (fonts != nullptr) FcFontSetDestroy(fonts);
  }
  FcPatternDestroy(pattern);
  lastName = faceName;
  lastFound = found;
  return found;
}

}  // namespace glintara
