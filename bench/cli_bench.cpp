// The command line's whole run (process start to file written, no display) for the default
// blurred outline picture, against the window's frame of the same picture in the same run;
// medians of alternate timings, the ratio, and the share the command line spends on start-up.
// A 1×1 picture against a bare EGL program and against the command line linked with the window,
// and the render core's time phase by phase.
#include "main_window_bench.h"

#include "bench/interleaved.h"

#include "app/form1.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace glintara {
namespace {

using bench::Median;
using Clock = std::chrono::steady_clock;

TForm1* form = nullptr;  // the window measured; owned by the window tree
std::string program;     // the glintara binary beside this benchmark's build
std::string size;        // the drawing area's, "WxH"
std::string output;      // the file each command-line run writes

double TimeWindowFrame() {
  const auto start = Clock::now();
  form->GLPanel1GLDraw(form->GLPanel1);
  glFinish();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs glintara with the arguments and no display; the seconds until it has exited. Aborts
// the benchmark when the run fails.
double TimeCommandLine(const std::vector<std::string>& arguments) {
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    unsetenv("DISPLAY");
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    std::vector<char*> argv{program.data()};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed\n", program.c_str());
    std::exit(1);
  }
  return seconds;
}

void BM_CommandLineAgainstWindowFrame(benchmark::State& state) {
  const std::vector<std::string> render{"--render", output, "--accum", "none", "--size", size};
  std::vector<double> whole, frame, version;
  for (auto _ : state) {
    whole.push_back(TimeCommandLine(render));
    frame.push_back(TimeWindowFrame());
    version.push_back(TimeCommandLine({"--version"}));
    state.SetIterationTime(whole.back() + frame.back());
  }
  const double w = Median(whole), f = Median(frame), v = Median(version);
  state.counters["cli_ms"] = w * 1e3;
  state.counters["window_frame_ms"] = f * 1e3;
  state.counters["ratio"] = w / f;
  state.counters["startup_share"] = (w - f) / w;
  state.counters["process_share"] = v / w;
}
BENCHMARK(BM_CommandLineAgainstWindowFrame)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

// A run of a program with no display and `environment` added: from fork to its exit, and what
// it printed. Aborts the benchmark when the run fails.
struct TSpawned {
  double seconds = 0;
  long long forkNs = 0, exitNs = 0;  // CLOCK_MONOTONIC
  std::string printed;
};
long long MonotonicNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000000000LL + t.tv_nsec;
}
TSpawned Spawn(const std::string& path, const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) std::exit(1);
  TSpawned run;
  run.forkNs = MonotonicNs();
  const pid_t pid = fork();
  if (pid == 0) {
    unsetenv("DISPLAY");
    for (const std::string& e : environment) putenv(const_cast<char*>(e.c_str()));
    dup2(pipeEnds[1], STDOUT_FILENO);
    close(pipeEnds[0]);
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(pipeEnds[1]);
  char buffer[512];
  for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) run.printed.append(buffer, got);
  close(pipeEnds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  run.exitNs = MonotonicNs();
  run.seconds = (run.exitNs - run.forkNs) * 1e-9;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed\n", path.c_str());
    std::exit(1);
  }
  return run;
}

bool brief = false;      // --brief: one short round of the start-up rivals, for the test suite
std::string benchFolder;  // where bare_egl and core_render are built

