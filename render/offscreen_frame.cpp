// Offscreen pictures: the tile plan within the GL's limits and the memory budget, each tile
// drawn through its share of the projection and copied into the picture, alpha straightened.
#include "render/offscreen_frame.h"

#include "image/straight_alpha.h"
#include "render/frame_sampling.h"
#include "render/offscreen_target.h"
#include "scene/errors.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>

namespace glintara {
namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;
constexpr std::size_t kExportBudget = 1024 * kMiB;  // the picture and its tiles together
constexpr std::size_t kLeastTileBudget = 64 * kMiB;
constexpr std::size_t kMostTileBudget = 512 * kMiB;
// Per tile pixel besides its samples: the resolved colour, the blur's sum (four floats, as the
// client or a float target keeps it, and its bytes) and the read-back.
constexpr std::size_t kTileBytesBesidesSamples = 4 + 20 + 4;

int CeilDiv(int a, int b) { return (a + b - 1) / b; }

// GLINTARA_TILE_SIZE as a positive number, else 0.
int ForcedTileSide() {
  const char* text = std::getenv("GLINTARA_TILE_SIZE");
  if (text == nullptr) return 0;
  char* end = nullptr;
  const long side = std::strtol(text, &end, 10);
  return end != text && *end == '\0' && side > 0 && side < (1L << 20) ? static_cast<int>(side) : 0;
}

// Copies the tile read at picture pixel (left, bottom) into the image, cut at its edges;
// premultiplied colours become straight where the image has alpha.
void CopyTile(const RawFrame& tile, int left, int bottom, RGBImage& image) {
  const int channels = image.Channels();
  const int columns = std::min(tile.width, image.width - left);
  const int rows = std::min(tile.height, image.height - bottom);
  for (int y = 0; y < rows; ++y) {
    const std::uint8_t* in = tile.rgba.data() + static_cast<std::size_t>(y) * tile.width * 4;
    std::uint8_t* out = image.rgb.data() +
                        (static_cast<std::size_t>(image.height - 1 - (bottom + y)) * image.width + left) * channels;
    if (image.alpha) {
      StraightenPixels(in, out, static_cast<std::size_t>(columns));
      continue;
    }
    for (int x = 0; x < columns; ++x, in += 4, out += channels) {
      out[0] = in[0];
      out[1] = in[1];
      out[2] = in[2];
    }
  }
}

// The caller's state an offscreen picture changes, saved on construction and put back on
// destruction (also when drawing throws).
class TCallerState {
 public:
  TCallerState(TPicture& picture, bool keepSum)
      : picture_(picture),
        keepSum_(keepSum),
        method_(picture.accumBuffer.CurrentMethod()),
        probePending_(picture.accumBuffer.ProbePending()),
        onSample_(picture.onSample) {
    glPushAttrib(GL_VIEWPORT_BIT | GL_TRANSFORM_BIT | GL_COLOR_BUFFER_BIT | GL_MULTISAMPLE_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
  }
  ~TCallerState() {
    picture_.drawTarget = nullptr;
    picture_.onSample = onSample_;
    // The sum of a tile may be far larger than the caller's; its next frame makes its own.
    if (!keepSum_) picture_.accumBuffer.Release();
    picture_.accumBuffer.SetMethod(method_);
    if (probePending_) picture_.accumBuffer.ProbeBeforeNextSum();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();  // viewport, matrix mode, clear colour, multisampling
  }
  TCallerState(const TCallerState&) = delete;
  const std::function<bool(int, int)>& OnSample() const { return onSample_; }
  TCallerState& operator=(const TCallerState&) = delete;

 private:
  TPicture& picture_;
  bool keepSum_;
  TAccumBuffer::Method method_;
  bool probePending_;
  std::function<bool(int, int)> onSample_;  // the caller's sample hook
};

}  // namespace

TTileGrid PlanTiles(int width, int height, int samples, int channels, int largestSide) {
  const int forced = ForcedTileSide();
  const int side = std::max(1, forced > 0 ? std::min(forced, largestSide) : largestSide);
  const std::size_t picture = static_cast<std::size_t>(width) * height * channels;
  const std::size_t budget =
      std::clamp(picture < kExportBudget ? kExportBudget - picture : 0, kLeastTileBudget, kMostTileBudget);
  const std::size_t bytesPerPixel = static_cast<std::size_t>(std::max(samples, 1)) * 8 + kTileBytesBesidesSamples;
  TTileGrid grid;
  grid.columns = CeilDiv(width, side);
  grid.rows = CeilDiv(height, side);
  for (;;) {
    grid.tileWidth = CeilDiv(width, grid.columns);
    grid.tileHeight = CeilDiv(height, grid.rows);
    if (static_cast<std::size_t>(grid.tileWidth) * grid.tileHeight * bytesPerPixel <= budget) return grid;
    if (grid.tileWidth >= grid.tileHeight) {
      ++grid.columns;
    } else {
      ++grid.rows;
    }
  }
}

RGBImage DrawOffscreen(TPicture& picture, const TPictureInput& input, TFrameReport* report, bool keepSum) {
  const int samples = FrameSampling(input).multisampled ? kAntialiasSamples : 0;
  RGBImage image;
  image.width = input.width;
  image.height = input.height;
  image.alpha = input.transparent;
  const TTileGrid grid =
      PlanTiles(input.width, input.height, samples, image.Channels(), TOffscreenTarget::LargestSide());
  image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * image.Channels());

