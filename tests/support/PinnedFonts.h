// Tests that pin glyph positions or pixels use only the fonts of the test
// configuration (the Liberation folder). It is named before fontconfig
// first starts, that is before main. A target that includes this defines
// ZEL_TEST_FONTCONFIG with zel_pin_test_fonts().
#pragma once

#include <cstdlib>

namespace testing_support {

inline const bool kFontsPinned = [] { return setenv("FONTCONFIG_FILE", ZEL_TEST_FONTCONFIG, 1) == 0; }();

}  // namespace testing_support
