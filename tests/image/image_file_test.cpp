// The picture library on real files: the export file name rule, every format read back by an
// independent decoder, and the writer's care for links, modes and files it may not write.
#include "image/image_file.h"

#include "export_support.h"
#include "scene/errors.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

namespace glintara::test {
namespace {

namespace fs = std::filesystem;

// A 5 × 3 picture whose every pixel differs, with odd values and full intensity in it; with
// alpha, each pixel's coverage differs too (0 and 255 among them).
RGBImage Sample(bool alpha = false) {
  RGBImage image{5, 3, {}, alpha};
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      image.rgb.push_back(static_cast<std::uint8_t>(255 - 50 * x));
      image.rgb.push_back(static_cast<std::uint8_t>(1 + 60 * y));
      image.rgb.push_back(static_cast<std::uint8_t>(x == 0 && y == 0 ? 255 : 127));
      if (alpha) image.rgb.push_back(static_cast<std::uint8_t>(x == 0 ? 0 : x == 4 ? 255 : 40 * x + 10 * y));
    }
  }
  return image;
}

// The message of the Exception that `write` throws, "" when it throws none.
template <typename Write>
std::string ErrorOf(Write write) {
  try {
    write();
  } catch (const Exception& e) {
    return e.what();
  }
  return "";
}

TEST(ExportFileNameTest, TypedExtensionDecidesOtherwiseTheFiltersIsAdded) {
  const struct {
    const char* expected;
    const char* chosen;
    ImageFormat filter;
  } rows[] = {
      {"picture.bmp", "picture", ImageFormat::bmp},
      {"picture.png", "picture", ImageFormat::png},
      {"picture.jpg", "picture", ImageFormat::jpeg},
      {"picture.tif", "picture", ImageFormat::tiff},
      {"/tmp/shots/picture.png", "/tmp/shots/picture", ImageFormat::png},
      {"/tmp/my.shots/picture.bmp", "/tmp/my.shots/picture", ImageFormat::bmp},
      {"picture.png", "picture.png", ImageFormat::bmp},
      {"/tmp/out3.BMP", "/tmp/out3.BMP", ImageFormat::png},
      {"/tmp/picture.", "/tmp/picture.", ImageFormat::png},
  };
  for (const auto& row : rows) EXPECT_EQ(row.expected, ExportFileName(row.chosen, row.filter)) << row.chosen;
}

TEST(WriteImageFileTest, FormatFollowsTheExtensionAndLosslessPixelsSurviveExactly) {
  const struct {
    const char* format;
    const char* name;
  } rows[] = {
      {"PNG", "picture.png"}, {"PNG", "PICTURE.Png"}, {"BMP", "picture.bmp"},
      {"BMP", "SHOT.BMP"},    {"TIFF", "picture.tif"}, {"TIFF", "picture.TIFF"},
  };
  TempFolder folder;
  const RGBImage image = Sample();
  for (const auto& row : rows) {
    const std::string path = folder.Path(row.name);
    WriteImageFile(image, path);
    const Decoded d = DecodeImage(path, {{0, 0}, {4, 0}, {1, 2}});
    EXPECT_EQ(row.format, d.format) << row.name;
    EXPECT_EQ(5, d.width) << row.name;
    EXPECT_EQ(3, d.height) << row.name;
    EXPECT_EQ("RGB", d.mode) << row.name;
    EXPECT_EQ((std::vector<RGB>{{255, 1, 255}, {55, 1, 127}, {205, 121, 127}}), d.spots) << row.name;
  }
  EXPECT_EQ((std::vector<std::string>{"PICTURE.Png", "SHOT.BMP", "picture.TIFF", "picture.bmp", "picture.png",
                                      "picture.tif"}),
            folder.Entries());
}

// JPEG is lossy: a smooth picture comes back within a few steps of each colour.
TEST(WriteImageFileTest, JpegNamesWriteJpeg) {
  TempFolder folder;
  RGBImage smooth{32, 16, {}};
  for (int i = 0; i < 32 * 16; ++i) smooth.rgb.insert(smooth.rgb.end(), {51, 101, 230});
  for (const char* name : {"picture.jpg", "picture.JPEG"}) {
    WriteImageFile(smooth, folder.Path(name));
    const Decoded d = DecodeImage(folder.Path(name), {{0, 0}, {31, 15}});
    EXPECT_EQ("JPEG", d.format) << name;
    EXPECT_EQ(32, d.width) << name;
    EXPECT_EQ(16, d.height) << name;
    for (const RGB& spot : d.spots)
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(smooth.rgb[c], spot[c], 3) << name;
  }
}

