// Floating-point control for the whole program: every exception masked, round to nearest,
// extended precision on the x87 unit, so bad arithmetic yields infinities or NaN, never a trap.
#pragma once

namespace glintara {

// Sets the x87 control word to 0x133F where there is an x87 unit, and masks every exception
// with round-to-nearest in the SSE control register. Called at program start, at window
// creation, at the start of every frame and after each outline-font creation.
void MaskFPExceptions();

}  // namespace glintara
