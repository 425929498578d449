// The outline font cache: fonts found by face and style, the most recent first, the oldest
// destroyed (its lists deleted) when a new one would pass the capacity.
#include "render/font_cache.h"

namespace glintara {

TOutlineFontCache::~TOutlineFontCache() { fonts_.clear(); }

namespace {

bool SameBevel(const BevelStyle& a, const BevelStyle& b) {
  return a.width == b.width && a.depth == b.depth && a.profile == b.profile && a.segments == b.segments;
}

bool SameFace(const FaceFile& a, const FaceFile& b) {
  return a.path == b.path && a.index == b.index && a.family == b.family && a.style == b.style &&
         a.variations == b.variations && a.substituteFor == b.substituteFor;
}

}  // namespace

tglTTfont& TOutlineFontCache::Font(const FaceFile& face, const std::string& faceName, float extrusion, float deviation,
                                   const BevelStyle& bevel, const std::string& hanLanguage) {
  for (auto entry = fonts_.begin(); entry != fonts_.end(); ++entry) {
    if (SameFace(entry->face, face) && entry->faceName == faceName && entry->hanLanguage == hanLanguage &&
        entry->extrusion == extrusion && entry->deviation == deviation && SameBevel(entry->bevel, bevel)) {
      fonts_.splice(fonts_.begin(), fonts_, entry);
      ++reused_;
      return *fonts_.front().font;
    }
  }
  Owned<tglTTfont> font(new tglTTfont(0, extrusion, deviation, face, faceName, bevel));  // throws before anything is kept
  font->hanLanguage = hanLanguage;
  if (fonts_.size() >= kCapacity) fonts_.pop_back();
  fonts_.push_front({face, faceName, hanLanguage, extrusion, deviation, bevel, std::move(font)});
  ++built_;
  return *fonts_.front().font;
}

}  // namespace glintara
