// Floating-point control for the whole program: every exception masked, round to nearest,
// extended precision on the x87 unit.
#include "scene/fpmask.h"

#include <cfenv>

#if defined(__i386__) || defined(__x86_64__)
#include <fpu_control.h>
#include <xmmintrin.h>
#endif

namespace glintara {

void MaskFPExceptions() {
#if defined(__i386__) || defined(__x86_64__)
  // 0x133F: all six exceptions masked, 64-bit mantissa, round to nearest.
  fpu_control_t cw = 0x133F;
  _FPU_SETCW(cw);
  // MXCSR: the six mask bits (0x1F80) set, rounding field (0x6000) to nearest; FTZ/DAZ untouched.
  _mm_setcsr((_mm_getcsr() | 0x1F80u) & ~0x6000u);
#else
  std::fenv_t env;
  std::feholdexcept(&env);
  std::fesetround(FE_TONEAREST);
#endif
}

}  // namespace glintara
