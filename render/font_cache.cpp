// The outline font cache: fonts found by face and style, the most recent first, the oldest
// destroyed (its lists deleted) when a new one would pass the capacity.
#include "render/font_cache.h"

namespace glintara {

TOutlineFontCache::~TOutlineFontCache() { fonts_.clear(); }

tglTTfont& TOutlineFontCache::Font(const std::string& face, float extrusion, float deviation) {
  for (auto entry = fonts_.begin(); entry != fonts_.end(); ++entry) {
    if (entry->face == face && entry->extrusion == extrusion && entry->deviation == deviation) {
      fonts_.splice(fonts_.begin(), fonts_, entry);
      ++reused_;
      return *fonts_.front().font;
    }
  }
  Owned<tglTTfont> font(new tglTTfont(0, extrusion, deviation, face));  // throws before anything is kept
  if (fonts_.size() >= kCapacity) fonts_.pop_back();
  fonts_.push_front({face, extrusion, deviation, std::move(font)});
  ++built_;
  return *fonts_.front().font;
}

}  // namespace glintara
