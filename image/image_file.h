// Pictures as files: the file name rule of the export, the format a name asks for, and the
// writer that puts an image in a file without ever leaving a half-written one.
#pragma once

#include "image/image_encoding.h"

#include <optional>
#include <string>

namespace glintara {

// The extension of the path's last component in lower case, without the dot: "png" for
// "a.b/Picture.PNG"; "" when that component has no dot.
std::string LowerExtension(const std::string& path);

// The format a file name asks for by its extension, in any letter case: .png, .bmp, .jpg or
// .jpeg, .tif or .tiff. None for any other extension and for a name without one.
std::optional<ImageFormat> FormatOfName(const std::string& path);

// The name the picture is written to: the chosen name as it is when its last path component
// has a dot (the typed extension decides, a dot in a folder name does not count), otherwise
// with the extension of `format` added (the filter chosen in the save dialog).
std::string ExportFileName(const std::string& chosen, ImageFormat format);

// Writes the image to path in the format its extension names (FormatOfName), through the
// safe file writer (WriteFileSafely of image/safe_file.h: links followed, an existing file
// replaced only by a complete one, its mode, owner and hard links kept).
// Throws glintara::Exception naming the path and the reason when nothing was written: a name
// without a writable extension (the message lists the formats that can be written), an
// existing file the user may not write, a folder that does not exist or is read-only, a full
// disk.
void WriteImageFile(const RGBImage& image, const std::string& path);

}  // namespace glintara
