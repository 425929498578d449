// The export file name rule and the picture file writer, checked on real files with an
// independent decoder.
#include "app/image_file.h"

#include "export_support.h"
#include "scene/errors.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <fstream>

namespace glintara::test {
namespace {

// A 5 × 3 picture whose every pixel differs, with odd values and full intensity in it.
RGBImage Sample() {
  RGBImage image{5, 3, {}};
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // Red runs 255, 205, 155, 105, 55 from left to right and green 1, 61, 121 from top to
      // bottom, so a flipped or shifted picture shows up. Rows of 15 bytes also make the BMP
      // writer pad each to 16.
      image.rgb.push_back(static_cast<std::uint8_t>(255 - 50 * x));
      image.rgb.push_back(static_cast<std::uint8_t>(1 + 60 * y));
      image.rgb.push_back(static_cast<std::uint8_t>(x == 0 && y == 0 ? 255 : 127));
    }
  }
  return image;
}

// Only a dot in the last path component counts: the one in "my.shots" does not stop the suffix,
// while a trailing dot does.
TEST(ExportFileNameTest, AddsBmpOnlyWhenTheFileNameHasNoDot) {
  const struct {
    const char* expected;
    const char* chosen;
  } rows[] = {
      {"picture.bmp", "picture"},
      {"/tmp/shots/picture.bmp", "/tmp/shots/picture"},
      {"/tmp/my.shots/picture.bmp", "/tmp/my.shots/picture"},
      {"picture.png", "picture.png"},
      {"/tmp/picture.BMP", "/tmp/picture.BMP"},
      {"/tmp/picture.", "/tmp/picture."},
  };
  for (const auto& row : rows) EXPECT_EQ(row.expected, ExportFileName(row.chosen)) << row.chosen;
}

// The PNG extension is matched in any letter case; the ".jpg" row shows a name with another
// extension getting BMP content under its unchanged name.
TEST(WriteImageFileTest, FormatFollowsTheNameAndPixelsSurviveExactly) {
  const struct {
    const char* format;
    const char* name;
  } rows[] = {
      {"PNG", "picture.png"},
      {"PNG", "PICTURE.Png"},
      {"BMP", "picture.bmp"},
      {"BMP", "picture.jpg"},
  };
  TempFolder folder;
  const RGBImage image = Sample();
  for (const auto& row : rows) {
    const std::string path = folder.Path(row.name);
    WriteImageFile(image, path);
    // By the formulas in Sample, (4, 0) is 255 - 200, 1, 127 and (1, 2) is 255 - 50, 1 + 120, 127.
    // Blue differs from red at both, which would reveal swapped channels.
    const Decoded d = DecodeImage(path, {{0, 0}, {4, 0}, {1, 2}});
    EXPECT_EQ(row.format, d.format) << row.name;
    EXPECT_EQ(5, d.width) << row.name;
    EXPECT_EQ(3, d.height) << row.name;
    EXPECT_EQ("RGB", d.mode) << row.name;
    EXPECT_EQ((std::vector<RGB>{{255, 1, 255}, {55, 1, 127}, {205, 121, 127}}), d.spots)
        << row.name;
  }
  // Capitals sort before small letters in byte order. The exact list also shows that no temporary
  // file stays behind; it needs a file system that tells the two PNG names apart.
  EXPECT_EQ((std::vector<std::string>{"PICTURE.Png", "picture.bmp", "picture.jpg", "picture.png"}),
            folder.Entries());
}

TEST(WriteImageFileTest, ExistingFileIsReplacedWhole) {
  TempFolder folder;
  const std::string path = folder.Path("picture.png");
  // The unnamed stream is destroyed at the end of this statement, so the old text is on file
  // before the writer runs.
  std::ofstream(path) << "an older file, much shorter than the picture";
  WriteImageFile(Sample(), path);
  EXPECT_EQ("PNG", DecodeImage(path, {}).format);
  EXPECT_EQ((std::vector<std::string>{"picture.png"}), folder.Entries());
}

// The file system refuses the write part-way (a file-size limit below the picture's size):
// the existing file keeps its old bytes and no temporary file is left behind.
TEST(WriteImageFileTest, FailedWriteLeavesTheExistingFileUntouched) {
  TempFolder folder;
  const std::string path = folder.Path("picture.bmp");
  const std::string old = "the picture saved yesterday";
  std::ofstream(path) << old;
  // The pixels alone take 120,000 bytes, far above the 4096-byte limit set below, so the write
  // must fail part-way.
  RGBImage big{200, 200, std::vector<std::uint8_t>(200 * 200 * 3, 9)};

  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  // Exceeding the limit raises SIGXFSZ, which by default ends the process; once ignored, the write
  // call returns an error instead.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered; with the hard limit unchanged, an unprivileged process can
  // raise it again afterwards.
  small.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &small);
  // Kept for checking after the limit is restored. If nothing is thrown it stays empty, and the
  // search for the path below fails the test.
  std::string message;
  try {
    WriteImageFile(big, path);
  } catch (const Exception& e) {
    message = e.what();
  }
  // The limit goes back before the signal handler, so no write can meet the small limit with the
  // default action in force.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_NE(std::string::npos, message.find(path)) << message;
  EXPECT_EQ(old, ReadFileText(path));
  EXPECT_EQ((std::vector<std::string>{"picture.bmp"}), folder.Entries());
}

TEST(WriteImageFileTest, UnwritableTargetRaisesAnErrorNamingThePath) {
  TempFolder folder;
  // The first target lies in a folder that does not exist; the second is itself a folder, created
  // before the loop.
  const struct {
    const char* name;
  } rows[] = {
      {"no such folder/picture.bmp"},
      {"a folder"},
  };
  std::filesystem::create_directory(folder.Path("a folder"));
  for (const auto& row : rows) {
    const std::string path = folder.Path(row.name);
    try {
      WriteImageFile(Sample(), path);
      // This records the failure without leaving the test, so the remaining rows still run.
      ADD_FAILURE() << "no error for " << path;
    } catch (const Exception& e) {
      EXPECT_NE(std::string::npos, std::string(e.what()).find(path)) << e.what();
    }
  }
  // Neither attempt may leave a temporary file or create the missing parent folder.
  EXPECT_EQ((std::vector<std::string>{"a folder"}), folder.Entries());
}

}  // namespace
}  // namespace glintara::test
