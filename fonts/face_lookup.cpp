// Face lookup through fontconfig: a file read as it is, a pattern parsed, a "Family Style" name
// split where an installed family ends; then the best outline match, the last answer kept.
#include "fonts/face_lookup.h"

#include "fonts/outline_face_query.h"

#include <fontconfig/fontconfig.h>
#include <fontconfig/fcfreetype.h>

#include <cctype>
#include <filesystem>
#include <regex>
#include <sstream>
#include <vector>

namespace glintara {
namespace {

const FcChar8* Fc(const std::string& s) { return reinterpret_cast<const FcChar8*>(s.c_str()); }

std::string StringOf(FcPattern* pattern, const char* object, int n = 0) {
  FcChar8* value = nullptr;
  return FcPatternGetString(pattern, object, n, &value) == FcResultMatch ? reinterpret_cast<const char*>(value) : "";
}

// The styles (every language's name) of the installed outline faces of `family`; false when
// none is installed (fontconfig compares families ignoring case and blanks).
bool InstalledFamily(const std::string& family, std::vector<std::string>* styles) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, Fc(family));
  FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern, objects);
  const bool found = set != nullptr && set->nfont > 0;
  for (int i = 0; styles != nullptr && set != nullptr && i < set->nfont; ++i) {
    for (int n = 0;; ++n) {
      const std::string style = StringOf(set->fonts[i], FC_STYLE, n);
      if (style.empty()) break;
      styles->push_back(style);
    }
  }
  if (set != nullptr) FcFontSetDestroy(set);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return found;
}

// Families that name a kind of face rather than a face: never reported as substituted.
bool GenericFamily(const std::string& family) {
  for (const char* generic : {"sans-serif", "sans", "serif", "monospace", "mono", "cursive", "fantasy", "system-ui",
                              "emoji", "math"}) {
    if (FcStrCmpIgnoreCase(Fc(family), reinterpret_cast<const FcChar8*>(generic)) == 0) return true;
  }
  return false;
}

// The pattern text with each "weight=N" written in CSS's and OpenType's numbers (100 … 1000,
// a multiple of 100) given in fontconfig's.
std::string CssWeights(std::string pattern) {
  static const std::regex weight("weight=([1-9]0{2}|1000)(?![0-9.])");
  std::string out;
  std::smatch m;
  while (std::regex_search(pattern, m, weight)) {
    out += m.prefix().str() + "weight=" + std::to_string(FcWeightFromOpenType(std::stoi(m[1].str())));
    pattern = m.suffix().str();
  }
  return out + pattern;
}

// The pattern of a query that names no file, owned by the caller; `asked` is the family it
// names (empty for none). Null when fontconfig cannot parse a pattern.
FcPattern* QueryPattern(const std::string& query, std::string& asked) {
  if (query.find(':') != std::string::npos) {
    FcPattern* pattern = FcNameParse(Fc(CssWeights(query)));
    if (pattern == nullptr) return nullptr;
    asked = StringOf(pattern, FC_FAMILY);
    return pattern;
  }
  auto familyOnly = [&asked](const std::string& family) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, Fc(family));
    asked = family;
    return pattern;
  };
  std::vector<std::string> words;
  std::istringstream split(query);
  for (std::string word; split >> word;) words.push_back(word);
  if (words.size() < 2 || InstalledFamily(query, nullptr)) return familyOnly(query);
  // "Family Style": the longest installed family the name starts with, then the style.
  for (size_t k = words.size() - 1; k >= 1; --k) {
    std::string family = words[0], style = words[k];
    for (size_t i = 1; i < k; ++i) family += " " + words[i];
    for (size_t i = k + 1; i < words.size(); ++i) style += " " + words[i];
    std::vector<std::string> styles;
    if (!InstalledFamily(family, &styles)) continue;
    for (const std::string& known : styles) {
      if (FcStrCmpIgnoreCase(Fc(known), Fc(style)) == 0) {
        FcPattern* pattern = familyOnly(family);
        FcPatternAddString(pattern, FC_STYLE, Fc(known));
        return pattern;
      }
    }
    // Words fontconfig knows as weights, slants and widths.
    FcPattern* pattern = familyOnly(family);
    bool known = true;
    for (size_t i = k; i < words.size() && known; ++i) {
      const FcConstant* constant = FcNameGetConstant(Fc(words[i]));
      known = constant != nullptr;
      if (known) FcPatternAddInteger(pattern, constant->object, constant->value);
    }
    if (known) return pattern;
    FcPatternDestroy(pattern);
  }
  // A family not installed: the words at its end that fontconfig knows as weights, slants and
  // widths ("Bold Italic") still ask the substitute for that style.
  size_t first = words.size();
  while (first > 1 && FcNameGetConstant(Fc(words[first - 1])) != nullptr) --first;
  if (first == words.size()) return familyOnly(query);
  std::string family = words[0];
  for (size_t i = 1; i < first; ++i) family += " " + words[i];
  FcPattern* pattern = familyOnly(family);
  asked = query;  // the note names what the user asked for
  for (size_t i = first; i < words.size(); ++i) {
    const FcConstant* constant = FcNameGetConstant(Fc(words[i]));
    FcPatternAddInteger(pattern, constant->object, constant->value);
  }
  return pattern;
}

