// The fontconfig query for an outline face of a family, as face lookup and font fallback both
// ask it: scalable outline faces only, with the configuration's and the default substitutions.
#pragma once

#include <fontconfig/fontconfig.h>

#include <string>

namespace glintara {

// Completes `pattern` (taken over: the result is it) as a query for an outline face, owned by
// the caller (FcPatternDestroy); fontconfig must be initialised.
inline FcPattern* CompleteOutlineFaceQuery(FcPattern* pattern) {
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  return pattern;
}

// A new pattern asking for an outline face of `family` (and, when given, one supporting the
// fontconfig language `lang`, such as "hi" or "zh-cn"), owned by the caller (FcPatternDestroy);
// fontconfig must be initialised.
inline FcPattern* NewOutlineFaceQuery(const std::string& family, const std::string& lang = {}) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  if (!lang.empty()) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(lang.c_str()));
  return CompleteOutlineFaceQuery(pattern);
}

}  // namespace glintara
