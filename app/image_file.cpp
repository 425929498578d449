// Pictures as files: the export file name rule and the writer that encodes an RGB image as
// PNG or 24-bit BMP and replaces the target only with a complete file.
#include "app/image_file.h"

#include "scene/errors.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace glintara {
namespace {

// Writes a picture in an order that keeps an existing target intact: the image is encoded in
// memory first, the bytes go to a new temporary file in the target's folder, and only after a
// successful write, sync and close is that file renamed over the target. The helpers report
// failure through return values and errno, which WriteImageFile turns into the exception. The name
// tests look only at the part after the last slash.
std::string LastComponent(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

[[noreturn]] void Fail(const std::string& path, const std::string& why) {
  throw Exception("Cannot write the picture to \"" + path + "\": " + why);
}

}  // namespace

// The pixel copy has no bounds check: image.rgb must hold exactly width × height × 3 bytes,
// because wxImage allocates that much and, with false, leaves it unfilled until the copy.
std::vector<std::uint8_t> EncodeImage(const RGBImage& image, bool png) {
  RegisterImageHandlers();
  wxImage picture(image.width, image.height, false);
  std::copy(image.rgb.begin(), image.rgb.end(), picture.GetData());
  if (!png) picture.SetOption(wxIMAGE_OPTION_BMP_FORMAT, wxBMP_24BPP);
  wxMemoryOutputStream out;
  wxLogNull quiet;  // failures are reported by the caller, not by wx's log window
  if (!picture.SaveFile(out, png ? wxBITMAP_TYPE_PNG : wxBITMAP_TYPE_BMP)) return {};
  std::vector<std::uint8_t> bytes(out.GetSize());
  out.CopyTo(bytes.data(), bytes.size());
  return bytes;
}

namespace {

// Creates a new, empty temporary file beside the target; returns its descriptor and name.
int CreateTemporary(const std::string& path, std::string& tempName) {
  // For "/x/a.bmp" and process 123 the first name tried is "/x/.a.bmp.123.0.tmp". Staying in the
  // target's folder lets the later rename replace the target in one step instead of crossing file
  // systems.
  const std::string stem = FolderOf(path) + "/." + LastComponent(path) + "." +
                           std::to_string(getpid()) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempName = stem + std::to_string(attempt) + ".tmp";
    const int fd = open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Only a name already taken is worth another attempt; other errors return at once, with errno
    // still set for the caller's message.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // write may accept only part of the bytes, so each round continues at done; an interrupted
    // call is simply repeated.
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

void RegisterImageHandlers() {
  // wx's handler list owns the handlers; a running wx application registers BMP itself.
  if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
  if (wxImage::FindHandler(wxBITMAP_TYPE_BMP) == nullptr) wxImage::AddHandler(new wxBMPHandler);
}

std::string ExportFileName(const std::string& chosen) {
  // "a" becomes "a.bmp", while "a.jpg" is kept and IsPNGName later sends it to the BMP encoder.
  if (LastComponent(chosen).find('.') != std::string::npos) return chosen;
  return chosen + ".bmp";
}

bool IsPNGName(const std::string& path) {
  const std::string name = LastComponent(path);
  if (name.size() < 4) return false;
  std::string ending = name.substr(name.size() - 4);
  std::transform(ending.begin(), ending.end(), ending.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ending == ".png";
}

void WriteImageFile(const RGBImage& image, const std::string& path) {
  assert(image.width > 0 && image.height > 0);
  assert(image.rgb.size() == static_cast<std::size_t>(image.width) * image.height * 3);
  if (LastComponent(path).empty()) Fail(path, "the name is a folder, not a file");

  const std::vector<std::uint8_t> bytes = EncodeImage(image, IsPNGName(path));
  if (bytes.empty()) Fail(path, "the picture could not be encoded");

  std::string tempName;
  const int fd = CreateTemporary(path, tempName);
  if (fd < 0) Fail(path, std::strerror(errno));
  bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
  // Saved at once, because close and unlink can change errno before the message is built.
  int error = errno;
  if (close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (written && rename(tempName.c_str(), path.c_str()) != 0) {
    written = false;
    error = errno;
  }
  if (!written) {
    unlink(tempName.c_str());
    Fail(path, std::strerror(error));
  }
}

}  // namespace glintara
