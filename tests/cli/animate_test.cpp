// `glintara --animate` as a script or a terminal runs it: its frames counted by independent
// readers, each the still of its moment, blurred as the sum of its samples, alpha kept, bad
// arguments refused, and a stop by Ctrl+C or SIGTERM leaving nothing behind.
#include "export_support.h"

#include <gtest/gtest.h>

#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace glintara::test {
namespace {

struct AnimateRun {
  int status = -1;  // exit code, or -1 when the program did not end normally
  int signal = 0;   // the signal that ended it, if one did
  std::string err;  // standard error (with standard output on a terminal)
};

std::vector<char*> Argv(const std::vector<std::string>& arguments) {
  std::vector<char*> argv{const_cast<char*>(GLINTARA_APP_PATH)};
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

AnimateRun Ended(pid_t pid, std::string err) {
  int status = 0;
  waitpid(pid, &status, 0);
  AnimateRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, WIFSIGNALED(status) ? WTERMSIG(status) : 0, std::move(err)};
  return run;
}

// The program with no display and its stderr on a pipe, as a script runs it.
AnimateRun Glintara(const std::vector<std::string>& arguments) {
  int err[2];
  if (pipe(err) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    dup2(err[1], STDERR_FILENO);
    close(err[0]);
    execv(GLINTARA_APP_PATH, Argv(arguments).data());
    _exit(127);
  }
  close(err[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  close(err[0]);
  return Ended(pid, text);
}

// The program on a terminal of its own; once its output holds `cue`, `signal` is sent to it.
AnimateRun GlintaraOnTerminal(const std::vector<std::string>& arguments, const std::string& cue, int signal) {
  int terminal = -1;
  const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
  if (pid < 0) return {};
  if (pid == 0) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    execv(GLINTARA_APP_PATH, Argv(arguments).data());
    _exit(127);
  }
  std::string text;
  bool sent = false;
  char buffer[4096];
  for (ssize_t n; (n = read(terminal, buffer, sizeof buffer)) > 0;) {  // EIO once it has ended
    text.append(buffer, n);
    if (!sent && text.find(cue) != std::string::npos) sent = kill(pid, signal) == 0;
  }
  close(terminal);
  return Ended(pid, text);
}

std::string Output(const std::string& command) {
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  std::string out;
  char buffer[4096];
  while (pipe != nullptr && fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
  if (pipe != nullptr) pclose(pipe);
  return out;
}

// The decoder's answer to one query about the picture at `path`.
std::string Ask(const std::string& path, const std::string& query) {
  const std::string out = Output(std::string("/usr/bin/python3 ") + GLINTARA_DECODE_IMAGE + " '" + path + "' '" + query + "'");
  const auto line = out.find('\n');
  return line == std::string::npos ? "" : out.substr(line + 1, out.find('\n', line + 1) - line - 1);
}

// Frames as an independent reader counts them: ffprobe decoding each of an MP4 or GIF,
// webpmux listing a WebP's, the numbered PNG files there are.
int FramesRead(const std::string& path, const TempFolder& folder) {
  if (path.ends_with(".mp4") || path.ends_with(".gif"))
    return std::atoi(Output("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                            "stream=nb_read_frames -of csv=p=0 '" + path + "'").c_str());
  if (path.ends_with(".webp")) {
    const std::string out = Output("webpmux -info '" + path + "'");
    const auto at = out.find("Number of frames: ");
    return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + 18);
  }
  return static_cast<int>(folder.Entries().size());
}

TEST(AnimateTest, FramesAreFpsTimesDurationAsReadersCountThem) {
  const struct {
    int frames;
    const char* name;
    const char* fps;
    const char* duration;
  } rows[] = {
      {30, "a.mp4", "30", "1"},        // the defaults
      {20, "a.gif", "10", "2"},        // past the scene's second
      {6, "a.webp", "12", "0.5"},
      {5, "f-%03d.png", "5", "1"},
      {3, "b.mp4", "25", "0.1"},       // 2.5 frames, rounded
  };
  for (const auto& row : rows) {
    TempFolder folder;
    std::vector<std::string> arguments{"--animate", folder.Path(row.name), "--size", "64x48", "--subdivisions", "2"};
    if (std::string(row.fps) != "30") arguments.insert(arguments.end(), {"--fps", row.fps});
    if (std::string(row.duration) != "1") arguments.insert(arguments.end(), {"--duration", row.duration});
    const AnimateRun run = Glintara(arguments);
    ASSERT_EQ(0, run.status) << row.name << ": " << run.err;
    EXPECT_EQ("", run.err) << row.name << ": no progress line without a terminal";
    const std::string path = std::string(row.name).find('%') != std::string::npos ? "" : folder.Path(row.name);
    EXPECT_EQ(row.frames, FramesRead(path, folder)) << row.name;
  }
}

// With no shutter and one sample, frame k of the PNG frames is the still of `--render --time`
// at k / fps (wrapped into the second past it), with the same seed; with a shutter, it is the
// mean of the stills at its samples' moments (equal weights, no jitter).
TEST(AnimateTest, AFrameIsTheStillOfItsMomentOrTheMeanOfItsSamples) {
  TempFolder folder;
  const std::vector<std::string> scene{"--size", "96x64", "--seed", "7", "--jump", "0,1,0", "--no-antialias"};
  auto run = [&](std::vector<std::string> arguments) {
    arguments.insert(arguments.end(), scene.begin(), scene.end());
    const AnimateRun r = Glintara(arguments);
    EXPECT_EQ(0, r.status) << r.err;
  };
  run({"--animate", folder.Path("sharp-%d.png"), "--fps", "4", "--duration", "1.5", "--shutter", "0",
       "--subdivisions", "1"});
  run({"--animate", folder.Path("blur-%d.png"), "--fps", "4", "--shutter", "0.5", "--subdivisions", "4"});
  const struct {
    const char* frame;
    const char* time;
  } sharp[] = {{"sharp-1.png", "0.25"}, {"sharp-2.png", "0.5"}, {"sharp-5.png", "0.25"}};
  for (const auto& row : sharp) {
    const std::string still = folder.Path(std::string("still-") + row.time + ".png");
    run({"--render", still, "--time", row.time});
    EXPECT_EQ("0", Ask(folder.Path(row.frame), "diff:" + still)) << row.frame;
  }
  // Frame 2 at 4 fps: t = 0.5, its four samples 1/32 s apart.
  std::string stills;
  for (const char* time : {"0.5", "0.53125", "0.5625", "0.59375"}) {
    const std::string still = folder.Path(std::string("sample-") + time + ".png");
    run({"--render", still, "--time", time});
    stills += (stills.empty() ? "" : ",") + still;
  }
  EXPECT_LE(std::atof(Ask(folder.Path("blur-2.png"), "mean:" + stills).c_str()), 2.0);
  EXPECT_GT(std::atoi(Ask(folder.Path("blur-2.png"), "diff:" + folder.Path("still-0.5.png")).c_str()), 20)
      << "the shutter blurs the frame";
}

TEST(AnimateTest, TransparentWebPKeepsAlpha) {
  TempFolder folder;
  const std::string path = folder.Path("t.webp");
  const AnimateRun run = Glintara({"--animate", path, "--size", "96x64", "--fps", "2", "--transparent"});
  ASSERT_EQ(0, run.status) << run.err;
  // The first frame's alpha: 0 on the background, above 0 on the letters coming in.
  const std::string alphas = Ask(path, "alphas");
  long transparent = 0, solid = 0, between = 0;
  ASSERT_EQ(3, std::sscanf(alphas.c_str(), "%ld %ld %ld", &transparent, &solid, &between)) << alphas;
  EXPECT_GT(transparent, 96 * 64 / 2);
  EXPECT_GT(solid + between, 100);
}

TEST(AnimateTest, BadArgumentsExit2NamingTheOptionAndAFailedEncoderExit1) {
  const struct {
    int status;
    const char* named;  // in the message
    std::vector<std::string> arguments;
  } rows[] = {
      {2, "--fps", {"--animate", "a.mp4", "--fps", "0"}},
      {2, "--duration", {"--animate", "a.mp4", "--duration", "-1"}},
      {2, "--duration", {"--animate", "a.mp4", "--duration", "0"}},
      {2, "--animate", {"--animate", "a.avi"}},
      {2, "--animate", {"--animate", "frames.png"}},  // no number field
      {2, "--transparent", {"--animate", "a.mp4", "--transparent"}},
      {2, "--size", {"--animate", "a.mp4", "--size", "65x48"}},
      {2, "--animate", {"--animate", "a.gif", "--render", "b.png"}},
      {1, "no-such-folder", {"--animate", "no-such-folder/a.mp4", "--size", "64x48"}},
  };
  for (const auto& row : rows) {
    TempFolder folder;
    std::vector<std::string> arguments = row.arguments;
    for (std::string& a : arguments)
      if (a.find('.') != std::string::npos && a.find_first_of("0123456789") != 0) a = folder.Path(a);
    const AnimateRun run = Glintara(arguments);
    EXPECT_EQ(row.status, run.status) << row.named << ": " << run.err;
    EXPECT_NE(std::string::npos, run.err.find(row.named)) << run.err;
    EXPECT_TRUE(folder.Entries().empty()) << row.named << ": something was written";
  }
}

// On a terminal the progress line counts the frames; the signal, sent once it shows, stops the
// run: the process ends as that signal ends it and no file, finished or temporary, is left.
TEST(AnimateTest, ProgressShowsOnATerminalAndAStopSignalLeavesNothing) {
  for (const int signal : {SIGINT, SIGTERM}) {
    TempFolder folder;
    const AnimateRun run = GlintaraOnTerminal({"--animate", folder.Path("long.mp4"), "--size", "640x480", "--duration", "60"},
                                       "of 1800, about", signal);
    EXPECT_EQ(signal, run.signal) << run.err;
    EXPECT_NE(std::string::npos, run.err.find("left")) << "an estimate: " << run.err;
    EXPECT_NE(std::string::npos, run.err.find("nothing written")) << run.err;
    EXPECT_TRUE(folder.Entries().empty()) << folder.Entries().front();
  }
  // --quiet: no progress, so no cue and no signal; the animation is written.
  TempFolder folder;
  const AnimateRun quiet =
      GlintaraOnTerminal({"--animate", folder.Path("quiet.gif"), "--size", "64x48", "--fps", "5", "--quiet"}, "Frame", SIGINT);
  EXPECT_EQ(0, quiet.status) << quiet.err;
  EXPECT_EQ(std::vector<std::string>{"quiet.gif"}, folder.Entries());
}

}  // namespace
}  // namespace glintara::test
