// Runs a test under chosen settings: the listed variables are set, every
// other player variable is cleared, and the settings are reloaded. The
// previous environment comes back afterwards, so tests do not depend on
// the order they run in.
#pragma once

#include <cstdlib>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Platform.h"

class ScopedSettings {
public:
    struct Variable {
        const char* name;
        const char* value;
    };
    using Variables = std::vector<Variable>;

    ScopedSettings(std::initializer_list<Variable> variables = {}) : ScopedSettings(Variables(variables)) {}

    explicit ScopedSettings(const Variables& variables) {
        for (const char* name : kNames) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
            unsetenv(name);
        }
        setenv("ZEL_VIDEO", "headless", 1);  // never a real window in a test, unless asked for
        for (const auto& [name, value] : variables) setenv(name, value, 1);
        platform::ReloadSettings();
        platform::test::ClearCaptures();
    }

    ~ScopedSettings() {
        for (const auto& [name, value] : saved_) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
        platform::ReloadSettings();
    }

    ScopedSettings(const ScopedSettings&) = delete;
    ScopedSettings& operator=(const ScopedSettings&) = delete;

private:
    static constexpr const char* kNames[] = {
        "ZEL_VIDEO", "ZEL_SCREEN", "ZEL_CLOCK",      "ZEL_SEED",     "ZEL_FRAMES",     "ZEL_AUDIO",
        "ZEL_INPUT", "ZEL_DUMP",   "ZEL_DUMP_EVERY", "ZEL_REGISTRY", "ZEL_DEBUG_FILE", "ZEL_DEBUG", "ZEL_WAV", "ZEL_SOUNDFONT",
    };
    std::map<std::string, std::optional<std::string>> saved_;
};