// PNG and TIFF keep the coverage of every pixel, straight; BMP and JPEG have no alpha channel
// and keep the colours.
TEST(WriteImageFileTest, AlphaSurvivesWhereTheFormatHasIt) {
  const struct {
    const char* mode;
    const char* name;
  } rows[] = {{"RGBA", "alpha.png"}, {"RGBA", "alpha.tif"}, {"RGB", "alpha.bmp"}};
  TempFolder folder;
  const RGBImage image = Sample(true);
  for (const auto& row : rows) {
    const std::string path = folder.Path(row.name);
    WriteImageFile(image, path);
    const Decoded d = DecodeImage(path, {{0, 0}, {4, 0}, {1, 2}});
    EXPECT_EQ(row.mode, d.mode) << row.name;
    EXPECT_EQ((std::vector<RGB>{{255, 1, 255}, {55, 1, 127}, {205, 121, 127}}), d.spots) << row.name;
    const std::vector<int> opaque{255, 255, 255};
    EXPECT_EQ((std::string(row.mode) == "RGBA" ? std::vector<int>{0, 255, 60} : opaque),
              DecodeAlpha(path, {{0, 0}, {4, 0}, {1, 2}}))
        << row.name;
  }
  WriteImageFile(image, folder.Path("alpha.jpg"));
  EXPECT_EQ("RGB", DecodeImage(folder.Path("alpha.jpg"), {}).mode);
}

// A name whose extension no writer has is refused before anything is written: the message
// names the formats that can be written, and a file of that name stays as it was.
TEST(WriteImageFileTest, ExtensionWithoutAWriterIsRefusedAndNothingIsWritten) {
  TempFolder folder;
  std::ofstream(folder.Path("old.gif")) << "a gif of yesterday";
  for (const char* name : {"old.gif", "picture.jpg2", "picture.", "picture"}) {
    const std::string path = folder.Path(name);
    const std::string message = ErrorOf([&] { WriteImageFile(Sample(), path); });
    EXPECT_NE(std::string::npos, message.find(path)) << message;
    for (const char* format : {"PNG", "BMP", "JPEG", "TIFF"})
      EXPECT_NE(std::string::npos, message.find(format)) << message;
  }
  EXPECT_EQ("a gif of yesterday", ReadFileText(folder.Path("old.gif")));
  EXPECT_EQ((std::vector<std::string>{"old.gif"}), folder.Entries());
}

TEST(WriteImageFileTest, ExistingFileIsReplacedWhole) {
  TempFolder folder;
  const std::string path = folder.Path("picture.png");
  std::ofstream(path) << "an older file, much shorter than the picture";
  WriteImageFile(Sample(), path);
  EXPECT_EQ("PNG", DecodeImage(path, {}).format);
  EXPECT_EQ((std::vector<std::string>{"picture.png"}), folder.Entries());
}

// Saves `image` to `path` while the file system refuses to let any file grow past 4 KiB;
// returns the error's message.
std::string WriteBeyondASizeLimit(const RGBImage& image, const std::string& path) {
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &small);
  const std::string message = ErrorOf([&] { WriteImageFile(image, path); });
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);
  return message;
}

// The file system refuses the write part-way: the existing file keeps its old bytes (through
// each of its hard links too) and no temporary file is left behind.
TEST(WriteImageFileTest, FailedWriteLeavesTheExistingFileUntouched) {
  const RGBImage big{200, 200, std::vector<std::uint8_t>(200 * 200 * 3, 9)};
  const std::string old = "the picture saved yesterday";
  for (const bool linked : {false, true}) {
    TempFolder folder;
    const std::string path = folder.Path("picture.bmp");
    std::ofstream(path) << old;
    if (linked) fs::create_hard_link(path, folder.Path("link.bmp"));
    const std::string message = WriteBeyondASizeLimit(big, path);
    EXPECT_NE(std::string::npos, message.find(path)) << message;
    EXPECT_EQ(old, ReadFileText(path));
    EXPECT_EQ(linked ? old : "", ReadFileText(folder.Path("link.bmp")));
    EXPECT_EQ(linked ? 2u : 1u, folder.Entries().size());
  }
}

