// The real sample files (from Debian packages) live beside the project, in
// ../shared/realdata. A checkout without them skips the tests that read them.
#pragma once

#include <filesystem>

#include <gtest/gtest.h>

#define ZEL_SKIP_WITHOUT_REALDATA()                                                  \
    do {                                                                             \
        if (!std::filesystem::is_directory(ZEL_REALDATA_DIR))                        \
            GTEST_SKIP() << "no real samples at " << ZEL_REALDATA_DIR;               \
    } while (0)
