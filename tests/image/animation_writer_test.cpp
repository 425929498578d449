// The animation writer on real files: frame counts and sizes read back by independent readers
// (ffprobe, webpmux, Pillow), alpha and transparency kept where the format has them, and
// nothing left behind by a refused, failed or cancelled animation.
#include "image/animation_writer.h"

#include "export_support.h"
#include "scene/errors.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <fstream>

namespace glintara::test {
namespace {

namespace fs = std::filesystem;

// Frame k of a w × h animation: a gradient with a square that moves with k, with noise in its
// blue when asked (so that it compresses badly); with alpha, the left quarter is transparent
// and the rest opaque.
RGBImage Frame(int w, int h, bool alpha, int k, bool noisy = false) {
  RGBImage frame{w, h, {}, alpha};
  std::uint32_t noise = 99;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool square = x >= 4 * k && x < 4 * k + 12 && y >= 8 && y < 20;
      frame.rgb.push_back(static_cast<std::uint8_t>(square ? 250 : 4 * x));
      frame.rgb.push_back(static_cast<std::uint8_t>(square ? 240 : 5 * y));
      noise = noise * 1664525u + 1013904223u;
      frame.rgb.push_back(static_cast<std::uint8_t>(square ? 30 : noisy ? noise >> 24 : 128));
      if (alpha) frame.rgb.push_back(static_cast<std::uint8_t>(x < w / 4 ? 0 : 255));
    }
  }
  return frame;
}