TEST(WriteImageFileTest, UnwritableTargetRaisesAnErrorNamingThePath) {
  TempFolder folder;
  fs::create_directory(folder.Path("a folder.png"));
  fs::create_symlink("/proc/glintara-picture.png", folder.Path("into proc.png"));
  for (const char* name : {"no such folder/picture.bmp", "a folder.png", "into proc.png"}) {
    const std::string path = folder.Path(name);
    const std::string message = ErrorOf([&] { WriteImageFile(Sample(), path); });
    EXPECT_NE(std::string::npos, message.find(path)) << name << ": " << message;
  }
  EXPECT_EQ((std::vector<std::string>{"a folder.png", "into proc.png"}), folder.Entries());
  EXPECT_TRUE(fs::is_symlink(folder.Path("into proc.png")));
}

// A link is followed to the file it names, which is replaced in its own folder; the link
// stays a link. A link to a file not there yet creates that file.
TEST(WriteImageFileTest, SymbolicLinksAreFollowedToTheFileTheyName) {
  TempFolder here, there;
  std::ofstream(there.Path("real.png")) << "old";
  fs::create_symlink(there.Path("real.png"), here.Path("absolute.png"));
  fs::create_symlink("absolute.png", here.Path("chain.png"));  // relative, to a link
  fs::create_symlink(there.Path("new.png"), here.Path("dangling.png"));
  const struct {
    const char* link;
    const char* written;
  } rows[] = {{"absolute.png", "real.png"}, {"chain.png", "real.png"}, {"dangling.png", "new.png"}};
  for (const auto& row : rows) {
    WriteImageFile(Sample(), here.Path(row.link));
    EXPECT_TRUE(fs::is_symlink(here.Path(row.link))) << row.link;
    EXPECT_EQ("PNG", DecodeImage(there.Path(row.written), {}).format) << row.link;
  }
  EXPECT_EQ((std::vector<std::string>{"absolute.png", "chain.png", "dangling.png"}), here.Entries());
  EXPECT_EQ((std::vector<std::string>{"new.png", "real.png"}), there.Entries());
}

// The replaced file keeps its mode bits; a file with several hard links is written in place,
// so every link shows the new picture.
TEST(WriteImageFileTest, ReplacedFileKeepsItsModeAndItsHardLinks) {
  TempFolder folder;
  for (const fs::perms mode : {fs::perms(0444), fs::perms(0640), fs::perms(0755)}) {
    const std::string path = folder.Path("picture.png");
    std::ofstream(path) << "old";
    fs::permissions(path, mode);
    WriteImageFile(Sample(), path);
    EXPECT_EQ(mode, fs::status(path).permissions()) << std::oct << static_cast<int>(mode);
    EXPECT_EQ("PNG", DecodeImage(path, {}).format);
    fs::remove(path);
  }
  const std::string path = folder.Path("linked.bmp");
  std::ofstream(path) << "old";
  fs::create_hard_link(path, folder.Path("other name.bmp"));
  struct stat before {};
  stat(path.c_str(), &before);
  WriteImageFile(Sample(), path);
  struct stat after {};
  stat(path.c_str(), &after);
  EXPECT_EQ(before.st_ino, after.st_ino);
  EXPECT_EQ(2u, after.st_nlink);
  EXPECT_EQ(ReadFileText(path), ReadFileText(folder.Path("other name.bmp")));
  EXPECT_EQ("BMP", DecodeImage(folder.Path("other name.bmp"), {{1, 2}}).format);
  EXPECT_EQ((std::vector<std::string>{"linked.bmp", "other name.bmp"}), folder.Entries());
}

