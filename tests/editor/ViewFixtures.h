// A full-screen view on a window of its own, as the player makes it, and
// the emulated display it runs on in the view tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "PngFile.h"
#include "TestFiles.h"
#include "ZELHiddenWindowView.h"
#include "ZELScreenSaverView.h"
#include "platform/DDraw.h"
#include "platform/Platform.h"

namespace editor_test {

class TestView : public ZELHiddenWindowView {
public:
    TestView() : ZELHiddenWindowView("ViewTestWindow", 640, 480) {}
};

// The emulated display: desktop, modes (empty: the display's own list) and
// faults, the headless desktop picture, and frames dumped to a folder of the
// test's own.
class Display {
public:
    Display(const std::string& screen, const std::string& modes, const std::string& faults = "")
        : m_video("ZEL_VIDEO", "headless"), m_screen("ZEL_SCREEN", screen), m_clock("ZEL_CLOCK", "step:40"),
          m_modes("ZEL_MODES", modes), m_faults("ZEL_FAULTS", faults), m_dump("ZEL_DUMP", m_dir.File("frames")) {
        if (modes.empty()) unsetenv("ZEL_MODES");
        unsetenv("ZEL_DESKTOP_IMAGE");
        platform::ReloadSettings();
        platform::test::ClearCaptures();
        platform::test::ForgetDesktopPicture();
    }
    ~Display() { platform::ReloadSettings(); }
    const testing_support::TempDir& Dir() const { return m_dir; }
    // The frames dumped so far, in order.
    std::vector<std::string> Frames() const {
        std::vector<std::string> files;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir.File("frames"), ec))
            files.push_back(entry.path().string());
        std::sort(files.begin(), files.end());
        return files;
    }
    testing_support::RgbImage LastFrame() const {
        std::vector<std::string> files = Frames();
        testing_support::RgbImage image;
        EXPECT_FALSE(files.empty());
        if (!files.empty()) {
            EXPECT_TRUE(testing_support::ReadPng(files.back(), image));
        }
        return image;
    }

private:
    testing_support::TempDir m_dir;
    testing_support::ScopedEnv m_video, m_screen, m_clock, m_modes, m_faults, m_dump;
};

}  // namespace editor_test