// A face of a file given by path, with "#N" for face N.
FaceFile FileFace(const std::string& query) {
  FaceFile face;
  std::string path = query;
  int index = 0;
  if (const size_t hash = query.rfind('#'); hash != std::string::npos && hash + 1 < query.size() &&
                                            query.find_first_not_of("0123456789", hash + 1) == std::string::npos) {
    path = query.substr(0, hash);
    index = std::stoi(query.substr(hash + 1));
  }
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return face;
  int count = 0;
  FcPattern* pattern = FcFreeTypeQuery(Fc(path), static_cast<unsigned>(index), nullptr, &count);
  if (pattern == nullptr) return face;
  face.path = path;
  face.index = index;
  face.family = StringOf(pattern, FC_FAMILY);
  face.style = StringOf(pattern, FC_STYLE);
  FcPatternDestroy(pattern);
  return face;
}

// The best outline face for the query's pattern (taken over).
FaceFile MatchFace(FcPattern* query, const std::string& asked) {
  FaceFile found;
  FcPattern* pattern = CompleteOutlineFaceQuery(query);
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
      found.family = StringOf(font, FC_FAMILY);
      found.style = StringOf(font, FC_STYLE);
      found.variations = StringOf(font, FC_FONT_VARIATIONS);
    }
    if (prepare && font != nullptr) FcPatternDestroy(font);
  };
  FcResult result = FcResultNoMatch;
  FcFontSet* candidates = nullptr;
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
    take(match, false);
    FcPatternDestroy(match);
  }
  if (found.path.empty()) {
    candidates = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    for (int i = 0; candidates != nullptr && i < candidates->nfont && found.path.empty(); ++i) {
      take(candidates->fonts[i], true);
    }
    if (candidates != nullptr) FcFontSetDestroy(candidates);
  }
  FcPatternDestroy(pattern);
  if (!found.path.empty() && !asked.empty() && !GenericFamily(asked) && !InstalledFamily(asked, nullptr)) {
    found.substituteFor = asked;
  }
  return found;
}

}  // namespace

std::string SubstituteNote(const FaceFile& face) {
  if (face.substituteFor.empty()) return {};
  return "no installed face is named \"" + face.substituteFor + "\": drawn with \"" + face.family +
         (face.style.empty() ? "" : " " + face.style) + "\" instead";
}

FaceFile ResolveFace(const std::string& query) {
  static const bool initialised = FcInit();
  // The last answer, kept because every scene preparation asks again for the same face;
  // fontconfig itself sees fonts installed later only after a re-initialisation. Font files
  // the program added for itself since then (FcConfigAppFontAddFile) are asked about anew.
  static std::string lastQuery;
  static FaceFile lastFound;
  static int lastProgramFonts = 0;
  const FcFontSet* programFonts = initialised ? FcConfigGetFonts(nullptr, FcSetApplication) : nullptr;
  const int programFontCount = programFonts != nullptr ? programFonts->nfont : 0;
  if (!lastFound.path.empty() && query == lastQuery && programFontCount == lastProgramFonts) return lastFound;
  lastProgramFonts = programFontCount;
  FaceFile found;
  if (!initialised) return found;
  if (query.find('/') != std::string::npos) {
    found = FileFace(query);
  } else {
    std::string asked;
    if (FcPattern* pattern = QueryPattern(query, asked)) found = MatchFace(pattern, asked);
  }
  lastQuery = query;
  lastFound = found;
  return found;
}

}  // namespace glintara
