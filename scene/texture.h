// Textured subtrees: tglTexture owns one RGBA image, makes it the context's 2D texture image
// and switches 2D texturing on for its children; tglPlasmatic generates its image as plasma.
#pragma once

#include <cstdint>
#include <vector>

#include "scene/enhcol.h"

namespace glintara {

// Library switches; nothing in the application changes them.
// true: construction builds a mipmap chain, uploads send it as levels 1 … n, and
// InitTextureEnv selects GL_LINEAR_MIPMAP_LINEAR minification.
extern bool textureMipmaps;
// false: the image is uploaded once, at construction. true: at every BeginDraw instead.
extern bool textureUploadEachDraw;

// Sets the fixed texture environment of the current context: modulation, object-linear S and T
// generation switched on, repeat wrapping, linear filtering. Once per context, after it has been
// made current.
void InitTextureEnv();

// Texture objects are not used: every upload replaces the image of the context's one default
// 2D texture, so the texture uploaded last is the one all textured drawing uses.
class tglTexture : public tglenhcol {
 public:
  struct Size {
    std::int32_t width, height;
    bool operator==(const Size&) const = default;
  };

  // Copies width × height RGBA texels from pixels (row t = 0 first, rows running in s); the
  // caller keeps its buffer. Sides must be powers of two for OpenGL 1.1 to use the image.
  // Needs the rendering context current.
  tglTexture(ItemId id, std::int32_t width, std::int32_t height, const std::uint8_t* pixels);

  // Opens the transform, uploads when textureUploadEachDraw, enables GL_TEXTURE_2D, applies the
  // part colours (specular is always set, to the default when the part is absent), then draws
  // the children. Texturing stays on after EndDraw.
  void BeginDraw() override;
  // Flushes and disables GL_TEXTURE_2D; called by an object that links this one.
  void ResetMaterial() override;

  // Rebuilds mipPixels: levels 1 … n scaled from the full image with gluScaleImage, n being
  // log2 of the smaller side, so 64 × 32 gives 32 × 16 down to 2 × 1.
  virtual void BuildMipmaps();
  // Sends the image as level 0 of GL_TEXTURE_2D and, when textureMipmaps, mipPixels as
  // levels 1 … n.
  virtual void UploadImage();

  std::vector<std::uint8_t> pixels;               // owned; width × height × 4 bytes
  std::vector<std::vector<std::uint8_t>> mipPixels;  // owned; level i + 1 at index i
  std::vector<Size> mipSizes;                     // same index as mipPixels
  std::int32_t width;                             // texels
  std::int32_t height;                            // texels

 protected:
  ~tglTexture() override = default;
};

// A texture whose 64 × 64 image is plasma drifting around a base colour (see scene/plasma.h),
// lit with that colour as ambient, diffuse and specular at shininess 50.
class tglPlasmatic : public tglTexture {
 public:
  // r, g, b, a: the base colour, expected in 0 … 1. Draws from the shared random generator.
  tglPlasmatic(ItemId id, float r, float g, float b, float a);

 protected:
  ~tglPlasmatic() override = default;
};

}  // namespace glintara
