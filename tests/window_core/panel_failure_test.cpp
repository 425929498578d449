// The text that reports a failed rendering context: both codes in decimal, and errno as the
// last error.
#include "window_core/panel_failure.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace glintara {
namespace {

TEST(PanelFailureMessageTest, QuotesBothCodesInDecimal) {
  struct Case {
    const char* expected;
    std::uint32_t errorCode;
    unsigned long lastError;
  };
  const Case cases[] = {{"GLPanel Failure:2 error code 2000", 2, 2000},
                        {"GLPanel Failure:1 error code 0", 1, 0},
                        {"GLPanel Failure:5 error code 4294967295", 5, 4294967295ul}};
  for (const Case& c : cases) EXPECT_EQ(c.expected, PanelFailureMessage(c.errorCode, c.lastError));
  errno = ENOENT;
  EXPECT_EQ(static_cast<unsigned long>(ENOENT), LastSystemError());
}

}  // namespace
}  // namespace glintara
