// The safe file writer's streaming form on real files: a filler that fails or cancels leaves
// the target as it was and no temporary beside it; one that completes replaces it whole.
#include "image/safe_file.h"

#include "export_support.h"
#include "scene/errors.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <system_error>

namespace glintara::test {
namespace {

namespace fs = std::filesystem;

struct Cancelled {};

// A filler that writes half of its content and then stops: by a cancel of its own (passed on),
// or by a failed write (reported naming the path).
TEST(WriteFileSafelyTest, StoppedFillerLeavesTheTargetAsItWas) {
  const struct {
    bool existing;
    bool linked;
    bool cancel;
  } rows[] = {{false, false, true}, {true, false, true}, {true, true, true},
              {false, false, false}, {true, false, false}, {true, true, false}};
  for (const auto& row : rows) {
    TempFolder folder;
    const std::string path = folder.Path("out.bin");
    if (row.existing) std::ofstream(path) << "old";
    if (row.linked) fs::create_hard_link(path, folder.Path("link.bin"));
    const auto fill = [&](int fd, const std::string& temporary) {
      EXPECT_EQ(folder.Path(""), fs::path(temporary).parent_path().string() + "/");
      const std::uint8_t half[] = {'n', 'e'};
      WriteBytes(fd, half, sizeof half);
      if (row.cancel) throw Cancelled{};
      throw std::system_error(ENOSPC, std::generic_category());
    };
    std::string message;
    bool cancelled = false;
    try {
      WriteFileSafely(path, fill, "the test");
    } catch (const Cancelled&) {
      cancelled = true;
    } catch (const Exception& e) {
      message = e.what();
    }
    const std::string name = std::string(row.existing ? "existing" : "new") + (row.linked ? " linked" : "") +
                             (row.cancel ? " cancelled" : " failed");
    EXPECT_EQ(row.cancel, cancelled) << name;
    if (!row.cancel) {
      EXPECT_NE(std::string::npos, message.find("Cannot write the test to \"" + path + "\"")) << name << message;
      EXPECT_NE(std::string::npos, message.find(std::strerror(ENOSPC))) << name << message;
    }
    std::vector<std::string> expected;
    if (row.linked) expected.push_back("link.bin");
    if (row.existing) expected.push_back("out.bin");
    EXPECT_EQ(expected, folder.Entries()) << name;
    if (row.existing) {
      EXPECT_EQ("old", ReadFileText(path)) << name;
    }
  }
}

// A completed filler's content replaces the file, or, for a hard-linked one, its bytes.
TEST(WriteFileSafelyTest, CompletedFillerReplacesTheFileWhole) {
  for (const bool linked : {false, true}) {
    TempFolder folder;
    const std::string path = folder.Path("out.bin");
    std::ofstream(path) << "an older and much longer content";
    if (linked) fs::create_hard_link(path, folder.Path("link.bin"));
    struct stat before {};
    stat(path.c_str(), &before);
    WriteFileSafely(path, [](int fd, const std::string&) {
      for (const char* part : {"new ", "content"})
        WriteBytes(fd, reinterpret_cast<const std::uint8_t*>(part), std::strlen(part));
    });
    struct stat after {};
    stat(path.c_str(), &after);
    EXPECT_EQ("new content", ReadFileText(path)) << linked;
    EXPECT_EQ(linked, before.st_ino == after.st_ino) << linked;
    if (linked) {
      EXPECT_EQ("new content", ReadFileText(folder.Path("link.bin")));
    }
    EXPECT_EQ(linked ? 2u : 1u, folder.Entries().size());
  }
}

}  // namespace
}  // namespace glintara::test
