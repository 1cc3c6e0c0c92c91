// The real sample files (from Debian packages) live beside the project, in
// ../shared/realdata, or wherever ZEL_REALDATA points when the tests run: the
// variable is read at run time so that one build can be pointed at another
// copy. A run without them skips the tests that read them, naming the folder
// it looked in.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace testing_support {

inline std::string RealDataDir() {
    const char* chosen = std::getenv("ZEL_REALDATA");
    return chosen && *chosen ? chosen : ZEL_REALDATA_DIR;
}

inline std::string RealDataPath(const std::string& relative) { return RealDataDir() + "/" + relative; }

}  // namespace testing_support

#define ZEL_SKIP_WITHOUT_REALDATA()                                                                    \
    do {                                                                                               \
        const std::string zelRealDataDir = testing_support::RealDataDir();                             \
        if (!std::filesystem::is_directory(zelRealDataDir))                                            \
            GTEST_SKIP() << "no real samples at " << zelRealDataDir << " (set ZEL_REALDATA to their folder)"; \
    } while (0)
