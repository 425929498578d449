// Pictures as files: the export file name rule, the format by extension, and the writer that
// follows links, keeps modes and hard links, and replaces a file only with a complete one.
#include "image/image_file.h"

#include "scene/errors.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace glintara {
namespace {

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

// The extension of the last path component in lower case, without the dot; "" when the
// component has no dot.
std::string LowerExtension(const std::string& path) {
  const std::string name = LastComponent(path);
  const auto dot = name.rfind('.');
  if (dot == std::string::npos) return "";
  std::string extension = name.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

[[noreturn]] void Fail(const std::string& path, const std::string& why) {
  throw Exception("Cannot write the picture to \"" + path + "\": " + why);
}

[[noreturn]] void FailWithErrno(const std::string& path, int error) { Fail(path, std::strerror(error)); }

// The file the path names once its symbolic links are followed (relative links resolve in
// the folder of the link); the path itself when it is no link or does not exist yet.
std::string FollowLinks(const std::string& path) {
  constexpr int kMostLinks = 40;  // the kernel's own limit for a chain of links
  std::string target = path;
  for (int hop = 0; hop < kMostLinks; ++hop) {
    struct stat status {};
    if (lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return target;
    std::string link(static_cast<std::size_t>(std::max<off_t>(status.st_size, 0)) + 256, '\0');
    const ssize_t n = readlink(target.c_str(), link.data(), link.size());
    if (n < 0) FailWithErrno(path, errno);
    link.resize(static_cast<std::size_t>(n));
    target = link.starts_with('/') ? link : FolderOf(target) + "/" + link;
  }
  FailWithErrno(path, ELOOP);
}

bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Creates a new, empty file of a short name beside the target (mode 0666 less the umask, as
// any new file); returns its descriptor (-1 with errno set) and name.
int CreateTemporary(const std::string& folder, std::string& tempName) {
  auto seed = static_cast<unsigned long>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
              (static_cast<unsigned long>(getpid()) << 16);
  for (int attempt = 0; attempt < 100; ++attempt, seed = seed * 6364136223846793005ul + 1442695040888963407ul) {
    char name[32];
    std::snprintf(name, sizeof name, "/.glintara-%06lx", (seed >> 24) & 0xFFFFFF);
    tempName = folder + name;
    const int fd = open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Writes the bytes to a temporary file and renames it over the target. `existing` is the
// target's status when it exists (its owner and mode bits carry over), null otherwise.
void ReplaceWhole(const std::string& path, const std::string& target, const struct stat* existing,
                  const std::vector<std::uint8_t>& bytes) {
  std::string tempName;
  const int fd = CreateTemporary(FolderOf(target), tempName);
  if (fd < 0) FailWithErrno(path, errno);
  bool written = true;
  int error = 0;
  if (existing != nullptr) {
    // Owner first: a change of owner clears the set-user-ID bits that the mode then restores.
    // Only a privileged user may give a file away; anyone else writes a file of their own.
    [[maybe_unused]] const bool ownerKept = fchown(fd, existing->st_uid, existing->st_gid) == 0;
    if (fchmod(fd, existing->st_mode & 07777) != 0) {
      written = false;
      error = errno;
    }
  }
  if (written && !(WriteAll(fd, bytes) && fsync(fd) == 0)) {
    written = false;
    error = errno;
  }
  if (close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (written && rename(tempName.c_str(), target.c_str()) != 0) {
    written = false;
    error = errno;
  }
  if (!written) {
    unlink(tempName.c_str());
    FailWithErrno(path, error);
  }
}

// Overwrites the target's own bytes, so that every hard link to it sees the new picture. The
// whole size is reserved first: a full disk or a size limit fails before any byte changes.
void WriteInPlace(const std::string& path, const std::string& target, const std::vector<std::uint8_t>& bytes) {
  const int fd = open(target.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) FailWithErrno(path, errno);
  const int reserved = posix_fallocate(fd, 0, static_cast<off_t>(bytes.size()));
  if (reserved != 0) {
    close(fd);
    FailWithErrno(path, reserved);
  }
  const bool written = WriteAll(fd, bytes) && ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && fsync(fd) == 0;
  const int error = errno;
  if (close(fd) != 0 || !written) FailWithErrno(path, written ? errno : error);
}

}  // namespace

std::optional<ImageFormat> FormatOfName(const std::string& path) {
  const std::string extension = LowerExtension(path);
  if (extension == "png") return ImageFormat::png;
  if (extension == "bmp") return ImageFormat::bmp;
  if (extension == "jpg" || extension == "jpeg") return ImageFormat::jpeg;
  if (extension == "tif" || extension == "tiff") return ImageFormat::tiff;
  return std::nullopt;
}

std::string ExportFileName(const std::string& chosen, ImageFormat format) {
  if (LastComponent(chosen).find('.') != std::string::npos) return chosen;
  return chosen + "." + FormatExtension(format);
}

void WriteImageFile(const RGBImage& image, const std::string& path) {
  assert(image.width > 0 && image.height > 0);
  assert(image.rgb.size() == static_cast<std::size_t>(image.width) * image.height * image.Channels());
  if (LastComponent(path).empty()) Fail(path, "the name is a folder, not a file");
  const std::optional<ImageFormat> format = FormatOfName(path);
  if (!format) {
    const std::string name = LastComponent(path);
    const std::string kind =
        name.find('.') == std::string::npos ? "the name has no extension" : "\"" + name.substr(name.rfind('.')) + "\" is no format";
    Fail(path, kind + " that can be written; the formats are " + WritableFormatsText());
  }

  const std::string target = FollowLinks(path);
  struct stat existing {};
  const bool exists = stat(target.c_str(), &existing) == 0;
  if (exists) {
    if (S_ISDIR(existing.st_mode)) Fail(path, "the name is a folder, not a file");
    if (!S_ISREG(existing.st_mode)) Fail(path, "it is not a regular file");
    if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
      if (errno != EACCES) FailWithErrno(path, errno);
      char mode[16];
      std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(existing.st_mode & 07777));
      Fail(path, std::string("you may not write this file (mode ") + mode + ")");
    }
  }

  const std::vector<std::uint8_t> bytes = EncodeImage(image, *format);
  if (bytes.empty()) Fail(path, "the picture could not be encoded");
  if (exists && existing.st_nlink > 1)
    WriteInPlace(path, target, bytes);
  else
    ReplaceWhole(path, target, exists ? &existing : nullptr, bytes);
}

}  // namespace glintara
