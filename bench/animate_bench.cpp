// `glintara --animate` of thirty 1920 × 1080 MP4 frames against thirty `glintara --render
// --time` stills of the same moments (and those stills joined by ffmpeg into the same MP4), and
// against Blender's Workbench rendering thirty frames of an extruded text at the same size,
// alternated (minimum and median); then the pipeline's CPU seconds, drawing against encoding.
#include "bench/interleaved.h"
#include "image/animation_writer.h"
#include "render/animation_frames.h"
#include "render/frame_sampling.h"
#include "render/headless_context.h"

#include <dirent.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace glintara {
namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Runs the command with no display, its output thrown away; its seconds, negative on failure.
double Timed(const std::vector<std::string>& command) {
  // Text still buffered here would be copied into the child by fork and written a second time when
  // the child reopens stdout.
  std::fflush(stdout);
  // The clock starts before the fork, so a command's time includes its process start and loading,
  // which thirty separate stills pay thirty times.
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    unsetenv("DISPLAY");
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    std::vector<char*> argv;
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached only when execvp fails, for instance for a program that is not installed. The status
    // 127 makes the parent return -1, and _exit leaves without running the exit handlers copied
    // from the parent.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Since(start) : -1;
}

// Fixed notation with six decimals, as the command line gets its times: 1/30 becomes "0.033333".
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", value);
  return text;
}

// Blender: an extruded text turning, rendered by Workbench to PNG frames, as a user's script.
constexpr const char* kBlenderScript = R"(import bpy, math, sys
width, height, frames, out = int(sys.argv[-4]), int(sys.argv[-3]), int(sys.argv[-2]), sys.argv[-1]
scene = bpy.context.scene
for o in list(bpy.data.objects): bpy.data.objects.remove(o)
bpy.ops.object.text_add()
text = bpy.context.object
text.data.body = "Glintara"
text.data.extrude = 0.07
text.data.align_x = 'CENTER'
text.rotation_euler = (math.radians(90), 0, 0)
text.keyframe_insert("rotation_euler", frame=1)
text.rotation_euler = (math.radians(90), 0, math.radians(60))
text.keyframe_insert("rotation_euler", frame=frames)
bpy.ops.object.camera_add(location=(0, -8, 0.3), rotation=(math.radians(90), 0, 0))
scene.camera = bpy.context.object
scene.render.engine = 'BLENDER_WORKBENCH'
scene.render.resolution_x, scene.render.resolution_y, scene.render.resolution_percentage = width, height, 100
scene.frame_start, scene.frame_end = 1, frames
scene.render.image_settings.file_format = 'PNG'
scene.render.filepath = out
bpy.ops.render.render(animation=True)
)";

double ThreadSeconds(const std::string& stat) {
  // Fields 14 and 15 (utime, stime) follow the name in parentheses, which may hold blanks.
  const auto close = stat.rfind(')');
  // The last parenthesis is searched for because the name may itself contain one. Two characters
  // further on stands field 3, the state; the format skips it and the ten numbers after it, fields
  // 4 to 13, to reach 14 and 15.
  unsigned long utime = 0, stime = 0;
  std::sscanf(stat.c_str() + close + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime);
  // The kernel counts these times in clock ticks: with 100 ticks a second, 250 user and 50 system
  // ticks make 3.0 seconds.
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// CPU seconds of this process's threads whose names start with `prefix`.
double ThreadsSeconds(const std::string& prefix) {
  // Only threads alive at the moment of the call have an entry here, so a difference of two calls
  // is meaningful only for threads that live through both.
  double seconds = 0;
  for (const auto& task : fs::directory_iterator("/proc/self/task")) {
    std::ifstream nameFile(task.path() / "comm");
    std::string name;
    std::getline(nameFile, name);
    if (name.rfind(prefix, 0) != 0) continue;
    std::ifstream statFile(task.path() / "stat");
    std::string stat;
    std::getline(statFile, stat);
    seconds += ThreadSeconds(stat);
  }
  return seconds;
}

// User and system time of the whole process, including threads that have already ended, but not of
// child processes such as the commands run by Timed.
double ProcessSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// This clock belongs to the calling thread, so both readings of a difference must be taken on the
// thread that draws.
double MainThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The command line's pipeline in this process: the CPU of the drawing thread, of the GL's
// rasterizer threads and of the rest (the encoder and its helpers), for one animation.
void ReportPipelineCpu(const TPictureInput& input, const std::string& path) {
  // The context is made before the first readings, which keeps its setup out of the figures, and
  // it outlives the last ones.
  const THeadlessContext context;
  const int frames = FrameCount(input.animation.fps, input.duration);
  const double process0 = ProcessSeconds(), main0 = MainThreadSeconds(), gl0 = ThreadsSeconds("llvmpipe");
  const auto start = Clock::now();
  // Wall time spent inside AddFrame, not CPU time; it is printed beside the drawing thread's CPU
  // seconds and is not subtracted from them.
  double waited = 0;
  {
    TAnimationWriter writer(path, input.width, input.height, false, input.animation);
    RenderFrames(input, input.animation.fps, frames, [&](int, RGBImage&& frame) {
      const auto handed = Clock::now();
      writer.AddFrame(std::move(frame));
      waited += Since(handed);
      return true;
    });
    // Finishing inside the measured span, with the writer destroyed at the end of this block,
    // counts the work left after the last frame as well.
    writer.Finish();
  }
  const double wall = Since(start);
  // The encoder's share is what remains of the process after the drawing and rasterizer threads,
  // so it needs no thread names and still includes threads that have ended. CPU divided by wall
  // time gives the busy cores: 12 s of CPU in 3 s is 4.
  const double process = ProcessSeconds() - process0, main = MainThreadSeconds() - main0,
               gl = ThreadsSeconds("llvmpipe") - gl0;
  std::printf("  pipeline CPU for %d frames in %.2f s: drawing thread %.2f s (%.2f waiting for the encoder), GL "
              "rasterizer threads %.2f s, encoder threads %.2f s; %.2f cores busy\n",
              frames, wall, main, waited, gl, process - main - gl, process / wall);
}

}  // namespace
}  // namespace glintara

