// The outline font cache: fonts found by face and style, the most recent first, the oldest
// destroyed (its lists deleted) when a new one would pass the capacity.
#include "render/font_cache.h"

namespace glintara {

TOutlineFontCache::~TOutlineFontCache() { fonts_.clear(); }

namespace {

bool SameBevel(const BevelStyle& a, const BevelStyle& b) {
  return a.width == b.width && a.depth == b.depth && a.profile == b.profile && a.segments == b.segments;
}

}  // namespace

tglTTfont& TOutlineFontCache::Font(const std::string& face, float extrusion, float deviation, const BevelStyle& bevel,
                                   const std::string& faceFile) {
  for (auto entry = fonts_.begin(); entry != fonts_.end(); ++entry) {
    if (entry->face == face && entry->faceFile == faceFile && entry->extrusion == extrusion && entry->deviation == deviation &&
        SameBevel(entry->bevel, bevel)) {
      fonts_.splice(fonts_.begin(), fonts_, entry);
      ++reused_;
      return *fonts_.front().font;
    }
  }
  Owned<tglTTfont> font(new tglTTfont(0, extrusion, deviation, face, bevel, faceFile));  // throws before anything is kept
  if (fonts_.size() >= kCapacity) fonts_.pop_back();
  fonts_.push_front({face, faceFile, extrusion, deviation, bevel, std::move(font)});
  ++built_;
  return *fonts_.front().font;
}

}  // namespace glintara
