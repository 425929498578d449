// Entry of a GUI test binary: each suite supplies its application object here.
#pragma once

class wxApp;

namespace glintara::test {

// The application object the GUI tests run under (owned by the toolkit once started).
wxApp* MakeTestApp();

}  // namespace glintara::test
