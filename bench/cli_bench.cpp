// The command line's whole run (process start to file written, no display) for the default
// blurred outline picture, against the window's frame of the same picture in the same run;
// medians of alternate timings, the ratio, and the share the command line spends on start-up.
#include "main_window_bench.h"

#include "app/form1.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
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

}  // namespace
}  // namespace glintara

int main(int argc, char** argv) {
  using namespace glintara;
  program = (std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "main" / "glintara").string();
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
