// Numbered PNG frames: each frame written at once into a temporary folder beside the pattern's
// folder, all moved to their numbered names at the end through the safe writer.
#include "image/animation_encoders.h"
#include "image/safe_file.h"

#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace glintara::animation {
namespace {

class TPNGFramesEncoder final : public TFrameEncoder {
 public:
  explicit TPNGFramesEncoder(const std::string& pattern) : pattern_(pattern) {}
  ~TPNGFramesEncoder() override {
    if (folder_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  TPNGFramesEncoder(const TPNGFramesEncoder&) = delete;
  TPNGFramesEncoder& operator=(const TPNGFramesEncoder&) = delete;

  // Makes the temporary folder beside where the frames go (so moving them is cheap).
  void Open() {
    FrameFileName(pattern_, 0);  // refuses a pattern without exactly one number field
    const std::filesystem::path first(FrameFileName(pattern_, 0));
    const std::string parent = first.has_parent_path() ? first.parent_path().string() : ".";
    std::string name = parent + "/.glintara-frames-XXXXXX";
    if (mkdtemp(name.data()) == nullptr)
      throw TEncoderError("no folder for the frames could be made in \"" + parent + "\": " + std::strerror(errno));
    folder_ = name;
  }

  void Add(const RGBImage& frame) override {
    const std::string name = TemporaryName(frames_);
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    int error = fd < 0 ? errno : 0;
    if (fd >= 0) {
      try {
        EncodeImage(frame, ImageFormat::png, [fd](const std::uint8_t* data, std::size_t size) { WriteBytes(fd, data, size); });
      } catch (const std::system_error& e) {
        error = e.code().value();
      }
      if (close(fd) != 0 && error == 0) error = errno;
    }
    if (error != 0)
      throw TEncoderError("frame " + std::to_string(frames_) + " could not be written: " + std::strerror(error));
    ++frames_;
  }

  void End() override {
    for (int k = 0; k < frames_; ++k) {
      const std::string from = TemporaryName(k);
      WriteFileSafely(
          FrameFileName(pattern_, k),
          [&](int fd, const std::string&) {
            const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
            if (in < 0) throw std::system_error(errno, std::generic_category());
            struct stat status {};
            fstat(in, &status);
            for (off_t done = 0; done < status.st_size;) {
              const ssize_t n = sendfile(fd, in, nullptr, static_cast<std::size_t>(status.st_size - done));
              if (n < 0 && errno == EINTR) continue;
              if (n <= 0) {
                const int error = n < 0 ? errno : EIO;
                close(in);
                throw std::system_error(error, std::generic_category());
              }
              done += n;
            }
            close(in);
          },
          "the frame");
      unlink(from.c_str());
    }
  }

 private:
  std::string TemporaryName(int k) const { return folder_ + "/" + std::to_string(k) + ".png"; }

  std::string pattern_;
  std::string folder_;  // the temporary folder, removed with what is left in it
  int frames_ = 0;
};

}  // namespace

std::unique_ptr<TFrameEncoder> MakePNGFramesEncoder(const std::string& pattern, const TShape&) {
  auto encoder = std::make_unique<TPNGFramesEncoder>(pattern);
  encoder->Open();
  return encoder;
}

}  // namespace glintara::animation
