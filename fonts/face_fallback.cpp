// Font fallback through fontconfig: the installed faces sorted once per face name by how well
// they stand in for it, then the first of them whose character set holds the character.
#include "fonts/face_fallback.h"
#include "fonts/outline_face_query.h"

#include <fontconfig/fontconfig.h>
#include <unicode/uloc.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include <map>
#include <string>
#include <tuple>
#include <memory>
#include <utility>

namespace glintara {
namespace {

struct FontSetDeleter {
  void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
using FontSet = std::unique_ptr<FcFontSet, FontSetDeleter>;

// Every installed face, best stand-in for faceName (and lang) first; null when fontconfig cannot
// start.
FcFontSet* SortedFaces(const std::string& faceName, const std::string& lang) {
  // Runs once; a failed start is remembered, and later calls return null without trying again.
  static const bool initialised = FcInit();
  static std::map<std::pair<std::string, std::string>, FontSet> sorted;
  if (!initialised) return nullptr;
  const auto key = std::make_pair(faceName, lang);
  auto found = sorted.find(key);
  if (found != sorted.end()) return found->second.get();
  FcPattern* pattern = NewOutlineFaceQuery(faceName, lang);
  FcResult result = FcResultNoMatch;
  // FcFalse keeps faces that add no characters beyond earlier ones. FallbackFace may reject an
  // earlier face for having no outline, so a later one covering the same characters must stay in
  // the list.
  FcFontSet* set = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
  FcPatternDestroy(pattern);
  // The map owns the set, so the returned pointer stays valid while other keys are added. A null
  // set is stored too.
  return sorted.emplace(key, FontSet(set)).first->second.get();
}

// "zh-tw" of a locale name such as "zh_TW.UTF-8"; empty unless Chinese, Japanese or Korean.
std::string HanLanguageOfLocale() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    // The first variable that is set and not empty decides alone: LC_ALL=en_US gives an empty
    // result even with LANG=ja_JP.
    if (value == nullptr || *value == 0) continue;
    std::string name(value);
    name = name.substr(0, name.find_first_of(".@"));
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return ch == '_' ? '-' : std::tolower(ch); });
    const std::string language = name.substr(0, name.find('-'));
    if (language == "ja" || language == "ko") return language;
    if (language == "zh") return name.find('-') != std::string::npos ? name : "zh-cn";
    return {};
  }
  return {};
}

}  // namespace

std::string FallbackLanguage(char32_t c, const std::string& hanLanguage) {
  UErrorCode status = U_ZERO_ERROR;
  const UScriptCode script = uscript_getScript(static_cast<UChar32>(c), &status);
  if (U_FAILURE(status) || script == USCRIPT_COMMON || script == USCRIPT_INHERITED || script == USCRIPT_UNKNOWN ||
      script == USCRIPT_LATIN) {
    return {};
  }
  if (script == USCRIPT_HAN || script == USCRIPT_BOPOMOFO) {
    if (!hanLanguage.empty()) return hanLanguage;
    const std::string fromLocale = HanLanguageOfLocale();
    return fromLocale.empty() ? "zh-cn" : fromLocale;
  }
  // The likeliest language of the script, as ICU's likely subtags give it ("und_Deva" → "hi").
  const std::string unknown = std::string("und_") + uscript_getShortName(script);
  char likely[ULOC_FULLNAME_CAPACITY] = {};
  uloc_addLikelySubtags(unknown.c_str(), likely, sizeof likely, &status);
  char language[ULOC_LANG_CAPACITY] = {};
  if (U_SUCCESS(status)) uloc_getLanguage(likely, language, sizeof language, &status);
  // One status runs through both ICU calls, so a failure in either gives an empty language, as
  // does a script whose likely language stays "und".
  return U_SUCCESS(status) && std::string(language) != "und" ? std::string(language) : std::string();
}

FaceFile FallbackFace(const std::string& faceName, char32_t c, const std::string& lang) {
  static std::map<std::tuple<std::string, char32_t, std::string>, FaceFile> answers;
  const auto key = std::make_tuple(faceName, c, lang);
  if (const auto known = answers.find(key); known != answers.end()) return known->second;
  FaceFile face;
  FcFontSet* set = SortedFaces(faceName, lang);
  for (int i = 0; set != nullptr && i < set->nfont && face.path.empty(); ++i) {
    FcPattern* font = set->fonts[i];
    FcBool outline = FcFalse;
    FcCharSet* chars = nullptr;
    FcChar8* file = nullptr;
    // The order matters: chars must be filled before FcCharSetHasChar reads it. A face failing any
    // test is passed over.
    if (FcPatternGetBool(font, FC_OUTLINE, 0, &outline) != FcResultMatch || !outline ||
        FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch || !FcCharSetHasChar(chars, c) ||
        FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) {
      continue;
    }
    // The string belongs to the pattern, so it is copied; setting the path also ends the loop.
    face.path = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(font, FC_INDEX, 0, &face.index);
    FcChar8* family = nullptr;
    if (FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch) {
      face.family = reinterpret_cast<const char*>(family);
    }
  }
  // Misses are kept as well, with an empty path, so an uncovered character costs one walk through
  // the list.
  answers.emplace(key, face);
  return face;
}

}  // namespace glintara
