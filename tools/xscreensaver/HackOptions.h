// The hack's command line and the choice of the window it draws in.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace hack {

enum class WindowChoice { Unset, WindowId, Root, OwnWindow };

struct Options {
    WindowChoice window = WindowChoice::Unset;
    std::string windowId;   // -window-id
    std::string document;   // -document: a document, a self-playing copy, or a folder
    int cycleSeconds = 0;   // -cycle: 0 plays one document until the end
    bool fps = false;
    bool mute = false;
};

// Empty when the arguments are good, else what is wrong with them.
std::string ParseOptions(const std::vector<std::string>& args, Options& options);

// Where the show goes: a window id, or nothing for a window of its own.
// `xscreensaverWindow` is XSCREENSAVER_WINDOW (null when unset) and
// `virtualRoot` finds the virtual root, else the real root, when asked.
std::optional<unsigned long> ChooseWindow(const Options& options, const char* xscreensaverWindow,
                                          unsigned long (*virtualRoot)());

// A window id as X tools write it: 0x hex, or decimal. Nothing when it is
// not one.
std::optional<unsigned long> ParseWindowId(const std::string& text);

}  // namespace hack