  const TCallerState callerState(picture, keepSum);
  const TOffscreenTarget target(grid.tileWidth, grid.tileHeight, samples);
  picture.drawTarget = target.Multisampled() ? &target : nullptr;
  // The target's own, probed before its first sum: a window's accumulation buffer is not its.
  picture.accumBuffer.ProbeBeforeNextSum();
  // The caller's hook counts the samples of all tiles, one tile after the other.
  int tile = 0, drawn = 0, total = 0;
  if (callerState.OnSample()) {
    picture.onSample = [&](int tileDrawn, int tileTotal) {
      drawn = tile * tileTotal + tileDrawn;
      total = grid.Count() * tileTotal;
      return callerState.OnSample()(drawn, total);
    };
  }
  RawFrame read;
  double seconds = 0;
  bool stopped = false;
  for (; tile < grid.Count() && !stopped; ++tile) {
    const int left = tile % grid.columns * grid.tileWidth, bottom = tile / grid.columns * grid.tileHeight;
    TPicture::SetTileProjection(input.width, input.height, left, bottom, grid.tileWidth, grid.tileHeight);
    const TFrameReport tileReport = picture.DrawFrame(input);
    seconds += tileReport.seconds;
    if (report != nullptr && tile == 0) *report = tileReport;
    stopped = tileReport.stopped;
    if (stopped) break;
    target.Read(read);
    CopyTile(read, left, bottom, image);
  }
  if (report != nullptr) {
    report->seconds = seconds;
    if (stopped) {
      report->stopped = true;
      report->drawn = drawn;
      report->samples = total;
    }
  }
  return image;
}

RGBImage RenderPicture(const TPictureInput& input, std::string* warning,
                       const std::function<bool(int drawn, int total)>& onSample, TOutlineFontCache* fontCache) {
  TPicture picture;
  picture.onSample = onSample;
  picture.fontCache = fontCache;
  {
    // Set up and prepared with a framebuffer bound, as a context without a window has none.
    const TOffscreenTarget setUp(1, 1);
    picture.SetUpGL(input.background);
    picture.Prepare(input);
  }
  TFrameReport report;
  RGBImage image = DrawOffscreen(picture, input, &report);
  if (report.kind == TFrameReport::incomplete) throw Exception("The scene could not be built");
  if (warning != nullptr) *warning = report.warning;
  return image;
}

}  // namespace glintara
