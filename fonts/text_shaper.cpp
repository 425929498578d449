// The line shaper: ICU finds the bidi runs and the scripts, fontconfig the faces for
// characters the chosen face lacks, HarfBuzz shapes each run of one script, face and direction.
#include "fonts/text_shaper.h"

#include "fonts/face_fallback.h"

#include <hb.h>
#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <vector>

namespace glintara {

struct TextShaper::Face {
  FaceFile file;
  hb_face_t* face = nullptr;  // owned
  hb_font_t* font = nullptr;  // owned; its scale is the face's units per em
  double emPerUnit = 0;

  explicit Face(const FaceFile& f) : file(f) {
    hb_blob_t* blob = hb_blob_create_from_file(f.path.c_str());  // the empty blob when unreadable
    face = hb_face_create(blob, static_cast<unsigned>(f.index) & 0xFFFF);
    hb_blob_destroy(blob);
    font = hb_font_create(face);
    const unsigned namedInstance = static_cast<unsigned>(f.index) >> 16;  // fontconfig's numbering
    if (namedInstance > 0) hb_font_set_var_named_instance(font, namedInstance - 1);
    std::vector<hb_variation_t> axes;
    for (size_t start = 0; start < f.variations.size();) {
      const size_t end = std::min(f.variations.find(',', start), f.variations.size());
      hb_variation_t axis;
      if (hb_variation_from_string(f.variations.data() + start, static_cast<int>(end - start), &axis)) axes.push_back(axis);
      start = end + 1;
    }
    if (!axes.empty()) hb_font_set_variations(font, axes.data(), static_cast<unsigned>(axes.size()));
    const int unitsPerEm = static_cast<int>(std::max(1u, hb_face_get_upem(face)));
    hb_font_set_scale(font, unitsPerEm, unitsPerEm);
    emPerUnit = 1.0 / unitsPerEm;
  }
  ~Face() {
    hb_font_destroy(font);
    hb_face_destroy(face);
  }
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;
};

namespace {

// One character of a line, with what the runs are cut by.
struct LineChar {
  unsigned at;  // UTF-16 index in the line
  char32_t c;
  UScriptCode script;  // resolved: common and inherited characters take their neighbours' script
  int face;
};

bool IsMark(char32_t c) {
  const int8_t type = u_charType(c);
  return type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_COMBINING_SPACING_MARK;
}

bool IsNeutralScript(UScriptCode s) { return s == USCRIPT_COMMON || s == USCRIPT_INHERITED || s == USCRIPT_UNKNOWN; }

// Gives common and inherited characters the script of the character before them (those at the
// start the first real script of the line), so a run is not cut at every space or mark.
void ResolveScripts(std::vector<LineChar>& chars) {
  UScriptCode last = USCRIPT_COMMON;
  for (const LineChar& ch : chars) {
    if (!IsNeutralScript(ch.script)) {
      last = ch.script;
      break;
    }
  }
  for (LineChar& ch : chars) {
    if (IsNeutralScript(ch.script)) {
      ch.script = last;
    } else {
      last = ch.script;
    }
  }
}

hb_script_t HarfBuzzScript(UScriptCode script) {
  return IsNeutralScript(script) ? HB_SCRIPT_COMMON : hb_script_from_string(uscript_getShortName(script), -1);
}

}  // namespace

TextShaper::TextShaper(const std::string& faceName) : TextShaper(ResolveFace(faceName), faceName) {}

TextShaper::TextShaper(const FaceFile& chosen, const std::string& faceName) {
  // Fallbacks are sought for the face found, not for the name asked: an alias such as
  // "Comic Sans MS" would otherwise bring in the faces fontconfig lists for its generic kind.
  faceName_ = chosen.family.empty() ? faceName : chosen.family;
  faces_.push_back(std::make_unique<Face>(chosen));
}

TextShaper::~TextShaper() = default;

const FaceFile& TextShaper::File(int face) const { return faces_.at(face)->file; }

float TextShaper::LineHeight() const {
  hb_font_extents_t extents{};
  if (!hb_font_get_h_extents(faces_[0]->font, &extents)) return 1;
  const double height = (extents.ascender - extents.descender + extents.line_gap) * faces_[0]->emPerUnit;
  return height > 0 ? static_cast<float>(height) : 1.0f;
}

bool TextShaper::InkBox(int face, unsigned glyph, float box[4]) const {
  const Face& f = *faces_.at(face);
  hb_glyph_extents_t e{};
  if (!hb_font_get_glyph_extents(f.font, glyph, &e) || e.width == 0 || e.height == 0) return false;
  box[0] = static_cast<float>(e.x_bearing * f.emPerUnit);
  box[2] = static_cast<float>((e.x_bearing + e.width) * f.emPerUnit);
  box[3] = static_cast<float>(e.y_bearing * f.emPerUnit);
  box[1] = static_cast<float>((e.y_bearing + e.height) * f.emPerUnit);
  return true;
}

bool TextShaper::HasGlyph(int face, char32_t c) const {
  hb_codepoint_t glyph = 0;
  return hb_font_get_nominal_glyph(faces_[face]->font, c, &glyph) && glyph != 0;
}

int TextShaper::OpenFace(const FaceFile& file) {
  for (size_t i = 0; i < faces_.size(); ++i) {
    if (faces_[i]->file.path == file.path && faces_[i]->file.index == file.index) return static_cast<int>(i);
  }
  faces_.push_back(std::make_unique<Face>(file));
  return static_cast<int>(faces_.size() - 1);
}

int TextShaper::FaceFor(char32_t c) {
  if (HasGlyph(0, c)) return 0;
  if (const auto known = faceOfChar_.find(c); known != faceOfChar_.end()) return known->second;
  int face = 0;  // the chosen face's missing-glyph shape when no installed face has c
  const FaceFile file = FallbackFace(faceName_, c, FallbackLanguage(c, hanLanguage));
  if (!file.path.empty()) {
    face = OpenFace(file);
    if (!HasGlyph(face, c)) face = 0;
  }
  faceOfChar_.emplace(c, face);
  return face;
}

ShapedLine TextShaper::Shape(const std::u16string& line, bool kerning) {
  ShapedLine shaped;
  if (line.empty()) return shaped;
  const auto length = static_cast<int32_t>(line.size());
  std::vector<LineChar> chars;
  for (int32_t i = 0; i < length;) {
    const auto at = static_cast<unsigned>(i);
    UChar32 c = 0;
    U16_NEXT(line.data(), i, length, c);
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(c, &status);
    // A mark or an invisible joiner stays in the face of the letter it belongs to, when that
    // face has it.
    int face = -1;
    if (!chars.empty() && (u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) ||
                           (IsMark(c) && HasGlyph(chars.back().face, c)))) {
      face = chars.back().face;
    }
    chars.push_back({at, static_cast<char32_t>(c), U_SUCCESS(status) ? script : USCRIPT_COMMON,
                     face >= 0 ? face : FaceFor(c)});
  }
  ResolveScripts(chars);

