// Pictures drawn offscreen on the current context, at any size: one frame of a prepared
// picture drawn in tiles, multisampled and transparent as asked; a whole picture from its input.
#pragma once

#include "image/image_encoding.h"
#include "render/picture.h"
#include "render/picture_input.h"

#include <cstddef>
#include <functional>

namespace glintara {

// The largest side of a picture, pixels.
constexpr int kLargestPictureSide = 16384;
// Samples per pixel of an antialiased offscreen picture (fewer where the GL offers fewer).
constexpr int kAntialiasSamples = 4;

// How a picture is cut into tiles of one size, the last column and row reaching past its
// right and top edges where the sides do not divide evenly.
struct TTileGrid {
  int columns = 1, rows = 1;
  int tileWidth = 0, tileHeight = 0;  // pixels

  int Count() const { return columns * rows; }
};

// The tiles of a width × height picture drawn with `samples` per pixel (0: one): no side
// beyond largestSide (the GL's largest framebuffer, or less when GLINTARA_TILE_SIZE holds a
// smaller positive number, for tests), and the GL memory of a tile (its samples, the resolved
// colour, the blur's sum and the read-back) within what the finished picture of
// `channels` bytes per pixel leaves of an export's budget of about 1 GiB (at least 64 MiB,
// at most 512 MiB).
TTileGrid PlanTiles(int width, int height, int samples, int channels, int largestSide);

// Draws one frame of the prepared picture at input.width × input.height pixels, offscreen, in
// tiles of the same perspective (PlanTiles), each multisampled when FrameSampling says so, and
// returns it top row first: RGB, or RGBA with straight alpha over a transparent background
// when input.transparent (the samples are summed premultiplied, on a background of alpha 0).
// The caller's framebuffer, viewport, projection, clear colour, accumulation method and sample
// hook are as before afterwards. The picture's sample hook (onSample) sees the samples of all
// tiles counted together; when it answers false the drawing ends there and the image is
// incomplete. `report`, when given, receives the first tile's report with the seconds of all
// tiles, or, after a stop, stopped with the samples drawn and due counted over all tiles.
// The blur's sum is given back afterwards, unless keepSum: then its GL objects stay for the
// next picture of the same size (the frames of an animation), and the caller gives them back
// (picture.accumBuffer.Release()). Throws glintara::Exception when the GL cannot make the
// target.
RGBImage DrawOffscreen(TPicture& picture, const TPictureInput& input, TFrameReport* report = nullptr,
                       bool keepSum = false);

// The picture of `input` made from nothing on the current context: GL set-up, the scene
// prepared with input.seed, one frame offscreen (DrawOffscreen). The same input gives the same
// pixels. Throws glintara::Exception when a font or the target cannot be made; an incomplete
// scene (a font that failed) is refused the same way rather than drawn as an empty picture.
// `warning`, when given, receives what the scene could not show as asked (TPicture::warning);
// onSample, when set, is the picture's sample hook (TPicture::onSample) for the frame. With a
// font cache (borrowed, of the current context), the outline font is taken from it and stays
// there for the next picture; the pixels are the same as without.
RGBImage RenderPicture(const TPictureInput& input, std::string* warning = nullptr,
                       const std::function<bool(int drawn, int total)>& onSample = {},
                       TOutlineFontCache* fontCache = nullptr);

}  // namespace glintara
