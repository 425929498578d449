// The fontconfig query for an outline face of a family, as face lookup and font fallback both
// ask it: scalable outline faces only, with the configuration's and the default substitutions.
#pragma once

#include <fontconfig/fontconfig.h>

#include <string>

namespace glintara {

// A new pattern asking for an outline face of `family`, owned by the caller
// (FcPatternDestroy); fontconfig must be initialised.
inline FcPattern* NewOutlineFaceQuery(const std::string& family) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  return pattern;
}

}  // namespace glintara
