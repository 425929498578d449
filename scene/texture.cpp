// Textured subtrees: the owned image, its mipmap chain, its upload into the context's default
// 2D texture, the texture environment, and the plasma texture.
#include "scene/texture.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "scene/plasma.h"

namespace glintara {

// Holds the two texture switches and turns an RGBA buffer into the image that textured children
// are drawn with. Construction copies the texels, builds the smaller levels when mipmaps are on,
// and uploads unless that is left to drawing. BeginDraw then opens the transform, uploads if
// asked, enables texturing and draws the children. The switches are read at construction, at
// upload and in InitTextureEnv, so they must hold their values before any of these run. All GL
// calls act on whichever context is current.
bool textureMipmaps = false;
bool textureUploadEachDraw = false;

namespace {

// log2 of a side, rounded to the nearest integer with ties to even; −1 for a side below 1.
int RoundedLog2(std::int32_t side) {
  // Keeps log2 away from 0 and negatives; −1 also makes BuildMipmaps stop. A side of 48 gives
  // 5.58, so 6.
  if (side < 1) return -1;
  return static_cast<int>(std::nearbyint(std::log2(static_cast<double>(side))));
}

// Brackets the pixel-store state: packing and unpacking at their defaults (alignment 4, no row
// length, no skips, no byte swapping), so an image is read and written as tightly packed rows.
class DefaultPixelStore {
 public:
  DefaultPixelStore() {
    // The push must come before the changes below, so that the destructor's pop brings the
    // caller's settings back.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    for (GLenum pname : {GL_UNPACK_SWAP_BYTES, GL_UNPACK_LSB_FIRST, GL_UNPACK_ROW_LENGTH,
                         GL_UNPACK_SKIP_ROWS, GL_UNPACK_SKIP_PIXELS, GL_PACK_SWAP_BYTES,
                         GL_PACK_LSB_FIRST, GL_PACK_ROW_LENGTH, GL_PACK_SKIP_ROWS,
                         GL_PACK_SKIP_PIXELS})
      glPixelStorei(pname, 0);
    // An RGBA row is a multiple of 4 bytes, so alignment 4 adds no padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
  }
  ~DefaultPixelStore() { glPopClientAttrib(); }
  // A copy would pop the attribute stack a second time.
  DefaultPixelStore(const DefaultPixelStore&) = delete;
  DefaultPixelStore& operator=(const DefaultPixelStore&) = delete;
};

}  // namespace

void InitTextureEnv() {
  glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
  glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
  glEnable(GL_TEXTURE_GEN_S);
  glEnable(GL_TEXTURE_GEN_T);
  // These parameters belong to the bound texture, not to an image, so they outlast later uploads
  // to it.
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, textureMipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
}

tglTexture::tglTexture(ItemId id, std::int32_t width, std::int32_t height, const std::uint8_t* pixels)
    : tglenhcol(id, 0, 0, 0), width(width), height(height) {
  assert(width > 0 && height > 0 && pixels != nullptr);
  // Where asserts are compiled out, a negative side counts as 0 here instead of wrapping to a huge
  // size.
  const std::size_t bytes = static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0) * 4;
  this->pixels.assign(pixels, pixels + bytes);
  // The levels must exist before UploadImage sends them. Both calls are virtual, but inside this
  // constructor they run tglTexture's own versions, even for a derived class.
  if (textureMipmaps) BuildMipmaps();
  if (!textureUploadEachDraw) UploadImage();
}

void tglTexture::BeginDraw() {
  OpenTransform();
  // Sending the image here puts it back if another texture was uploaded since.
  if (textureUploadEachDraw) UploadImage();
  glEnable(GL_TEXTURE_2D);
  if (hasColor && !materialAfter) SendPartColors(true);
  DrawItems();
}

void tglTexture::ResetMaterial() {
  glFlush();
  glDisable(GL_TEXTURE_2D);
}

void tglTexture::BuildMipmaps() {
  mipPixels.clear();
  mipSizes.clear();
  const int levels = RoundedLog2(std::min(width, height));
  const int logWidth = RoundedLog2(width);
  const int logHeight = RoundedLog2(height);
  // A smaller side that rounds to 1 leaves the chain empty, both vectors having been cleared
  // above.
  if (levels < 1) return;
  DefaultPixelStore store;
  mipPixels.resize(levels);
  mipSizes.resize(levels);
  for (int i = 0; i < levels; ++i) {
    // The shift never goes negative: levels equals the smaller logarithm, so the last level has
    // shift 0, a side of 1, on the smaller side.
    const Size size{1 << (logWidth - 1 - i), 1 << (logHeight - 1 - i)};
    mipSizes[i] = size;
    mipPixels[i].resize(static_cast<std::size_t>(size.width) * size.height * 4);
    gluScaleImage(GL_RGBA, width, height, GL_UNSIGNED_BYTE, pixels.data(), size.width, size.height,
                  GL_UNSIGNED_BYTE, mipPixels[i].data());
  }
}

void tglTexture::UploadImage() {
  DefaultPixelStore store;
  glTexImage2D(GL_TEXTURE_2D, 0, 4, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  if (!textureMipmaps) return;
  // Index 0 goes to level 1, because level 0 is the full image.
  for (std::size_t i = 0; i < mipPixels.size(); ++i)
    glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i + 1), 4, mipSizes[i].width, mipSizes[i].height, 0,
                 GL_RGBA, GL_UNSIGNED_BYTE, mipPixels[i].data());
}

tglPlasmatic::tglPlasmatic(ItemId id, float r, float g, float b, float a)
    : tglTexture(id, kPlasmaSide, kPlasmaSide, GeneratePlasma(r, g, b, a).data()) {
  SetMaterialColor(MaterialPart::ambient, r, g, b, a);
  SetMaterialColor(MaterialPart::diffuse, r, g, b, a);
  SetMaterialColor(MaterialPart::specular, r, g, b, a);
  shininess = 50.0f;
}

}  // namespace glintara
