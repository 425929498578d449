// Entry of a GUI test binary: the shared main starts the toolkit on the private Xvfb with
// the application object that each suite supplies here.
#pragma once

class wxApp;

namespace glintara::test {

// The application object the GUI tests run under (owned by the toolkit once started).
wxApp* MakeTestApp();

}  // namespace glintara::test
