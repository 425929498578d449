// Shared frame of the benchmarks that measure the real main window on a private Xvfb: the
// toolkit started, the window shown with its first frame drawn, a median of timings.
#pragma once

#include <functional>
#include <vector>

namespace glintara {

class TForm1;

namespace bench {

// The middle value of the timings (the upper one of the middle two); 0 for none.
double Median(std::vector<double> v);

// Starts the toolkit on a private Xvfb, shows a fresh main window and draws its first frame
// (context, GL set-up, the default outline scene), runs `measure` on it, then closes it all.
// `prepare` runs on the window before it is shown. Returns the process exit code: 1 when the
// toolkit does not start.
int RunOnMainWindow(int& argc, char** argv, const std::function<void(TForm1*)>& prepare,
                    const std::function<void(TForm1*)>& measure);

}  // namespace bench
}  // namespace glintara