  UErrorCode status = U_ZERO_ERROR;
  UBiDi* bidi = ubidi_openSized(length, 0, &status);
  ubidi_setPara(bidi, reinterpret_cast<const UChar*>(line.data()), length, UBIDI_DEFAULT_LTR, nullptr, &status);
  const int32_t runs = U_SUCCESS(status) ? ubidi_countRuns(bidi, &status) : 0;
  hb_buffer_t* buffer = hb_buffer_create();
  const hb_feature_t noKerning{HB_TAG('k', 'e', 'r', 'n'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END};
  double pen = 0;  // em

  // Shapes chars[first, last) (one face, one script, one direction) and places its glyphs.
  auto shapePiece = [&](size_t first, size_t last, bool rightToLeft) {
    const LineChar& head = chars[first];
    const unsigned end = last < chars.size() ? chars[last].at : static_cast<unsigned>(length);
    const Face& face = *faces_[head.face];
    hb_buffer_clear_contents(buffer);
    hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(line.data()), length, head.at,
                        static_cast<int>(end - head.at));
    hb_buffer_set_direction(buffer, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, HarfBuzzScript(head.script));
    const std::string language = FallbackLanguage(head.c, hanLanguage);
    hb_buffer_set_language(buffer, language.empty() ? hb_language_get_default()
                                                    : hb_language_from_string(language.c_str(), -1));
    hb_shape(face.font, buffer, kerning ? nullptr : &noKerning, kerning ? 0 : 1);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* place = hb_buffer_get_glyph_positions(buffer, &count);
    for (unsigned g = 0; g < count; ++g) {
      shaped.glyphs.push_back({head.face, info[g].codepoint,
                               static_cast<float>(pen + place[g].x_offset * face.emPerUnit),
                               static_cast<float>(place[g].y_offset * face.emPerUnit),
                               static_cast<float>(place[g].x_advance * face.emPerUnit), info[g].cluster});
      pen += place[g].x_advance * face.emPerUnit;
    }
  };

  for (int32_t r = 0; r < std::max(runs, 1); ++r) {
    int32_t start = 0, runLength = length;  // the whole line left to right when bidi fails
    const bool rightToLeft = runs > 0 && ubidi_getVisualRun(bidi, r, &start, &runLength) == UBIDI_RTL;
    // The pieces of the run in the order of the text; a right-to-left run stands them on the
    // line last piece first.
    std::vector<std::pair<size_t, size_t>> pieces;
    for (size_t i = 0; i < chars.size(); ++i) {
      if (chars[i].at < static_cast<unsigned>(start) || chars[i].at >= static_cast<unsigned>(start + runLength)) {
        continue;
      }
      const bool joins = !pieces.empty() && pieces.back().second == i &&
                         chars[i].face == chars[pieces.back().first].face &&
                         chars[i].script == chars[pieces.back().first].script;
      if (joins) {
        pieces.back().second = i + 1;
      } else {
        pieces.emplace_back(i, i + 1);
      }
    }
    if (rightToLeft) std::reverse(pieces.begin(), pieces.end());
    for (const auto& [first, last] : pieces) shapePiece(first, last, rightToLeft);
  }
  hb_buffer_destroy(buffer);
  ubidi_close(bidi);
  shaped.advance = static_cast<float>(pen);
  return shaped;
}

}  // namespace glintara