int main(int argc, char** argv) {
  using namespace glintara;
  const bool brief = argc > 1 && std::strcmp(argv[1], "--brief") == 0;
  const std::string app = GLINTARA_APP_PATH;
  // The process id in the name keeps the files of two simultaneous runs apart.
  const fs::path folder = fs::temp_directory_path() / ("animate_bench_" + std::to_string(getpid()));
  fs::create_directories(folder);
  const std::string size = brief ? "320x180" : "1920x1080";
  const int frames = brief ? 3 : 30;
  // The duration matches the frame count at 30 frames a second: 30 frames give "1.000000", the
  // brief run's 3 give "0.100000".
  const std::string duration = Number(frames / 30.0);
  // Equal quality: one sharp sample per frame is exactly the still of its moment.
  const std::vector<std::string> sharp{"--shutter", "0", "--subdivisions", "1"};
  const std::string mp4 = (folder / "ours.mp4").string();

  std::vector<bench::TRival> rivals;
  // This entry must stay first: the table below takes rivals[0] as the reference of its ratios.
  rivals.push_back({"--animate, sharp frames", [&] {
                      std::vector<std::string> c{app, "--animate", mp4, "--size", size, "--duration", duration};
                      c.insert(c.end(), sharp.begin(), sharp.end());
                      return Timed(c);
                    }, {}});
  auto stills = [&] {
    double seconds = 0;
    for (int k = 0; k < frames; ++k) {
      char name[32];
      std::snprintf(name, sizeof name, "still-%04d.png", k);
      // Frame k shows the moment k/30 s, so the thirty stills run from 0 to 29/30 s and the end of
      // the duration itself is not drawn.
      seconds += Timed({app, "--render", (folder / name).string(), "--size", size, "--time", Number(k / 30.0)});
    }
    return seconds;
  };
  rivals.push_back({"30 --render --time stills", stills, {}});
  // The stills are drawn again in every run of this rival, so its time is a full drawing plus the
  // ffmpeg encoding and does not depend on the rival before it.
  rivals.push_back({"stills joined by ffmpeg", [&] {
                      const double drawn = stills();
                      return drawn + Timed({"ffmpeg", "-loglevel", "error", "-y", "-framerate", "30", "-i",
                                            (folder / "still-%04d.png").string(), "-c:v", "libx264", "-preset",
                                            "fast", "-crf", "20", "-pix_fmt", "yuv420p",
                                            (folder / "stills.mp4").string()});
                    }, {}});
  rivals.push_back({"--animate, blurred (default)", [&] {
                      return Timed({app, "--animate", mp4, "--size", size, "--duration", duration});
                    }, {}});
  // A trial run finds out whether Blender can be started: a missing program gives -1. The brief
  // run skips even that.
  const bool blender = !brief && Timed({"blender", "--version"}) > 0;
  const std::string script = (folder / "text.py").string();
  // The temporary stream is closed at the end of this statement, so the script is complete on disk
  // before Blender reads it.
  std::ofstream(script) << kBlenderScript;
  if (blender) {
    rivals.push_back({"Blender Workbench", [&] {
                        // Blender leaves what follows "--" to the script, which reads its four
                        // values from the end of sys.argv. The size can be fixed because this
                        // rival is added only in the full run.
                        return Timed({"blender", "-b", "--factory-startup", "--python", script, "--", "1920", "1080",
                                      std::to_string(frames), (folder / "blender-").string()});
                      }, {}});
  }
  std::printf("%d frames of %s as MP4, alternated rounds\n", frames, size.c_str());
  bench::RunInterleaved(rivals, brief ? 1 : 3, brief ? 1 : 5);
  const bench::TRival& ours = rivals[0];
  // A ratio below 1 means that --animate was faster: 2 s against 8 s prints 0.250. The first row
  // compares it with itself and prints 1.000.
  for (const bench::TRival& rival : rivals)
    std::printf("  %-30s min %7.2f s  median %7.2f s  %6.0f ms a frame   ours/this: min %.3f  median %.3f\n",
                rival.name.c_str(), rival.Min(), rival.Median(), rival.Median() * 1e3 / frames,
                ours.Min() / rival.Min(), ours.Median() / rival.Median());
  if (!brief && !blender) std::printf("  Blender is not installed: no Workbench figure\n");

  TPictureInput input;
  const auto x = size.find('x');
  input.width = std::stoi(size.substr(0, x));
  input.height = std::stoi(size.substr(x + 1));
  input.duration = frames / 30.0;
  // The first report uses the sharp settings of the first rival; the second opens the shutter and
  // takes the default subdivisions from a fresh input, since this one was set to 1.
  input.shutter = 0;
  input.subdivisions = 1;
  ReportPipelineCpu(input, mp4);
  input.shutter = 0.5;
  input.subdivisions = TPictureInput().subdivisions;
  ReportPipelineCpu(input, mp4);
  fs::remove_all(folder);
  return 0;
}