// A 1×1 picture, the floor of start-up: glintara --render against a bare surfaceless-EGL program
// that clears and reads a pixel, against the same command line linked with the window's
// libraries in one program (GTK and wxWidgets loaded at start), and against the render core alone (core_render, no toolkit
// linked; with and without its teardown), in turn; with the driver's shader cache as it is,
// then with an empty one for every run. Then core_render's own phases.
void BM_OnePixelAgainstBareEGL(benchmark::State& state) {
  const std::string bare = benchFolder + "/bare_egl", core = benchFolder + "/core_render";
  const std::string toolkitLinked = benchFolder + "/glintara_toolkit_linked";
  for (auto _ : state) {
    for (const bool emptyCache : {false, true}) {
      int fresh = 0;
      // Each run of an empty-cache round gets a folder of its own, made before the clock starts.
      const auto environment = [&]() -> std::vector<std::string> {
        if (!emptyCache) return {};
        const std::string folder = output + ".shader-cache-" + std::to_string(fresh++);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        return {"MESA_SHADER_CACHE_DIR=" + folder};
      };
      const auto timed = [&](const std::string& path, std::vector<std::string> arguments) {
        return [&, path, arguments] {
          const std::vector<std::string> env = environment();
          return Spawn(path, arguments, env).seconds;
        };
      };
      std::vector<bench::TRival> rivals{
          {"bare surfaceless EGL", timed(bare, {}), {}},
          {"glintara --render 1x1", timed(program, {"--render", output, "--size", "1x1"}), {}},
          {"the same linked with the window", timed(toolkitLinked, {"--render", output, "--size", "1x1"}), {}},
          {"render core alone (core_render)", timed(core, {output, "1x1"}), {}},
          {"render core alone, no teardown", timed(core, {output, "1x1", "quick-exit"}), {}},
      };
      bench::RunInterleaved(rivals, brief ? 1 : 5, brief ? 1 : 25);
      bench::PrintInterleaved(std::string("a 1x1 picture, ") +
                                  (emptyCache ? "an empty shader cache each run (goal <= 4x bare)"
                                              : "shader cache as it is (goal <= 2.5x bare)"),
                              rivals);
      for (int k = 0; k < fresh; ++k) std::filesystem::remove_all(output + ".shader-cache-" + std::to_string(k));
    }
    // Where the core's time goes, medians over the rounds (ms).
    const char* names[] = {"process start", "EGL", "set-up", "glyphs", "drawing", "encoding", "teardown", "exit"};
    for (const std::string& pictureSize : {std::string("1x1"), size}) {
      std::vector<double> phases[8];
      for (int round = 0; round < (brief ? 1 : 9); ++round) {
        const TSpawned run = Spawn(core, {output, pictureSize, "accum"}, {});
        long long start = 0, p[6] = {}, end = 0;
        if (std::sscanf(run.printed.c_str(), "phases %lld %lld %lld %lld %lld %lld %lld %lld", &start, &p[0], &p[1],
                        &p[2], &p[3], &p[4], &p[5], &end) != 8)
          std::exit(1);
        phases[0].push_back((start - run.forkNs) * 1e-6);
        for (int k = 0; k < 6; ++k) phases[k + 1].push_back(p[k] * 1e-6);
        phases[7].push_back((run.exitNs - end) * 1e-6);
      }
      std::printf("the render core's phases, %s blurred picture (N = 20, equal weights), medians:",
                  pictureSize.c_str());
      for (int k = 0; k < 8; ++k) std::printf(" %s %.1f ms%s", names[k], Median(phases[k]), k < 7 ? "," : "\n");
    }
    state.SetIterationTime(1);
  }
}
BENCHMARK(BM_OnePixelAgainstBareEGL)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glintara

int main(int argc, char** argv) {
  using namespace glintara;
  brief = bench::TakeBriefFlag(argc, argv);
  benchFolder = std::filesystem::canonical("/proc/self/exe").parent_path().string();
  program = (std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "programs" / "glintara").string();
  output = (std::filesystem::temp_directory_path() / ("glintara-cli-bench-" + std::to_string(getpid()) + ".png")).string();
  const int status = bench::RunOnMainWindow(argc, argv, nullptr, [](TForm1* window) {
    form = window;
    form->CheckBox1->SetValue(true);  // "Accum": the default blurred picture
    const wxSize area = form->GLPanel1->GetClientSize();
    size = std::to_string(area.x) + "x" + std::to_string(area.y);
    std::printf("default blurred outline picture (N = 20, Accum, None) at %s; window's accumulation: %s\n",
                size.c_str(), MethodName(form->accumBuffer.CurrentMethod()));
    std::printf("cli_ms: glintara --render, process start to file written, no display\n"
                "window_frame_ms: the window's frame of the same picture\n"
                "startup_share: (cli - frame) / cli; process_share: glintara --version / cli\n");
    benchmark::RunSpecifiedBenchmarks();
  });
  std::filesystem::remove(output);
  return status;
}