std::string Output(const std::string& command) {
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return "";
  std::string out;
  char buffer[4096];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// "frames,width,height" as an independent reader counts them: ffprobe decoding every frame
// of a video or GIF, webpmux reading a WebP's frame list, Pillow reading each numbered PNG.
std::string FramesAndSize(AnimationFormat format, const std::string& path, int frames) {
  if (format == AnimationFormat::mp4 || format == AnimationFormat::gif) {
    const std::string out = Output("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                   "stream=nb_read_frames,width,height -of default=noprint_wrappers=1 '" + path + "'");
    auto value = [&](const std::string& key) {
      const auto at = out.find(key + "=");
      return at == std::string::npos ? std::string("?") : out.substr(at + key.size() + 1, out.find('\n', at) - at - key.size() - 1);
    };
    return value("nb_read_frames") + "," + value("width") + "," + value("height");
  }
  if (format == AnimationFormat::webp) {
    const std::string out = Output("webpmux -info '" + path + "'");
    int w = 0, h = 0, n = 0;
    const auto canvas = out.find("Canvas size: ");
    const auto count = out.find("Number of frames: ");
    if (canvas != std::string::npos) std::sscanf(out.c_str() + canvas, "Canvas size: %d x %d", &w, &h);
    if (count != std::string::npos) std::sscanf(out.c_str() + count, "Number of frames: %d", &n);
    return std::to_string(n) + "," + std::to_string(w) + "," + std::to_string(h);
  }
  int n = 0, w = 0, h = 0;
  for (int k = 0; k < frames + 1; ++k) {
    const Decoded d = DecodeImage(FrameFileName(path, k), {});
    if (d.format != "PNG") break;
    ++n;
    w = d.width;
    h = d.height;
  }
  return std::to_string(n) + "," + std::to_string(w) + "," + std::to_string(h);
}

TEST(AnimationWriterTest, EveryFormatHoldsEveryFrameAtItsSize) {
  const struct {
    AnimationFormat format;
    const char* name;
  } rows[] = {{AnimationFormat::webp, "moving.webp"},
              {AnimationFormat::gif, "moving.gif"},
              {AnimationFormat::mp4, "moving.mp4"},
              {AnimationFormat::pngFrames, "moving%03d.png"}};
  for (const auto& row : rows) {
    TempFolder folder;
    const std::string path = folder.Path(row.name);
    ASSERT_EQ(row.format, AnimationFormatOfName(path)) << row.name;
    TAnimationOptions options;
    options.fps = 10;
    TAnimationWriter writer(path, 64, 48, false, options);
    for (int k = 0; k < 12; ++k) writer.AddFrame(Frame(64, 48, false, k));
    writer.Finish();
    EXPECT_EQ("12,64,48", FramesAndSize(row.format, path, 12)) << row.name;
    // Only the animation is there: no temporary file or folder stays beside it.
    EXPECT_EQ(row.format == AnimationFormat::pngFrames ? 12u : 1u, folder.Entries().size()) << row.name;
  }
}

// WebP keeps the alpha of every pixel (lossless); GIF makes the uncovered pixels its
// transparent colour; both as Pillow reads their first frame.
TEST(AnimationWriterTest, TransparencyIsKeptWhereTheFormatHasIt) {
  for (const char* name : {"clear.webp", "clear.gif"}) {
    TempFolder folder;
    const std::string path = folder.Path(name);
    TAnimationWriter writer(path, 64, 48, true, {});
    for (int k = 0; k < 3; ++k) writer.AddFrame(Frame(64, 48, true, k));
    writer.Finish();
    EXPECT_EQ((std::vector<int>{0, 0, 255, 255}), DecodeAlpha(path, {{0, 0}, {15, 47}, {16, 0}, {63, 47}})) << name;
  }
}

// The loop count as the readers see it: webpmux's "Loop Count", and Pillow's "loop" of a GIF,
// which counts the plays after the first (and is missing for a GIF played once).
TEST(AnimationWriterTest, LoopCountIsTheTimesPlayed) {
  const struct {
    const char* webpCount;
    const char* gifLoop;
    int loops;
  } rows[] = {{"Loop Count : 0", "0", 0}, {"Loop Count : 1", "None", 1}, {"Loop Count : 3", "2", 3}};
  for (const auto& row : rows) {
    TempFolder folder;
    TAnimationOptions options;
    options.loops = row.loops;
    for (const char* name : {"loops.webp", "loops.gif"}) {
      TAnimationWriter writer(folder.Path(name), 16, 16, false, options);
      for (int k = 0; k < 2; ++k) writer.AddFrame(Frame(16, 16, false, k));
      writer.Finish();
    }
    EXPECT_NE(std::string::npos, Output("webpmux -info '" + folder.Path("loops.webp") + "'").find(row.webpCount)) << row.loops;
    EXPECT_EQ(std::string(row.gifLoop) + "\n",
              Output("/usr/bin/python3 -c \"from PIL import Image; print(Image.open('" + folder.Path("loops.gif") +
                     "').info.get('loop'))\""))
        << row.loops;
  }
}

// The message of the Exception that `step` throws, "" when it throws none.
template <typename Step>
std::string ErrorOf(Step step) {
  try {
    step();
  } catch (const Exception& e) {
    return e.what();
  }
  return "";
}

// What cannot be written is refused at the start, naming the path and the reason, and
// nothing is made.
TEST(AnimationWriterTest, WhatCannotBeWrittenIsRefusedAtTheStart) {
  const struct {
    const char* reason;
    const char* name;
    int width;
    bool alpha;
    double fps;
  } rows[] = {
      {"transparency", "clear.mp4", 64, true, 30},     {"even width", "odd.mp4", 63, false, 30},
      {"formats are", "film.avi", 64, false, 30},      {"no number field", "frame.png", 64, false, 30},
      {"\"%s.p\" is no number field", "frame%s.png", 64, false, 30},
      {"more than one number field", "f%d-%02d.png", 64, false, 30},
      {"frame rate", "slow.gif", 64, false, 0},
  };
  for (const auto& row : rows) {
    TempFolder folder;
    const std::string path = folder.Path(row.name);
    TAnimationOptions options;
    options.fps = row.fps;
    const std::string message = ErrorOf([&] { TAnimationWriter writer(path, row.width, 48, row.alpha, options); });
    EXPECT_NE(std::string::npos, message.find("\"" + path + "\"")) << row.name << ": " << message;
    EXPECT_NE(std::string::npos, message.find(row.reason)) << row.name << ": " << message;
    EXPECT_EQ(std::vector<std::string>{}, folder.Entries()) << row.name;
  }
}

// A cancel, or an encoder that fails part-way (the file system refuses to let a file grow past
// 4 KiB), leaves the existing file as it was and nothing beside it; the failure names the path.
TEST(AnimationWriterTest, CancelledOrFailedAnimationLeavesNothing) {
  const struct {
    const char* name;
    bool cancel;
  } rows[] = {{"film.mp4", true}, {"film.webp", true}, {"film%02d.png", true},
              {"film.mp4", false}, {"film.gif", false}, {"film%02d.png", false}};
  for (const auto& row : rows) {
    TempFolder folder;
    const std::string path = folder.Path(row.name);
    const std::string existing = AnimationFormatOfName(path) == AnimationFormat::pngFrames ? FrameFileName(path, 0) : path;
    std::ofstream(existing) << "yesterday's";
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (!row.cancel) {
      rlimit small = saved;
      small.rlim_cur = 4096;
      setrlimit(RLIMIT_FSIZE, &small);
    }
    std::string message = ErrorOf([&] {
      TAnimationWriter writer(path, 320, 240, false, {});
      for (int k = 0; k < 8; ++k) writer.AddFrame(Frame(320, 240, false, k, true));
      if (row.cancel) {
        writer.Cancel();
      } else {
        writer.Finish();
      }
    });
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    const std::string name = std::string(row.name) + (row.cancel ? " cancelled" : " failed");
    EXPECT_EQ(row.cancel, message.empty()) << name << ": " << message;
    if (!row.cancel) {
      EXPECT_NE(std::string::npos, message.find("\"" + path + "\"")) << name << ": " << message;
    }
    EXPECT_EQ("yesterday's", ReadFileText(existing)) << name;
    EXPECT_EQ(std::vector<std::string>{fs::path(existing).filename().string()}, folder.Entries()) << name;
  }
}

TEST(AnimationWriterTest, FrameNamesTakeTheNumberFieldOnly) {
  const struct {
    const char* expected;
    const char* pattern;
    int index;
  } rows[] = {{"f0007.png", "f%04d.png", 7},     {"f12.png", "f%d.png", 12},
              {"f12345.png", "f%03d.png", 12345}, {"100%-03.png", "100%%-%02d.png", 3},
              {"a%d/b5.png", "a%d/b%d.png", 5}};
  for (const auto& row : rows) EXPECT_EQ(row.expected, FrameFileName(row.pattern, row.index)) << row.pattern;
  for (const char* bad : {"f.png", "f%s.png", "f%n%d.png", "f%5d.png", "f%d%d.png", "f%0d.png", "f%"})
    EXPECT_NE("", ErrorOf([&] { FrameFileName(bad, 1); })) << bad;
}

}  // namespace
}  // namespace glintara::test
