// The panel's pixel-format vocabulary: the descriptor values derived from the requested
// properties, and the choice of the closest available format.
#include "panel/pixelformat.h"

#include <cassert>
#include <tuple>

namespace glintara {

// Turns sets of requested properties into codes, packs such codes into a descriptor of byte
// fields, and ranks available formats against it. ChooseClosestFormat first drops what Fits
// rejects, then compares the rest by Distance, so a hard requirement is never traded for a better
// bit count. No state is kept here: the caller passes in the previous codes, which survive an
// empty set.
std::uint16_t DerivePixelTypeCode(TPFDPixelTypes types, std::uint16_t previous) {
  std::uint16_t code = previous;
  if (types.Contains(GLp_TYPE_RGBA)) code = 0;
  if (types.Contains(GLp_TYPE_COLORINDEX)) code = 1;
  return code;
}

std::int32_t DeriveLayerTypeCode(TPFDLayerTypes layers, std::int32_t previous) {
  std::int32_t code = previous;
  if (layers.Contains(GLL_MAIN_PLANE)) code = 0;
  if (layers.Contains(GLL_OVERLAY_PLANE)) code = 1;
  if (layers.Contains(GLL_UNDERLAY_PLANE)) code = -1;
  return code;
}

TPixelFormatDescriptor MakeDescriptor(std::uint16_t pfdFlags, std::uint16_t pixelTypeCode,
                                      std::int32_t layerTypeCode, std::uint32_t colorBits,
                                      std::uint32_t depthBits) {
  // The cast wraps −1 to 255, which Fits turns back into −1 through a signed byte.
  const std::uint32_t layerByte = static_cast<std::uint8_t>(layerTypeCode);
  assert(pixelTypeCode <= 255 && colorBits <= 255 && depthBits <= 255 &&
         (layerTypeCode >= -1 && layerTypeCode <= 255));
  TPixelFormatDescriptor d;
  d.dwFlags = pfdFlags;
  d.iPixelType = static_cast<std::uint8_t>(pixelTypeCode);
  d.cColorBits = static_cast<std::uint8_t>(colorBits);
  d.cDepthBits = static_cast<std::uint8_t>(depthBits);
  d.iLayerType = static_cast<std::uint8_t>(layerByte);
  return d;
}

namespace {

bool Fits(const TPixelFormatDescriptor& request, const TFormatDescription& f) {
  // TFormatDescription keeps the layer signed, so 0xFF must be read as −1 here or no underlay
  // format would match.
  const int wantedLayer = static_cast<std::int8_t>(request.iLayerType);
  const bool stereo = (request.dwFlags & PFD_STEREO) != 0;
  // Stereo must agree both ways, but double buffering only when requested: a double-buffered
  // format still fits a single-buffered request and merely ranks lower in Distance.
  return f.iPixelType == request.iPixelType && f.layer == wantedLayer &&
         ((f.dwFlags & PFD_STEREO) != 0) == stereo && (f.dwFlags & PFD_DRAW_TO_WINDOW) != 0 &&
         (!(request.dwFlags & PFD_DOUBLEBUFFER) || (f.dwFlags & PFD_DOUBLEBUFFER) != 0);
}

// Smaller is closer.
auto Distance(const TPixelFormatDescriptor& request, bool multisample, const TFormatDescription& f) {
  const bool wantDouble = (request.dwFlags & PFD_DOUBLEBUFFER) != 0;
  const bool isDouble = (f.dwFlags & PFD_DOUBLEBUFFER) != 0;
  // The tuple compares left to right, so a shortfall outweighs any excess: for 24 colour bits, a
  // 16-bit format has shortfall 8 and loses to a 32-bit one with shortfall 0 and excess 8, if the
  // earlier members tie.
  const int colorShort = std::max(0, request.cColorBits - f.cColorBits);
  const int depthShort = std::max(0, request.cDepthBits - f.cDepthBits);
  const int colorExcess = std::max(0, f.cColorBits - request.cColorBits);
  const int depthExcess = std::max(0, f.cDepthBits - request.cDepthBits);
  // Multisampling, when asked, comes before the accumulation buffer: no display here offers
  // both, and the motion blur sums without the driver's buffer too.
  return std::make_tuple(multisample && f.sampleBuffers == 0, f.cAccumRedBits == 0, wantDouble != isDouble,
                         colorShort, depthShort, f.sampleBuffers > 0 && !multisample, colorExcess, depthExcess,
                         f.cStencilBits);
}

}  // namespace

std::optional<std::size_t> ChooseClosestFormat(const TPixelFormatDescriptor& request, bool multisample,
                                               const std::vector<TFormatDescription>& available) {
  std::optional<std::size_t> best;
  for (std::size_t i = 0; i < available.size(); ++i) {
    if (!Fits(request, available[i])) continue;
    // The strict comparison keeps the earliest of equally close formats, so the order of the list
    // decides ties.
    if (!best || Distance(request, multisample, available[i]) < Distance(request, multisample, available[*best]))
      best = i;
  }
  return best;
}

}  // namespace glintara
