// The accumulation probe's answer kept in the user's cache: made only by a picture that sums,
// read back for exactly its driver and framebuffer, and a damaged, foreign or unwritable cache
// never trusted over a fresh probe.
#include "render/accumulation.h"
#include "render/headless_context.h"
#include "render/offscreen_frame.h"
#include "render/offscreen_target.h"
#include "render/probe_cache.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace glintara {
namespace {

namespace fs = std::filesystem;
using Method = TAccumBuffer::Method;

class ProbeCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("DISPLAY");
    unsetenv("GLINTARA_ACCUM");
    const char* kept = std::getenv("XDG_CACHE_HOME");
    if (kept != nullptr) keptCache_ = kept;
    folder_ = fs::temp_directory_path() / ("glintara-probe-cache-" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    setenv("XDG_CACHE_HOME", folder_.c_str(), 1);
  }
  void TearDown() override {
    if (keptCache_.empty()) {
      unsetenv("XDG_CACHE_HOME");
    } else {
      setenv("XDG_CACHE_HOME", keptCache_.c_str(), 1);
    }
    fs::remove_all(folder_);
  }

  fs::path CacheFile() const { return folder_ / "glintara" / "accumulation-probe"; }
  std::string CacheText() const {
    std::ifstream in(CacheFile(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void WriteCache(const std::string& text) const {
    fs::create_directories(CacheFile().parent_path());
    std::ofstream(CacheFile(), std::ios::binary | std::ios::trunc) << text;
  }
  // The probe of an offscreen target, as a picture's first sum runs it.
  static Method ProbeOffscreen() {
    const TOffscreenTarget target(8, 8);
    TAccumBuffer buffer;
    const Method method = buffer.Probe();
    buffer.Release();
    return method;
  }

  fs::path folder_;
  std::string keptCache_;
  const THeadlessContext context_;
};

TEST_F(ProbeCacheTest, OnlyAPictureThatSumsProbesAndKeepsTheAnswer) {
  TPictureInput input;
  LoadModeDefaults(input.settings, input.mode, input.background);
  input.width = 40;
  input.height = 30;
  RenderPicture(input);  // drawn over itself: nothing summed
  EXPECT_FALSE(fs::exists(CacheFile())) << "probed for a picture that sums nothing";
  input.accumulate = true;
  RenderPicture(input);
  EXPECT_EQ(0u, CacheText().find("gl\tprobe1|")) << CacheText();
}

TEST_F(ProbeCacheTest, OnlyTheExactKeyIsTrustedAndADamagedCacheIsProbedAfresh) {
  // The key of this context, as a fresh probe keeps it.
  ASSERT_EQ(Method::GLFloat, ProbeOffscreen());
  const std::string line = CacheText();
  ASSERT_EQ(0u, line.find("gl\t")) << line;
  const std::string key = line.substr(3, line.size() - 4);
  const struct {
    const char* what;
    std::string cache;
    Method expected;
  } rows[] = {
      {"its own key", "client\t" + key + "\n", Method::Client},
      {"its own key among others", "driver\tprobe1|Other|GL|1.0|object\nclient\t" + key + "\n", Method::Client},
      {"another version's key", "client\t" + key + " (other)\n", Method::GLFloat},
      {"the key cut short", "client\t" + key.substr(0, key.size() - 1) + "\n", Method::GLFloat},
      {"an unknown method", "fastest\t" + key + "\n", Method::GLFloat},
      {"a method this context lacks", "driver\t" + key + "\n", Method::GLFloat},
      {"damaged bytes", std::string("\x89\0\xff\tclient\n\t\t", 10) + key + "\n", Method::GLFloat},
      {"an empty file", "", Method::GLFloat},
  };
  for (const auto& row : rows) {
    WriteCache(row.cache);
    EXPECT_EQ(row.expected, ProbeOffscreen()) << row.what;
    if (row.expected == Method::GLFloat) {
      // The fresh answer replaces the untrusted one.
      EXPECT_NE(std::string::npos, CacheText().find("gl\t" + key + "\n")) << row.what;
      EXPECT_EQ(Method::GLFloat, ProbeOffscreen()) << row.what << ", the answer read back";
    }
  }
  // A cache that cannot be written: the probe is run, its answer used, nothing fails.
  const fs::path notAFolder = folder_ / "file";
  std::ofstream(notAFolder) << "x";
  setenv("XDG_CACHE_HOME", notAFolder.c_str(), 1);
  EXPECT_EQ(Method::GLFloat, ProbeOffscreen()) << "unwritable";
  EXPECT_EQ(Method::GLFloat, ProbeOffscreen()) << "unwritable, again";
}

}  // namespace
}  // namespace glintara