// Relative links, and a chain of them, resolve in the folder of each link, not in the working
// folder: with the working folder elsewhere, the file the chain ends at is written and nothing
// appears where the program runs.
TEST(WriteImageFileTest, RelativeLinksResolveInTheLinksFolder) {
  TempFolder links, elsewhere;
  fs::create_directories(links.Path("pictures/old"));
  std::ofstream(links.Path("pictures/old/real.png")) << "old";
  fs::create_symlink("old/real.png", links.Path("pictures/down.png"));
  fs::create_symlink("pictures/down.png", links.Path("chain.png"));         // to a link one folder down
  fs::create_symlink("../../chain.png", links.Path("pictures/old/up.png"));  // up, then down again
  fs::create_symlink("new.png", links.Path("pictures/dangling.png"));
  const struct {
    const char* link;
    const char* written;
  } rows[] = {{"pictures/down.png", "pictures/old/real.png"},
              {"chain.png", "pictures/old/real.png"},
              {"pictures/old/up.png", "pictures/old/real.png"},
              {"pictures/dangling.png", "pictures/new.png"}};
  const fs::path working = fs::current_path();
  fs::current_path(elsewhere.Path(""));
  for (const auto& row : rows) {
    std::ofstream(links.Path("pictures/old/real.png")) << "old";
    WriteImageFile(Sample(), links.Path(row.link));
    EXPECT_TRUE(fs::is_symlink(links.Path(row.link))) << row.link;
    EXPECT_EQ("PNG", DecodeImage(links.Path(row.written), {}).format) << row.link;
  }
  fs::current_path(working);
  EXPECT_EQ(std::vector<std::string>{}, elsewhere.Entries());
  EXPECT_EQ((std::vector<std::string>{"chain.png", "pictures"}), links.Entries());
}

// The set-user-ID, set-group-ID and sticky bits of a replaced file are kept. The file belongs
// to an unprivileged user who writes it (when the test runs as the superuser, "nobody"): the
// kernel drops those bits from a file such a user writes into, after its mode was set.
TEST(WriteImageFileTest, ReplacedFileKeepsItsSpecialModeBits) {
  for (const unsigned mode : {04755u, 02755u, 01644u}) {
    TempFolder folder;
    fs::permissions(folder.Path(""), fs::perms::all);
    const std::string path = folder.Path("picture.png");
    std::ofstream(path) << "old";
    const bool root = geteuid() == 0;
    if (root) {
      ASSERT_EQ(0, chown(path.c_str(), 65534, 65534));
    }
    ASSERT_EQ(0, chmod(path.c_str(), mode));
    const pid_t child = fork();
    if (child == 0) {
      if (root && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
      _exit(ErrorOf([&] { WriteImageFile(Sample(), path); }).empty() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << std::oct << mode;
    struct stat after {};
    stat(path.c_str(), &after);
    EXPECT_EQ(mode, after.st_mode & 07777) << std::oct << mode << " became " << (after.st_mode & 07777);
    EXPECT_EQ("PNG", DecodeImage(path, {}).format);
  }
}

// A file the user may not write is refused with a message, and stays as it was. (Run as an
// unprivileged user: the superuser may write any file.)
TEST(WriteImageFileTest, FileTheUserMayNotWriteIsRefused) {
  TempFolder folder;
  fs::permissions(folder.Path(""), fs::perms::all);  // anyone may add files beside it
  const std::string path = folder.Path("theirs.png");
  std::ofstream(path) << "not yours";
  fs::permissions(path, geteuid() == 0 ? fs::perms(0644) : fs::perms(0444));
  int fds[2];
  ASSERT_EQ(0, pipe(fds));
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    if (geteuid() == 0 && setuid(65534) != 0) _exit(2);  // the user "nobody"
    const std::string message = ErrorOf([&] { WriteImageFile(Sample(), path); });
    [[maybe_unused]] const ssize_t n = write(fds[1], message.data(), message.size());
    _exit(0);
  }
  close(fds[1]);
  std::string message;
  char buffer[512];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) message.append(buffer, n);
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_NE(std::string::npos, message.find(path)) << message;
  EXPECT_NE(std::string::npos, message.find("may not write")) << message;
  EXPECT_EQ("not yours", ReadFileText(path));
  EXPECT_EQ((std::vector<std::string>{"theirs.png"}), folder.Entries());
}

// A name as long as the file system allows (255 bytes) saves: the temporary file beside it
// has a short name of its own.
TEST(WriteImageFileTest, LongestNameSaves) {
  TempFolder folder;
  const std::string name = std::string(251, 'n') + ".png";
  WriteImageFile(Sample(), folder.Path(name));
  EXPECT_EQ("PNG", DecodeImage(folder.Path(name), {}).format);
  EXPECT_EQ((std::vector<std::string>{name}), folder.Entries());
}

}  // namespace
}  // namespace glintara::test
