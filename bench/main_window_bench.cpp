// Shared frame of the benchmarks that measure the real main window on a private Xvfb: the
// toolkit started, the window shown with its first frame drawn, a median of timings.
#include "main_window_bench.h"

#include "app/form1.h"

#include "support/gui_support.h"
#include "support/private_display.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/init.h>

#include <algorithm>
#include <cstdio>

namespace glintara::bench {

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

int RunOnMainWindow(int& argc, char** argv, const std::function<void(TForm1*)>& prepare,
                    const std::function<void(TForm1*)>& measure) {
  benchmark::Initialize(&argc, argv);
  test::EnsureOwnPrivateDisplay();
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
    std::fprintf(stderr, "the toolkit did not start on the private display\n");
    return 1;
  }
  auto* form = new TForm1();  // owned by the window tree until Destroy
  if (prepare) prepare(form);
  form->Show();
  test::PumpEvents();
  form->GLPanel1->Redraw();
  test::PumpEvents();
  measure(form);
  form->Destroy();
  test::PumpEvents();
  wxTheApp->OnExit();
  wxEntryCleanup();
  benchmark::Shutdown();
  return 0;
}

}  // namespace glintara::bench
