// Pictures as files: the export file name rule, the format by extension, and the picture
// written through the safe file writer.
#include "image/image_file.h"

#include "image/safe_file.h"

#include <algorithm>
#include <cassert>
#include <cctype>

namespace glintara {
namespace {

// A path that ends in a slash gives "", which WriteImageFile takes as the sign of a folder.
std::string LastComponent(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

[[noreturn]] void Fail(const std::string& path, const std::string& why) { FailToWrite(path, "the picture", why); }

}  // namespace

std::string LowerExtension(const std::string& path) {
  const std::string name = LastComponent(path);
  // The last dot decides, so "a.b.PNG" gives "png"; "a." gives "", the same as no dot at all.
  const auto dot = name.rfind('.');
  if (dot == std::string::npos) return "";
  std::string extension = name.substr(dot + 1);
  // The unsigned char parameter matters: std::tolower is undefined for negative values other than
  // EOF, which bytes of a UTF-8 name can be.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

std::optional<ImageFormat> FormatOfName(const std::string& path) {
  const std::string extension = LowerExtension(path);
  if (extension == "png") return ImageFormat::png;
  if (extension == "bmp") return ImageFormat::bmp;
  if (extension == "jpg" || extension == "jpeg") return ImageFormat::jpeg;
  if (extension == "tif" || extension == "tiff") return ImageFormat::tiff;
  return std::nullopt;
}

std::string ExportFileName(const std::string& chosen, ImageFormat format) {
  // Any dot counts, known extension or not: "view.v2" stays as it is and WriteImageFile then
  // refuses it, while "a.b/view" becomes "a.b/view.png" for PNG.
  if (LastComponent(chosen).find('.') != std::string::npos) return chosen;
  return chosen + "." + FormatExtension(format);
}

void WriteImageFile(const RGBImage& image, const std::string& path) {
  assert(image.width > 0 && image.height > 0);
  // The cast comes first so that the whole product is computed in size_t; a 2 × 2 RGBA image needs
  // 16 bytes.
  assert(image.rgb.size() == static_cast<std::size_t>(image.width) * image.height * image.Channels());
  // Tested before the format, or "shots/" would be reported as a name without an extension.
  if (LastComponent(path).empty()) Fail(path, "the name is a folder, not a file");
  const std::optional<ImageFormat> format = FormatOfName(path);
  if (!format) {
    const std::string name = LastComponent(path);
    // Either text runs on into the message below: "a.xyz" gives "".xyz" is no format that can be
    // written".
    const std::string kind =
        name.find('.') == std::string::npos ? "the name has no extension" : "\"" + name.substr(name.rfind('.')) + "\" is no format";
    Fail(path, kind + " that can be written; the formats are " + WritableFormatsText());
  }

  WriteFileSafely(
      path,
      [&](int fd, const std::string&) {
        const bool encoded = EncodeImage(image, *format, [fd](const std::uint8_t* data, std::size_t size) {
          WriteBytes(fd, data, size);
        });
        // Throwing is what stops WriteFileSafely from putting the partial temporary file in the
        // target's place; a plain return would count as complete content.
        if (!encoded) Fail(path, "the picture could not be encoded");
      },
      "the picture");
}

}  // namespace glintara
