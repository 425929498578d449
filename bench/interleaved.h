// Timings of rivals taken in turn, round after round, until the ratio of their medians holds
// still or a cap of rounds is reached; each reported by its minimum and median. And the
// suite's --brief flag, taken out of the arguments.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace glintara::bench {

// One rival: its name and a run that returns its own seconds (a run may time only part of
// what it does).
struct TRival {
  std::string name;
  std::function<double()> run;
  std::vector<double> seconds;  // one per round

  double Min() const { return seconds.empty() ? 0 : *std::min_element(seconds.begin(), seconds.end()); }
  double Median() const {
    std::vector<double> v = seconds;
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
  }
};

// Runs every rival once per round, in turn (the first one's turn moving each round, so no
// rival always follows the same one), at least `least` rounds and at most `most`; stops when
// every rival's median against the first one's has moved by under 2 % over the last three
// rounds.
inline void RunInterleaved(std::vector<TRival>& rivals, int least, int most) {
  std::vector<std::vector<double>> ratios(rivals.size());
  for (int round = 0; round < most; ++round) {
    for (std::size_t k = 0; k < rivals.size(); ++k) {
      TRival& rival = rivals[(k + round) % rivals.size()];
      rival.seconds.push_back(rival.run());
    }
    bool still = round + 1 >= least;
    for (std::size_t k = 1; k < rivals.size(); ++k) {
      ratios[k].push_back(rivals[k].Median() / rivals[0].Median());
      const std::size_t n = ratios[k].size();
      if (n < 4) {
        still = false;
        continue;
      }
      for (std::size_t back = 1; back <= 3; ++back)
        still = still && std::abs(ratios[k][n - 1 - back] / ratios[k][n - 1] - 1) < 0.02;
    }
    if (still) break;
  }
}

// Prints each rival's minimum and median (ms) and both against the first rival's.
inline void PrintInterleaved(const std::string& title, const std::vector<TRival>& rivals) {
  std::printf("%s (%zu rounds, interleaved)\n", title.c_str(), rivals.empty() ? 0 : rivals[0].seconds.size());
  for (const TRival& r : rivals) {
    std::printf("  %-34s min %9.2f ms  median %9.2f ms", r.name.c_str(), r.Min() * 1e3, r.Median() * 1e3);
    if (&r != &rivals[0])
      std::printf("  ratio min %.3f median %.3f", r.Min() / rivals[0].Min(), r.Median() / rivals[0].Median());
    std::printf("\n");
  }
  std::fflush(stdout);
}

// Whether the arguments hold --brief (one short pass, as the test suite runs a benchmark),
// which is then taken out of them, so that the benchmark library reads only its own.
inline bool TakeBriefFlag(int& argc, char** argv) {
  bool brief = false;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--brief") == 0) {
      brief = true;
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  return brief;
}

}  // namespace glintara::bench
