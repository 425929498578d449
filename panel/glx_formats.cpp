// The GLX side of pixel formats: enumeration and description of framebuffer configurations,
// and palette colormaps.
#include "panel/glx_formats.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>

namespace glintara {

namespace {

// countr_zero of 0 would give the width of the type, so an empty mask is answered with 0. A mask
// of 0xFF0000 gives 16.
int LowestBit(unsigned long mask) { return mask == 0 ? 0 : std::countr_zero(mask); }

GLXFBConfig ConfigById(Display* display, int configId) {
  const int attribs[] = {GLX_FBCONFIG_ID, configId, None};
  int count = 0;
  GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), attribs, &count);
  GLXFBConfig config = (configs != nullptr && count > 0) ? configs[0] : nullptr;
  // Frees only the array; the configuration handle taken from it belongs to the display and stays
  // valid.
  if (configs != nullptr) XFree(configs);
  return config;
}

std::optional<TFormatDescription> Describe(Display* display, GLXFBConfig config) {
  auto get = [&](int attribute, int& value) {
    return glXGetFBConfigAttrib(display, config, attribute, &value) == Success;
  };
  int id = 0, drawable = 0, render = 0, doubleBuffer = 0, stereo = 0, renderable = 0;
  TFormatDescription f;
  // One failed query rejects the whole configuration, so a returned description has no half-read
  // fields.
  if (!get(GLX_FBCONFIG_ID, id) || !get(GLX_DRAWABLE_TYPE, drawable) ||
      !get(GLX_RENDER_TYPE, render) || !get(GLX_DOUBLEBUFFER, doubleBuffer) ||
      !get(GLX_STEREO, stereo) || !get(GLX_X_RENDERABLE, renderable) ||
      !get(GLX_BUFFER_SIZE, f.cColorBits) || !get(GLX_RED_SIZE, f.cRedBits) ||
      !get(GLX_GREEN_SIZE, f.cGreenBits) || !get(GLX_BLUE_SIZE, f.cBlueBits) ||
      !get(GLX_ALPHA_SIZE, f.cAlphaBits) || !get(GLX_ACCUM_RED_SIZE, f.cAccumRedBits) ||
      !get(GLX_DEPTH_SIZE, f.cDepthBits) || !get(GLX_STENCIL_SIZE, f.cStencilBits) ||
      !get(GLX_LEVEL, f.layer))
    return std::nullopt;
  // Multisampling is optional in GLX, so a failed query counts as no sample buffers instead of
  // rejecting the format.
  if (!get(GLX_SAMPLE_BUFFERS, f.sampleBuffers)) f.sampleBuffers = 0;
  f.id = id;
  // A configuration that can render both RGBA and colour index counts as RGBA.
  f.iPixelType = (render & GLX_RGBA_BIT) != 0 ? 0 : 1;
  f.dwFlags = PFD_SUPPORT_OPENGL;
  if (doubleBuffer) f.dwFlags |= PFD_DOUBLEBUFFER;
  if (stereo) f.dwFlags |= PFD_STEREO;
  // Without a visual the configuration gets no PFD_DRAW_TO_WINDOW, and AvailableFormats then
  // leaves it out.
  XVisualInfo* visual = renderable ? glXGetVisualFromFBConfig(display, config) : nullptr;
  if (visual != nullptr) {
    if ((drawable & GLX_WINDOW_BIT) != 0) f.dwFlags |= PFD_DRAW_TO_WINDOW;
    // These two classes have colormaps whose cells can be written; InstallPalette tests for the
    // same pair.
    if (visual->c_class == PseudoColor || visual->c_class == GrayScale) f.dwFlags |= PFD_NEED_PALETTE;
    f.cRedShift = LowestBit(visual->red_mask);
    f.cGreenShift = LowestBit(visual->green_mask);
    f.cBlueShift = LowestBit(visual->blue_mask);
    XFree(visual);
  }
  return f;
}

}  // namespace

std::vector<TFormatDescription> AvailableFormats(_XDisplay* display) {
  std::vector<TFormatDescription> formats;
  int count = 0;
  GLXFBConfig* configs = glXGetFBConfigs(display, DefaultScreen(display), &count);
  for (int i = 0; i < count; ++i) {
    auto f = Describe(display, configs[i]);
    if (f && (f->dwFlags & PFD_DRAW_TO_WINDOW) != 0) formats.push_back(*f);
  }
  if (configs != nullptr) XFree(configs);
  return formats;
}

std::optional<TFormatDescription> DescribeFormat(_XDisplay* display, int configId) {
  GLXFBConfig config = ConfigById(display, configId);
  if (config == nullptr) return std::nullopt;
  return Describe(display, config);
}

// The window must have been created with this configuration's visual, since X rejects a colormap
// of another visual.
unsigned long InstallPalette(_XDisplay* display, unsigned long window, int configId,
                             const std::vector<TPaletteEntry>& entries) {
  GLXFBConfig config = ConfigById(display, configId);
  if (config == nullptr || entries.empty()) return 0;
  XVisualInfo* visual = glXGetVisualFromFBConfig(display, config);
  if (visual == nullptr) return 0;
  Colormap colormap = 0;
  if (visual->c_class == PseudoColor || visual->c_class == GrayScale) {
    // AllocAll makes every cell writable by this client, which XStoreColors needs; X permits it
    // only for visual classes with writable colormaps, hence the test above.
    colormap = XCreateColormap(display, window, visual->visual, AllocAll);
    // Entries beyond the colormap are dropped: 4096 entries on a 256-cell visual store 256.
    const int count = std::min<int>(static_cast<int>(entries.size()), visual->colormap_size);
    std::vector<XColor> colors(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      colors[i].pixel = static_cast<unsigned long>(i);
      // Multiplying by 257 spreads 8 bits over X's 16 exactly: 255 becomes 65535 and 128 becomes
      // 32896.
      colors[i].red = static_cast<unsigned short>(entries[i].red * 257);
      colors[i].green = static_cast<unsigned short>(entries[i].green * 257);
      colors[i].blue = static_cast<unsigned short>(entries[i].blue * 257);
      colors[i].flags = DoRed | DoGreen | DoBlue;
    }
    XStoreColors(display, colormap, colors.data(), count);
    XSetWindowColormap(display, window, colormap);
  }
  XFree(visual);
  return colormap;
}

void FreePalette(_XDisplay* display, unsigned long colormap) {
  // 0 means no colormap, so callers such as the TGLPanel destructor need not check.
  if (colormap != 0) XFreeColormap(display, colormap);
}

}  // namespace glintara
