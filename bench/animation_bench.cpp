// The animation writer's MP4 against the ffmpeg command a user would pipe the same frames into
// (libx264 at the same rate factor and preset, yuv420p), alternated in one run (minimum and
// median); and how long the caller waits in AddFrame while the encoder works on its thread.
#include "image/animation_writer.h"
#include "render/headless_context.h"
#include "render/offscreen_frame.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace glintara {
namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The list must not be empty, since the iterator from min_element is dereferenced unchecked.
double Min(std::vector<double> v) { return *std::min_element(v.begin(), v.end()); }
// Sorts its own copy, so the caller's list keeps its order. An even count averages the middle
// pair: 1, 2, 4, 9 gives (2 + 4) / 2 = 3. An empty list would index out of range.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 == 1 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The peer: ffmpeg reading raw RGB frames from a pipe; its seconds, negative when it failed.
double EncodeWithFfmpeg(const std::vector<RGBImage>& frames, const std::string& path) {
  // Raw video carries no dimensions, so the first frame's size is declared for the whole stream;
  // there must be at least one frame, and all must share that size.
  const std::string size = std::to_string(frames[0].width) + "x" + std::to_string(frames[0].height);
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return -1;
  // Started before the fork, so ffmpeg's process start-up counts in its time.
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeEnds[0], STDIN_FILENO);
    // A write end left open here would survive the exec, and ffmpeg would never see the end of its
    // own input.
    close(pipeEnds[1]);
    execlp("ffmpeg", "ffmpeg", "-loglevel", "error", "-y", "-f", "rawvideo", "-pix_fmt", "rgb24", "-s", size.c_str(),
           "-r", "30", "-i", "-", "-c:v", "libx264", "-preset", "fast", "-crf", "20", "-pix_fmt", "yuv420p",
           "-movflags", "+faststart", path.c_str(), static_cast<char*>(nullptr));
    // Reached only when execlp fails. _exit leaves the stdio buffers copied from the parent
    // unflushed, and the non-zero status turns the result into -1.
    _exit(127);
  }
  close(pipeEnds[0]);
  for (const RGBImage& frame : frames) {
    // A pipe write may accept only part of the buffer, so the loop resumes at the first byte not
    // yet taken.
    for (std::size_t done = 0; done < frame.rgb.size();) {
      const ssize_t n = write(pipeEnds[1], frame.rgb.data() + done, frame.rgb.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
  }
  // Closing the last write end signals end of input. It has to precede waitpid, or ffmpeg would
  // wait for more frames while this process waits for ffmpeg.
  close(pipeEnds[1]);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Since(start) : -1;
}

}  // namespace
}  // namespace glintara

int main(int argc, char** argv) {
  using namespace glintara;
  const bool brief = argc > 1 && std::strcmp(argv[1], "--brief") == 0;
  const int repetitions = brief ? 1 : 5;
  // With the signal ignored, writing to an ffmpeg that has already exited returns an error instead
  // of ending the benchmark.
  std::signal(SIGPIPE, SIG_IGN);
  const fs::path folder = fs::current_path() / "animation_bench_files";
  fs::create_directories(folder);

  // Thirty frames of the default picture turning about its vertical axis, drawn beforehand.
  const THeadlessContext context;
  TPictureInput input;
  input.width = brief ? 320 : 1920;
  input.height = brief ? 180 : 1080;
  std::vector<RGBImage> frames;
  for (int k = 0; k < (brief ? 3 : 30); ++k) {
    // The angle runs from -10 in steps of 2: up to 48 over thirty frames, or -10, -8, -6 in a
    // brief run.
    input.view = {0, -10.0f + 2.0f * static_cast<float>(k), 0};
    frames.push_back(RenderPicture(input));
  }
  std::printf("%zu frames of %d x %d as MP4 (libx264, crf 20, preset fast), %d repetitions alternated\n",
              frames.size(), input.width, input.height, repetitions);
  std::vector<double> ours, waited, theirs;
  std::uintmax_t oursSize = 0, theirsSize = 0;
  for (int i = 0; i < repetitions; ++i) {
    const std::string path = (folder / "ours.mp4").string();
    // Covers the writer's construction as well as Finish, to match the peer's time from launch to
    // exit.
    auto start = Clock::now();
    TAnimationWriter writer(path, input.width, input.height, false, input.animation);
    double inAddFrame = 0;
    for (const RGBImage& frame : frames) {
      const auto handed = Clock::now();
      writer.AddFrame(frame);
      // Sums only the time spent inside the calls, a part of the whole span recorded in ours.
      inAddFrame += Since(handed);
    }
    // The file's size is read just below, so the writer must have finished first.
    writer.Finish();
    ours.push_back(Since(start));
    waited.push_back(inAddFrame);
    oursSize = fs::file_size(path);
    // Encoding the same frames straight afterwards exposes both sides to similar machine load.
    theirs.push_back(EncodeWithFfmpeg(frames, (folder / "ffmpeg.mp4").string()));
    theirsSize = fs::file_size(folder / "ffmpeg.mp4");
  }
  std::printf("  ours against ffmpeg's: ratio min %.3f  median %.3f   (%.3f / %.3f s against %.3f / %.3f s)\n",
              Min(ours) / Min(theirs), Median(ours) / Median(theirs), Min(ours), Median(ours), Min(theirs),
              Median(theirs));
  std::printf("  %.1f ms per frame; the caller waited in AddFrame %.1f ms per frame (median)\n",
              Median(ours) * 1e3 / static_cast<double>(frames.size()),
              Median(waited) * 1e3 / static_cast<double>(frames.size()));
  std::printf("  file size against ffmpeg's: %.3f\n", static_cast<double>(oursSize) / static_cast<double>(theirsSize));
  fs::remove_all(folder);
  return 0;
}
