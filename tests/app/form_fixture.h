// A fresh main window per test, shown on the private Xvfb, closed again afterwards; the base
// of the main window's GUI tests.
#pragma once

#include "app/form1.h"
#include "support/gui_support.h"

#include <gtest/gtest.h>

namespace glintara::test {

class FormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = new TForm1();
    ASSERT_TRUE(ShowAndWait(form));
  }
  void TearDown() override {
    if (form != nullptr) form->Destroy();
    PumpEvents();
  }

  TForm1* form = nullptr;
};

}  // namespace glintara::test
