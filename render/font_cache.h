// The outline fonts kept from one picture to the next: a face's 256 code lists and its shaped
// glyphs' lists built once per face and style (extrusion, deviation, bevel), and borrowed by
// every scene that draws them.
#pragma once

#include "fonts/ttfont.h"
#include "scene/lists.h"

#include <cstddef>
#include <list>
#include <string>

namespace glintara {

// Lives on one context (its lists are that context's) and is used by one thread. Owns its
// fonts; a scene borrows one from Font until its next Prepare or its FreeScene.
class TOutlineFontCache {
 public:
  // Most fonts kept; the one used longest ago goes first.
  static constexpr std::size_t kCapacity = 8;

  TOutlineFontCache() = default;
  TOutlineFontCache(const TOutlineFontCache&) = delete;
  TOutlineFontCache& operator=(const TOutlineFontCache&) = delete;
  // Deletes the fonts' lists: the context they were made on must be current.
  ~TOutlineFontCache();

  // The font of that face as looked up (file, index, variations), named by faceName (what
  // fallbacks are sought for), of that extrusion and deviation (em), bevel and Han language,
  // made on first use. Throws as the
  // tglTTfont constructor does; a font that failed is not kept. Making a new font when the
  // cache is full destroys the least recently used one, so a font returned earlier stays
  // valid only while no scene prepared since has asked for another.
  tglTTfont& Font(const FaceFile& face, const std::string& faceName, float extrusion, float deviation,
                  const BevelStyle& bevel, const std::string& hanLanguage);

  std::size_t Size() const { return fonts_.size(); }
  // Fonts built since the cache was made (each a fresh set of lists), and requests answered
  // with a font already built.
  std::size_t FontsBuilt() const { return built_; }
  std::size_t FontsReused() const { return reused_; }

 private:
  struct TEntry {
    FaceFile face;
    std::string faceName, hanLanguage;
    float extrusion = 0, deviation = 0;
    BevelStyle bevel;
    Owned<tglTTfont> font;
  };
  std::list<TEntry> fonts_;  // most recently used first
  std::size_t built_ = 0, reused_ = 0;
};

}  // namespace glintara
