// Writing the text's mesh as an STL file: `glintara-mesh` and `glintara --mesh` against
// OpenSCAD extruding the same text in the same face to STL, each a whole process run,
// alternated in the same run, for "Glintara" and for a text of 200 characters; prints minimum
// and median wall times and ratios. (`glintara` loads its window toolkit and GL libraries at
// start, which glintara-mesh does not.)
// Ours is at the default deviation for meshes (0.005 em); OpenSCAD at its default curve
// resolution, which is coarser: its largest chord error on "Glintara", measured against our
// mesh at 0.0002 em, is about 0.027 em.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Wall seconds of one run of a shell command; negative when it fails.
double Run(const std::string& command) {
  const auto start = Clock::now();
  const int status = std::system((command + " >/dev/null 2>&1").c_str());
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return status == 0 ? seconds : -1;
}

std::uint32_t Facets(const fs::path& stl) {
  std::ifstream in(stl, std::ios::binary);
  char header[84] = {};
  in.read(header, 84);
  std::uint32_t count = 0;
  std::memcpy(&count, header + 80, 4);
  return count;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const bool brief = argc > 1 && std::strcmp(argv[1], "--brief") == 0;  // one pass, for the test suite
  const int repetitions = brief ? 1 : 15;
  const fs::path dir = fs::temp_directory_path() / ("glintara-mesh-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string longText;
  while (longText.size() < 200) longText += "Sphinx of black quartz, judge my vow. ";
  longText.resize(200);
  const bool haveOpenscad = std::system("command -v openscad >/dev/null 2>&1") == 0;
  std::printf("STL of the text in Comic Neue, extruded 0.07 em; %d alternated runs each\n", repetitions);
  std::printf("%-10s %-13s %10s %10s %8s %s\n", "text", "program", "min ms", "median ms", "facets", "median/OpenSCAD");
  for (const std::string& text : {std::string("Glintara"), longText}) {
    const fs::path scad = dir / "text.scad", theirs = dir / "openscad.stl", ours = dir / "glintara.stl";
    std::ofstream(scad) << "linear_extrude(height=0.07) text(\"" << text << "\", size=1, font=\"Comic Neue\");\n";
    const std::string arguments =
        " --mesh '" + ours.string() + "' --text '" + text + "' --font 'Comic Neue' --height 1";
    const std::string ourCommand = "'" GLINTARA_MESH_PATH "'" + arguments;
    const std::string appCommand = "'" GLINTARA_APP_PATH "'" + arguments;
    const std::string theirCommand =
        "openscad --export-format binstl -o '" + theirs.string() + "' '" + scad.string() + "'";
    std::vector<double> ourTimes, appTimes, theirTimes;
    for (int r = 0; r < repetitions; ++r) {
      // Alternated, each in turn first, so none always runs on a warmer machine.
      for (int k = 0; k < 3; ++k) {
        const int which = (r + k) % 3;
        if (which == 0) {
          const double t = Run(ourCommand);
          if (t < 0) return std::fprintf(stderr, "glintara-mesh failed\n"), 1;
          ourTimes.push_back(t);
        } else if (which == 1) {
          const double t = Run(appCommand);
          if (t < 0) return std::fprintf(stderr, "glintara --mesh failed\n"), 1;
          appTimes.push_back(t);
        } else if (haveOpenscad) {
          const double t = Run(theirCommand);
          if (t >= 0) theirTimes.push_back(t);
        }
      }
    }
    const char* label = text.size() > 10 ? "200 chars" : "Glintara";
    const double theirMedian = Median(theirTimes);
    for (const auto& [name, times] : {std::pair{"glintara-mesh", &ourTimes}, std::pair{"glintara", &appTimes}}) {
      std::printf("%-10s %-13s %10.1f %10.1f %8u %.3f (goal <= 0.5)\n", label, name,
                  1e3 * *std::min_element(times->begin(), times->end()), 1e3 * Median(*times), Facets(ours),
                  theirMedian > 0 ? Median(*times) / theirMedian : 0.0);
    }
    if (!theirTimes.empty()) {
      std::printf("%-10s %-13s %10.1f %10.1f %8u\n", label, "OpenSCAD",
                  1e3 * *std::min_element(theirTimes.begin(), theirTimes.end()),
                  1e3 * theirMedian, Facets(theirs));
    }
  }
  fs::remove_all(dir);
  return 0;
}
