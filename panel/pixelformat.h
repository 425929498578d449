// The panel's pixel-format vocabulary: the requested format properties, the descriptor they
// derive, the description of an available format, and the choice of the closest one.
#pragma once

#include "panel/enumset.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace glintara {

// Member order is the bit number in the sets.
enum TPFDPixelType : unsigned { GLp_TYPE_RGBA, GLp_TYPE_COLORINDEX };
enum TPFDLayerType : unsigned { GLL_MAIN_PLANE, GLL_OVERLAY_PLANE, GLL_UNDERLAY_PLANE };
enum TPFDFlag : unsigned {
  GLf_DOUBLEBUFFER,
  GLf_STEREO,
  GLf_DRAW_TO_WINDOW,
  GLf_DRAW_TO_BITMAP,
  GLf_SUPPORT_GDI,
  GLf_SUPPORT_OPENGL,
  GLf_GENERIC_FORMAT,
  GLf_NEED_PALETTE,
  GLf_NEED_SYSTEM_PALETTE,
  GLf_SWAP_EXCHANGE,
  GLf_SWAP_COPY
};

using TPFDPixelTypes = EnumSet<TPFDPixelType, std::uint8_t>;
using TPFDLayerTypes = EnumSet<TPFDLayerType, std::uint8_t>;
using TPFDFlags = EnumSet<TPFDFlag, std::uint16_t>;

// Descriptor flag words: the set's bit pattern (member k → 2^k).
constexpr std::uint16_t PFD_DOUBLEBUFFER = 0x1;
constexpr std::uint16_t PFD_STEREO = 0x2;
constexpr std::uint16_t PFD_DRAW_TO_WINDOW = 0x4;
constexpr std::uint16_t PFD_SUPPORT_OPENGL = 0x20;
constexpr std::uint16_t PFD_NEED_PALETTE = 0x80;

// Descriptor pixel type derived from a pixel-type set: RGBA gives 0, then colour index gives
// 1 (so colour index wins); an empty set keeps `previous`.
std::uint16_t DerivePixelTypeCode(TPFDPixelTypes types, std::uint16_t previous);
// Descriptor layer derived from a layer set: main 0, then overlay 1, then underlay −1, the
// last member present winning; an empty set keeps `previous`.
std::int32_t DeriveLayerTypeCode(TPFDLayerTypes layers, std::int32_t previous);

// The requested format, as a 40-byte Win32-style descriptor would carry it. Every other count
// (alpha, accumulation, stencil, auxiliary buffers) is requested as 0.
struct TPixelFormatDescriptor {
  std::uint16_t nSize = 40;
  std::uint16_t nVersion = 1;
  std::uint32_t dwFlags = 0;
  std::uint8_t iPixelType = 0;   // 0 RGBA, 1 colour index
  std::uint8_t cColorBits = 0;
  std::uint8_t cDepthBits = 0;
  std::uint8_t iLayerType = 0;   // 0 main, 1 overlay, 0xFF underlay
};

// Builds the descriptor; each byte field must hold 0 … 255 (asserted), the layer code −1 is
// stored as 0xFF.
TPixelFormatDescriptor MakeDescriptor(std::uint16_t pfdFlags, std::uint16_t pixelTypeCode,
                                      std::int32_t layerTypeCode, std::uint32_t colorBits,
                                      std::uint32_t depthBits);

// One format the display offers, described in descriptor terms.
struct TFormatDescription {
  int id = 0;                    // the platform's format id (a GLX FBConfig id)
  std::uint32_t dwFlags = 0;     // PFD_* bits the format has
  std::uint8_t iPixelType = 0;   // 0 RGBA, 1 colour index
  int cColorBits = 0;            // colour buffer size, alpha included
  int cRedBits = 0, cRedShift = 0;
  int cGreenBits = 0, cGreenShift = 0;
  int cBlueBits = 0, cBlueShift = 0;
  int cAlphaBits = 0;
  int cAccumRedBits = 0;         // 0: no accumulation buffer
  int cDepthBits = 0;
  int cStencilBits = 0;
  int sampleBuffers = 0;
  int layer = 0;                 // 0 main, 1 overlay, −1 underlay
};

// Index into `available` of the format closest to the request, or nothing when none fits.
// A fit has the requested pixel type, layer and stereo, can draw to a window, and is double
// buffered when asked. Among fits: multisampling first when `multisample` asks for it, then an
// accumulation buffer (the driver's motion-blur sum), then the buffering asked for, then at
// least the requested colour and depth bits (else the most there are), then no multisampling
// unless asked, then the fewest bits beyond the request.
std::optional<std::size_t> ChooseClosestFormat(const TPixelFormatDescriptor& request, bool multisample,
                                               const std::vector<TFormatDescription>& available);

}  // namespace glintara
