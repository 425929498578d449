// The status line under the drawing area: the text that names what the last frame drew and
// how long it took.
#include "render/render_status.h"

#include <cstdio>

namespace glintara {
namespace {

// Builds the status text from a filled frame report. The kind picks the wording: four kinds have a
// fixed phrase, while the outline composes its own from the sample count and the blending used.
// The elapsed time closes that phrase, and a warning, if there is one, follows it. A scheme
// outside 0 to 3 reads as "no weights".
const char* SchemeName(int scheme) {
  static const char* const names[] = {"None", "Selected first weight", "Linear", "Exponent"};
  return scheme >= 0 && scheme < 4 ? names[scheme] : "no weights";
}

std::string Seconds(double seconds) {
  char text[32];
  // Two decimals below ten seconds, one from there on: 9.5 gives "9.50 s", 12.34 gives "12.3 s".
  std::snprintf(text, sizeof text, seconds < 10 ? "%.2f s" : "%.1f s", seconds);
  return text;
}

}  // namespace

namespace {

std::string FrameText(const TFrameReport& report) {
  const std::string time = " in " + Seconds(report.seconds);
  switch (report.kind) {
    case TFrameReport::noScene:
      return "No scene yet: cleared" + time;
    case TFrameReport::cleared:
      return "Background: cleared" + time;
    case TFrameReport::incomplete:
      return "Scene incomplete: cleared" + time;
    case TFrameReport::foam:
      return "Foam: 1 pass" + time;
    case TFrameReport::outline:
      break;
  }
  std::string text = std::to_string(report.samples) + (report.samples == 1 ? " sample" : " samples");
  if (report.accumulated) {
    text += std::string(", blurred (") + SchemeName(report.scheme) + ")";
  } else {
    text += ", drawn over each other";
  }
  return text + time;
}

}  // namespace

std::string RenderStatusText(const TFrameReport& report) {
  const std::string text = FrameText(report);
  return report.warning.empty() ? text : text + "; " + report.warning;
}

}  // namespace glintara
