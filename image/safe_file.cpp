// The safe file writer: follows links, fills a temporary file beside the target and renames it
// over the target (or copies it into a hard-linked one), keeping modes and owner.
#include "image/safe_file.h"

#include "scene/errors.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <system_error>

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

// The file the path names once its symbolic links are followed (relative links resolve in
// the folder of the link); the path itself when it is no link or does not exist yet.
std::string FollowLinks(const std::string& path, const std::string& what) {
  constexpr int kMostLinks = 40;  // the kernel's own limit for a chain of links
  std::string target = path;
  for (int hop = 0; hop < kMostLinks; ++hop) {
    struct stat status {};
    if (lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return target;
    std::string link(static_cast<std::size_t>(std::max<off_t>(status.st_size, 0)) + 256, '\0');
    const ssize_t n = readlink(target.c_str(), link.data(), link.size());
    if (n < 0) FailToWrite(path, what, std::strerror(errno));
    link.resize(static_cast<std::size_t>(n));
    target = link.starts_with('/') ? link : FolderOf(target) + "/" + link;
  }
  FailToWrite(path, what, std::strerror(ELOOP));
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
    const int fd = open(tempName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

void ThrowErrno() { throw std::system_error(errno, std::generic_category()); }

// Copies the complete temporary file into the target's own bytes, so that every hard link to
// it sees the new content. The whole size is reserved first: a full disk or a size limit fails
// before any byte of the target changes.
void CopyInPlace(int from, const std::string& target) {
  const off_t size = lseek(from, 0, SEEK_END);
  if (size < 0) ThrowErrno();
  const int fd = open(target.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) ThrowErrno();
  const int reserved = size > 0 ? posix_fallocate(fd, 0, size) : 0;
  if (reserved != 0) {
    close(fd);
    throw std::system_error(reserved, std::generic_category());
  }
  bool copied = true;
  int error = 0;
  for (off_t done = 0; done < size && copied;) {
    off_t in = done, out = done;
    const ssize_t n = copy_file_range(from, &in, fd, &out, static_cast<std::size_t>(size - done), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      copied = false;
      error = n < 0 ? errno : EIO;
    } else {
      done += n;
    }
  }
  if (copied && !(ftruncate(fd, size) == 0 && fsync(fd) == 0)) {
    copied = false;
    error = errno;
  }
  if (close(fd) != 0 && copied) {
    copied = false;
    error = errno;
  }
  if (!copied) throw std::system_error(error, std::generic_category());
}

}  // namespace

void FailToWrite(const std::string& path, const std::string& what, const std::string& why) {
  throw Exception("Cannot write " + what + " to \"" + path + "\": " + why);
}

void WriteBytes(int fd, const std::uint8_t* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ThrowErrno();
    if (n == 0) throw std::system_error(EIO, std::generic_category());
    done += static_cast<std::size_t>(n);
  }
}

void WriteFileSafely(const std::string& path, const FileFiller& fill, const std::string& what) {
  if (LastComponent(path).empty()) FailToWrite(path, what, "the name is a folder, not a file");
  const std::string target = FollowLinks(path, what);
  struct stat existing {};
  const bool exists = stat(target.c_str(), &existing) == 0;
  if (exists) {
    if (S_ISDIR(existing.st_mode)) FailToWrite(path, what, "the name is a folder, not a file");
    if (!S_ISREG(existing.st_mode)) FailToWrite(path, what, "it is not a regular file");
    if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
      if (errno != EACCES) FailToWrite(path, what, std::strerror(errno));
      char mode[16];
      std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(existing.st_mode & 07777));
      FailToWrite(path, what, std::string("you may not write this file (mode ") + mode + ")");
    }
  }
  const bool inPlace = exists && existing.st_nlink > 1;

  std::string tempName;
  const int fd = CreateTemporary(FolderOf(target), tempName);
  if (fd < 0) FailToWrite(path, what, std::strerror(errno));
  int error = 0;
  try {
    fill(fd, tempName);
    if (exists && !inPlace) {
      // After the content: a write by an unprivileged user clears the set-user-ID and
      // set-group-ID bits. Owner first: a change of owner clears them too, and the mode then
      // restores them. Only a privileged user may give a file away; anyone else keeps theirs.
      [[maybe_unused]] const bool ownerKept = fchown(fd, existing.st_uid, existing.st_gid) == 0;
      if (fchmod(fd, existing.st_mode & 07777) != 0) ThrowErrno();
    }
    if (inPlace) {
      CopyInPlace(fd, target);
    } else if (fsync(fd) != 0) {
      ThrowErrno();
    }
  } catch (const std::system_error& e) {
    error = e.code().value();
  } catch (...) {
    close(fd);
    unlink(tempName.c_str());
    throw;
  }
  if (close(fd) != 0 && error == 0 && !inPlace) error = errno;
  if (error == 0 && !inPlace && rename(tempName.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0 || inPlace) unlink(tempName.c_str());
  if (error != 0) FailToWrite(path, what, std::strerror(error));
}

void WriteFileSafely(const std::vector<std::uint8_t>& bytes, const std::string& path, const std::string& what) {
  WriteFileSafely(
      path, [&](int fd, const std::string&) { WriteBytes(fd, bytes.data(), bytes.size()); }, what);
}

}  // namespace glintara
