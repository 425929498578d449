// The TIFF writer (libtiff): one image of 8-bit RGB, or RGBA with the alpha marked as
// straight (unassociated), LZW-compressed with horizontal prediction, built in memory.
#include "image/encoders.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>

namespace glintara::encoders {
namespace {

// The file libtiff writes into: bytes and a position, grown on demand.
struct MemoryFile {
  std::vector<std::uint8_t> bytes;
  std::size_t position = 0;
};

MemoryFile& FileOf(thandle_t handle) { return *static_cast<MemoryFile*>(handle); }

tmsize_t ReadNothing(thandle_t, void*, tmsize_t) { return 0; }

tmsize_t WriteBytes(thandle_t handle, void* data, tmsize_t size) {
  MemoryFile& file = FileOf(handle);
  const auto n = static_cast<std::size_t>(size);
  // Grows only when the write passes the end, so overwriting earlier bytes leaves the rest alone:
  // with 100 bytes and position 90, writing 20 makes 110.
  if (file.bytes.size() < file.position + n) file.bytes.resize(file.position + n);
  std::memcpy(file.bytes.data() + file.position, data, n);
  file.position += n;
  return size;
}

toff_t Seek(thandle_t handle, toff_t offset, int whence) {
  MemoryFile& file = FileOf(handle);
  // SEEK_SET falls through to base 0. toff_t is unsigned, so a negative offset arrives wrapped and
  // the addition wraps it back.
  const std::size_t base = whence == SEEK_CUR ? file.position : whence == SEEK_END ? file.bytes.size() : 0;
  file.position = base + static_cast<std::size_t>(offset);
  return static_cast<toff_t>(file.position);
}

int CloseNothing(thandle_t) { return 0; }
toff_t SizeOf(thandle_t handle) { return static_cast<toff_t>(FileOf(handle).bytes.size()); }
int MapNothing(thandle_t, void**, toff_t*) { return 0; }
void UnmapNothing(thandle_t, void*, toff_t) {}

int QuietHandler(TIFF*, void*, const char*, const char*, va_list) { return 1; }  // handled: say nothing

}  // namespace

std::vector<std::uint8_t> EncodeTIFF(const RGBImage& image) {
  // Must outlive tiff, which keeps its address and writes through it until TIFFClose.
  MemoryFile file;
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  TIFFOpenOptionsSetErrorHandlerExtR(options, QuietHandler, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options, QuietHandler, nullptr);
  TIFF* tiff = TIFFClientOpenExt("picture", "w", &file, ReadNothing, WriteBytes, Seek, CloseNothing, SizeOf,
                                 MapNothing, UnmapNothing, options);
  TIFFOpenOptionsFree(options);
  if (tiff == nullptr) return {};

  const int channels = image.Channels();
  // TIFFSetField is variadic, so the casts give each value the width its tag is read with. The
  // compression comes before the predictor because the predictor tag exists only once the LZW
  // codec is set.
  bool ok = TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(image.width)) &&
            TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(image.height)) &&
            TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, static_cast<std::uint16_t>(channels)) &&
            TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, static_cast<std::uint16_t>(8)) &&
            TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) &&
            TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
            TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) &&
            TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW) &&
            TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
  if (ok && image.alpha) {
    const std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
    ok = TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, static_cast<std::uint16_t>(1), extra);
  }
  // The default strip height is worked out from the scanline size, so width, channels and bit
  // depth must be set by now.
  if (ok) ok = TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
  // TIFFWriteScanline may change the row it is given (the predictor works in place).
  const std::size_t rowBytes = static_cast<std::size_t>(image.width) * channels;
  std::vector<std::uint8_t> row(rowBytes);
  for (int y = 0; ok && y < image.height; ++y) {
    // Rows lie back to back without padding: at 640 pixels and 4 channels, row 2 starts at byte
    // 5120.
    std::copy_n(image.rgb.data() + y * rowBytes, rowBytes, row.data());
    ok = TIFFWriteScanline(tiff, row.data(), static_cast<std::uint32_t>(y), 0) == 1;
  }
  if (ok) ok = TIFFWriteDirectory(tiff) == 1;
  // Runs after a failure too, to release the handle; it may still write to file, so the bytes are
  // taken only afterwards.
  TIFFClose(tiff);
  if (!ok) return {};
  // A member of a local is not moved implicitly; without std::move the whole picture would be
  // copied.
  return std::move(file.bytes);
}

}  // namespace glintara::encoders
