// Many pictures: one `glintara --batch` file against the same pictures made by as many
// separate `glintara --render` runs (what a shell loop does), and the batch split over two and
// four worker processes; files compared byte for byte; the batch's peak memory at 100 and at
// 1000 jobs.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench/interleaved.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using glintara::bench::TRival;

constexpr int kWidth = 640, kHeight = 360;

// A started run of the program in `folder`, its output thrown away.
pid_t Start(const fs::path& folder, const std::vector<std::string>& arguments) {
  const pid_t pid = fork();
  if (pid == 0) {
    unsetenv("DISPLAY");
    if (chdir(folder.c_str()) != 0) _exit(127);
    std::freopen("/dev/null", "w", stderr);
    std::vector<char*> argv{const_cast<char*>(GLINTARA_APP_PATH)};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

// Waits for the run; its peak resident memory (KiB) goes to maxRss. Exits on a failed run.
void Wait(pid_t pid, long* maxRss = nullptr) {
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "batch_bench: a glintara run failed (status %d)\n", status);
    std::exit(1);
  }
  if (maxRss != nullptr) *maxRss = usage.ru_maxrss;
}

double Seconds(const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string Text(int job) { return "Card " + std::to_string(job + 1); }
std::string File(int job) { return "card" + std::to_string(job) + ".png"; }

void WriteBatch(const fs::path& path, int jobs) {
  std::ofstream out(path);
  for (int job = 0; job < jobs; ++job)
    out << R"({"render": ")" << File(job) << R"(", "text": ")" << Text(job) << R"(", "size": [)" << kWidth << ", "
        << kHeight << "]}\n";
}

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

int main(int argc, char** argv) {
  const bool brief = argc > 1 && std::strcmp(argv[1], "--brief") == 0;
  const int jobs = brief ? 4 : 100;
  const fs::path root = fs::temp_directory_path() / ("glintara-batch-bench-" + std::to_string(getpid()));
  const fs::path separate = root / "separate", batch = root / "batch", two = root / "two", four = root / "four";
  for (const fs::path& folder : {separate, batch, two, four}) {
    fs::create_directories(folder);
    WriteBatch(folder / "jobs.jsonl", jobs);
  }

  const std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight);
  std::vector<TRival> rivals = {
      {std::to_string(jobs) + " separate --render runs",
       [&] {
         return Seconds([&] {
           for (int job = 0; job < jobs; ++job)
             Wait(Start(separate, {"--render", File(job), "--text", Text(job), "--size", size}));
         });
       }},
      {"one --batch run", [&] { return Seconds([&] { Wait(Start(batch, {"--batch", "jobs.jsonl"})); }); }},
      {"one --batch run, --workers 2",
       [&] { return Seconds([&] { Wait(Start(two, {"--batch", "jobs.jsonl", "--workers", "2"})); }); }},
      {"one --batch run, --workers 4",
       [&] { return Seconds([&] { Wait(Start(four, {"--batch", "jobs.jsonl", "--workers", "4"})); }); }},
  };
  glintara::bench::RunInterleaved(rivals, brief ? 1 : 3, brief ? 1 : 8);
  glintara::bench::PrintInterleaved(std::to_string(jobs) + " pictures of " + size, rivals);

  int same = 0;
  for (int job = 0; job < jobs; ++job) {
    const std::string alone = Bytes(separate / File(job));
    same += !alone.empty() && alone == Bytes(batch / File(job)) && alone == Bytes(two / File(job)) &&
            alone == Bytes(four / File(job));
  }
  std::printf("  files byte for byte the same as the separate runs': %d of %d\n", same, jobs);

  // Peak memory of whole batches of small pictures, the fonts reused throughout.
  const fs::path memory = root / "memory";
  fs::create_directories(memory);
  for (int count : brief ? std::vector<int>{10, 20} : std::vector<int>{100, 1000}) {
    WriteBatch(memory / "jobs.jsonl", count);
    long maxRss = 0;
    Wait(Start(memory, {"--batch", "jobs.jsonl"}), &maxRss);
    std::printf("  peak RSS of a batch of %4d jobs: %.1f MiB\n", count, maxRss / 1024.0);
  }
  fs::remove_all(root);
  return same == jobs ? 0 : 1;
}
