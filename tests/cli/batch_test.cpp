// `glintara --batch` as a script runs it, with no display: failing lines reported with their
// numbers while the rest are written, each job's file the same as its single command's, the
// shards covering every job once, and the outline font built once for many jobs of one face.
#include "export_support.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace glintara::test {
namespace {

// Both fields keep their defaults when no pipe can be made, so that failure shows as status -1,
// which no test here expects.
struct BatchRun {
  int status = -1;  // exit code, or -1 when the program did not end normally
  std::string err;  // standard error
};

// Runs the program in `folder` with these arguments and no display.
BatchRun Glintara(const std::string& folder, const std::vector<std::string>& arguments) {
  int err[2];
  if (pipe(err) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // Changing folder in the child alone lets job files and outputs be named relative to the
    // temporary folder, while the test process keeps its own working directory. An exit with 127
    // matches none of the statuses the tests expect.
    if (chdir(folder.c_str()) != 0) _exit(127);
    dup2(err[1], STDERR_FILENO);
    close(err[0]);
    // The array borrows the characters of the strings in `arguments`, which stay alive until execv
    // replaces the process. execv needs the closing null pointer to find the end of the list.
    std::vector<char*> argv{const_cast<char*>(GLINTARA_APP_PATH)};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit, unlike exit, skips the exit handlers and buffered
    // output that the child copied from the test process.
    _exit(127);
  }
  // The parent has to drop its own copy of the write end: while it is open, read never reports the
  // end of the stream and the loop below would hang.
  close(err[1]);
  BatchRun run;
  char buffer[4096];
  ssize_t n;
  while ((n = read(err[0], buffer, sizeof buffer)) > 0) run.err.append(buffer, n);
  close(err[0]);
  int status = 0;
  // Waiting comes after the pipe is drained. A child with more to say than the pipe holds would
  // block in its write, and a parent already waiting here would block with it.
  waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Each string becomes one line, so element i lands on line i + 1 and an empty string makes a blank
// line. The stream closes on return, so the file is complete before the program is started on it.
void WriteBatch(const std::string& path, const std::vector<std::string>& lines) {
  std::ofstream out(path, std::ios::binary);
  for (const std::string& line : lines) out << line << "\n";
}

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

TEST(BatchTest, AFailingLineIsReportedWithItsNumberAndTheOtherJobsAreWritten) {
  struct Bad {
    std::string line;
    std::string reason;  // in the line's report
  };
  // Order matters here: row i is looked up by line number i + 3, and its picture, where it names
  // one, is x(i + 1).png.
  const std::vector<Bad> bad = {
      {R"({"render": "x1.png", "text": "A")", "not JSON"},
      {R"(["render", "x2.png"])", "not a JSON object"},
      {R"({"render": "x3.png", "colour": "1,0,0"})", "\"colour\" is no option"},
      {R"({"render": "x4.png", "size": [0, 10]})", "--size: \"0x10\""},
      {R"({"render": "x5.png", "subdivisions": "many"})", "--subdivisions: \"many\""},
      {R"({"render": "x6.png", "no-antialias": "yes"})", "\"no-antialias\" takes true"},
      {R"({"text": "no file"})", "no \"render\""},
      {R"({"render": "no-such-folder/x8.png", "size": [8, 8]})", "no-such-folder/x8.png"},
  };
  TempFolder folder;
  std::vector<std::string> lines = {R"({"render": "first.png", "size": [16, 8]})", ""};
  for (const Bad& b : bad) lines.push_back(b.line);
  lines.push_back(R"({"render": "last.png", "size": [16, 8], "mode": "foam"})");
  WriteBatch(folder.Path("jobs.jsonl"), lines);

  // In one process, and split over three worker processes whose reports come together.
  for (const std::string workers : {"1", "3"}) {
    // Without removing the pictures of the previous pass, the second pass could decode stale files
    // and succeed with nothing written. In the first pass there is nothing to remove, which is no
    // error.
    std::filesystem::remove(folder.Path("first.png"));
    std::filesystem::remove(folder.Path("last.png"));
    const BatchRun run = Glintara(folder.Path(""), {"--batch", "jobs.jsonl", "--workers", workers});
    EXPECT_EQ(1, run.status) << run.err;
    for (std::size_t i = 0; i < bad.size(); ++i) {
      const std::string report = "glintara: jobs.jsonl:" + std::to_string(i + 3) + ": ";
      const std::size_t at = run.err.find(report);
      ASSERT_NE(std::string::npos, at) << report << "\n" << run.err;
      // The report is cut at its line end, so the reason has to stand on the same line as the
      // number and cannot be borrowed from another job's report.
      const std::string reported = run.err.substr(at, run.err.find('\n', at) - at);
      EXPECT_NE(std::string::npos, reported.find(bad[i].reason)) << reported;
      EXPECT_FALSE(Exists(folder.Path("x" + std::to_string(i + 1) + ".png")));
    }
    EXPECT_EQ("PNG", DecodeImage(folder.Path("first.png"), {}).format) << workers;
    EXPECT_EQ("PNG", DecodeImage(folder.Path("last.png"), {}).format) << workers;
    // Ten jobs are the first, the eight bad ones and the last. The leading newline requires the
    // total to start a line of its own, and it has to be the same with three workers as with one.
    EXPECT_NE(std::string::npos, run.err.find("\n10 jobs: 2 written, 8 failed\n")) << run.err;
  }
}

// Status 2 is for a batch refused as a whole, in contrast to the 1 of a batch in which some jobs
// failed.
TEST(BatchTest, AWholeBatchThatCannotBeReadExitsTwo) {
  TempFolder folder;
  std::filesystem::create_directory(folder.Path("folder.jsonl"));
  WriteBatch(folder.Path("good.jsonl"), {R"({"render": "a.png", "size": [8, 8]})"});
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  // The shard rows sit at the edges of index/count: with a count of 2 the indexes are 0 and 1, so
  // "2/2" is refused, as are a zero count, a negative index, a missing count and trailing text.
  // For workers, 0 and 65 are refused.
  const std::vector<Case> cases = {
      {{"--batch", "missing.jsonl"}, "\"missing.jsonl\" cannot be read"},
      {{"--batch", "folder.jsonl"}, "\"folder.jsonl\" is a folder"},
      {{"--batch", "good.jsonl", "--size", "8x8"}, "only --shard, --workers and --verbose go with it"},
      {{"--batch", "good.jsonl", "--shard", "2/2"}, "--shard: \"2/2\""},
      {{"--batch", "good.jsonl", "--shard", "0/0"}, "--shard: \"0/0\""},
      {{"--batch", "good.jsonl", "--shard", "-1/2"}, "--shard: \"-1/2\""},
      {{"--batch", "good.jsonl", "--shard", "1"}, "--shard: \"1\""},
      {{"--batch", "good.jsonl", "--shard", "0/2x"}, "--shard: \"0/2x\""},
      {{"--batch", "good.jsonl", "--workers", "0"}, "--workers: \"0\""},
      {{"--batch", "good.jsonl", "--workers", "65"}, "--workers: \"65\""},
  };
  for (const Case& c : cases) {
    const BatchRun run = Glintara(folder.Path(""), c.arguments);
    EXPECT_EQ(2, run.status) << c.message << "\n" << run.err;
    EXPECT_NE(std::string::npos, run.err.find(c.message)) << run.err;
  }
  // The job in good.jsonl could be run, so a missing a.png shows that the bad options stopped the
  // program before any job was carried out.
  EXPECT_FALSE(Exists(folder.Path("a.png")));
}

// Each job against its own single command, in one batch whose pictures of either mode follow
// one another on the same context, fonts and all.
TEST(BatchTest, EachJobWritesTheSameFileAsTheSameOptionsOnTheCommandLine) {
  // The output file has to be the second element of `command`, since the comparison below takes
  // its name from there.
  struct Case {
    std::string job;
    std::vector<std::string> command;
  };
  // The rows also vary how a value is written in JSON: a size as [96, 64] or "96x64", a vector as
  // an array or a string, and a flag as true. A flag set to false, as in p4, has to equal leaving
  // the option out.
  const std::vector<Case> cases = {
      {R"({"render": "p1.png", "text": "Batch", "size": [96, 64]})",
       {"--render", "p1.png", "--text", "Batch", "--size", "96x64"}},
      {R"({"render": "p2.png", "mode": "foam", "text": "Foam", "size": "96x64", "seed": 7, "kind": "cubes", "multicolored": true})",
       {"--render", "p2.png", "--mode", "foam", "--text", "Foam", "--size", "96x64", "--seed", "7", "--kind", "cubes",
        "--multicolored"}},
      {R"({"render": "p3.png", "text": "AVATAR", "size": [96, 64], "no-kerning": true, "position": [0.25, -0.5, 0], "subdivisions": 4, "accum": "linear"})",
       {"--render", "p3.png", "--text", "AVATAR", "--size", "96x64", "--no-kerning", "--position", "0.25,-0.5,0",
        "--subdivisions", "4", "--accum", "linear"}},
      {R"({"render": "p4.png", "text": "Batch", "size": [96, 64], "transparent": true, "background": [0.2, 0.4, 0.6], "no-antialias": false})",
       {"--render", "p4.png", "--text", "Batch", "--size", "96x64", "--transparent", "--background", "0.2,0.4,0.6"}},
      {R"({"render": "p5.bmp", "text": "Zeit", "size": [64, 96], "time": 0.5, "view": "10,20,0"})",
       {"--render", "p5.bmp", "--text", "Zeit", "--size", "64x96", "--time", "0.5", "--view", "10,20,0"}},
      {R"({"mesh": "p6.stl", "text": "Hi", "depth": 0.1})", {"--mesh", "p6.stl", "--text", "Hi", "--depth", "0.1"}},
      {R"({"render": "p7.png", "text": "Batch", "size": [96, 64], "bevel": 0.03, "bevel-profile": "chamfer"})",
       {"--render", "p7.png", "--text", "Batch", "--size", "96x64", "--bevel", "0.03", "--bevel-profile", "chamfer"}},
      {R"({"animate": "p8.gif", "text": "Go", "size": [64, 48], "fps": 5, "duration": 0.6})",
       {"--animate", "p8.gif", "--text", "Go", "--size", "64x48", "--fps", "5", "--duration", "0.6"}},
  };
  // Both sides use the same relative names, so they need separate folders or the single commands
  // would overwrite the batch's files.
  TempFolder batch, single;
  std::vector<std::string> lines;
  for (const Case& c : cases) lines.push_back(c.job);
  WriteBatch(batch.Path("jobs.jsonl"), lines);
  const BatchRun run = Glintara(batch.Path(""), {"--batch", "jobs.jsonl"});
  ASSERT_EQ(0, run.status) << run.err;
  for (const Case& c : cases) {
    const BatchRun alone = Glintara(single.Path(""), c.command);
    ASSERT_EQ(0, alone.status) << alone.err;
    const std::string file = c.command[1];
    const std::string made = ReadFileText(batch.Path(file));
    // Two empty texts would compare equal, so the batch's file must first be shown to have
    // content.
    EXPECT_FALSE(made.empty()) << file;
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing the bytes of both binary files.
    EXPECT_TRUE(made == ReadFileText(single.Path(file))) << file << " differs from its single command's";
  }
}

// The files a run wrote, from its --verbose lines.
std::vector<std::string> Written(const std::string& err) {
  std::vector<std::string> files;
  std::istringstream in(err);
  for (std::string line; std::getline(in, line);) {
    // The marker ": wrote " is 8 characters long, so the rest of the line is the file name: "...:
    // wrote j3.stl" gives "j3.stl". Files are returned in the order they were reported.
    const std::size_t at = line.find(": wrote ");
    if (at != std::string::npos) files.push_back(line.substr(at + 8));
  }
  return files;
}

TEST(BatchTest, TheShardsOfABatchRunEveryJobExactlyOnce) {
  TempFolder folder;
  std::vector<std::string> lines, all;
  for (int job = 0; job < 11; ++job) {
    const std::string file = "j" + std::to_string(job) + ".stl";
    lines.push_back(R"({"mesh": ")" + file + R"(", "text": "i"})");
    if (job % 4 == 1) lines.push_back("   ");  // no job
    all.push_back(file);
  }
  WriteBatch(folder.Path("jobs.jsonl"), lines);
  // Eleven jobs divide evenly by neither 3 nor 4, so the shards differ in size: 4, 4 and 3 jobs,
  // or 3, 3, 3 and 2.
  for (int count : {1, 3, 4}) {
    // A multiset keeps duplicates, so a job run by two shards shows up as surely as one run by
    // none.
    std::multiset<std::string> seen;
    for (int index = 0; index < count; ++index) {
      const std::string shard = std::to_string(index) + "/" + std::to_string(count);
      const BatchRun run = Glintara(folder.Path(""), {"--batch", "jobs.jsonl", "--shard", shard, "--verbose"});
      ASSERT_EQ(0, run.status) << run.err;
      const std::vector<std::string> files = Written(run.err);
      // Shard index/count takes every count-th job starting at index, in order: 1/3 writes j1, j4,
      // j7 and j10. A shard that wrote too few files passes this loop and is caught by the
      // comparison of the whole set.
      for (std::size_t k = 0; k < files.size(); ++k)
        EXPECT_EQ("j" + std::to_string(index + static_cast<int>(k) * count) + ".stl", files[k]) << shard;
      seen.insert(files.begin(), files.end());
    }
    EXPECT_EQ(std::multiset<std::string>(all.begin(), all.end()), seen) << "shards of " << count;
  }
}

// Jobs of one face share its font; another face gets a font of its own.
TEST(BatchTest, ManyJobsOfOneFaceBuildItsFontOnce) {
  TempFolder folder;
  std::vector<std::string> lines;
  for (int job = 0; job < 12; ++job) {
    // The other face comes in the middle, so the jobs after it have to find the first font still
    // kept. That gives 2 fonts built for 12 jobs and 10 reuses; rebuilding at each change of face
    // would give 3.
    const std::string face = job == 5 ? R"(, "font": "DejaVu Serif")" : "";
    lines.push_back(R"({"render": "f)" + std::to_string(job) + R"(.png", "size": [16, 16], "text": "Job )" +
                    std::to_string(job) + "\"" + face + "}");
  }
  WriteBatch(folder.Path("jobs.jsonl"), lines);
  const BatchRun run = Glintara(folder.Path(""), {"--batch", "jobs.jsonl", "--verbose"});
  ASSERT_EQ(0, run.status) << run.err;
  EXPECT_NE(std::string::npos, run.err.find("outline fonts: 2 built, 10 reused\n")) << run.err;
}

}  // namespace
}  // namespace glintara::test
