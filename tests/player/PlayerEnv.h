// A headless player environment for in-process tests: the step clock, a
// known desktop, the program's texts, and fresh captures.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "ZELPlayerStrings.h"
#include "platform/Platform.h"

namespace player_test {

class HeadlessPlayer {
public:
    explicit HeadlessPlayer(const std::string& screen = "800x600x32", const std::string& registry = "")
        : m_video("ZEL_VIDEO", "headless"), m_screen("ZEL_SCREEN", screen), m_clock("ZEL_CLOCK", "step:40"),
          m_registry("ZEL_REGISTRY", m_dir.File("registry.reg")) {
        testing_support::WriteBytes(m_dir.File("registry.reg"), std::vector<uint8_t>(registry.begin(), registry.end()));
        // Comes after the variables are set and the registry file is written, so that the reload
        // picks up this object's values.
        platform::ReloadSettings();
        platform::test::ClearCaptures();
        platform::test::ResetVersion();
        ZELInstallStringTable();
    }
    const testing_support::TempDir& Dir() const { return m_dir; }

private:
    // Must stay the first member: members are initialised in declaration order, and m_registry's
    // initialiser already calls m_dir.File.
    testing_support::TempDir m_dir;
    testing_support::ScopedEnv m_video;
    testing_support::ScopedEnv m_screen;
    testing_support::ScopedEnv m_clock;
    testing_support::ScopedEnv m_registry;
};

}  // namespace player_test
