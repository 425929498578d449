// Finding the shipped data files: the current directory first, then the data folders, tried
// with real files in a temporary folder.
#include "render/data_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace glintara {
namespace {

namespace fs = std::filesystem;

class DataFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/glintara-data-XXXXXX";
    root = mkdtemp(pattern);
    for (const char* dir : {"cwd", "build", "installed"}) fs::create_directories(root / dir);
    saved = fs::current_path();
    fs::current_path(root / "cwd");
  }
  void TearDown() override {
    fs::current_path(saved);
    fs::remove_all(root);
  }
  void Touch(const char* dir, const char* name) { std::ofstream(root / dir / name) << "x"; }

  fs::path root, saved;
};

TEST_F(DataFilesTest, CurrentDirectoryFirstThenTheFoldersInOrder) {
  Touch("cwd", "here.htm");
  Touch("build", "here.htm");
  Touch("build", "both.fnt");
  Touch("installed", "both.fnt");
  Touch("installed", "installed.fnt");
  fs::create_directories(root / "cwd" / "folder.fnt");  // a folder is no data file
  Touch("installed", "folder.fnt");
  const std::vector<fs::path> folders = {root / "build", root / "installed"};
  struct Case {
    std::string expected;
    std::string name;
  };
  const Case cases[] = {
      {"here.htm", "here.htm"},
      {(root / "build" / "both.fnt").string(), "both.fnt"},
      {(root / "installed" / "installed.fnt").string(), "installed.fnt"},
      {(root / "installed" / "folder.fnt").string(), "folder.fnt"},
      {"missing.fnt", "missing.fnt"},  // left to the caller's handling of a missing file
      {"/no/such/absolute.fnt", "/no/such/absolute.fnt"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, FindDataFile(c.name, folders)) << c.name;
}

// A program in the build tree looks in the build tree's data first, then beside itself as an
// installed program does, then in the configured install folder.
TEST(DataFolders, TheBuildTreeFirstThenBesideTheProgram) {
  const std::vector<fs::path> folders = DataFolders();
  ASSERT_EQ(3u, folders.size());
  EXPECT_TRUE(fs::is_regular_file(folders[0] / "glintarahlp.htm")) << folders[0];
  const fs::path program = fs::read_symlink("/proc/self/exe");
  EXPECT_EQ(program.parent_path().parent_path() / "share" / "glintara", folders[1]);
  EXPECT_EQ(fs::path(GLINTARA_DATA_INSTALL_DIR), folders[2]);
}

}  // namespace
}  // namespace glintara
