/*
 * Turns the arguments into Options and then settles which window the show uses. An explicit id
 * wins over -root, and -root over -window, whatever their order on the command line. A bad
 * -window-id is refused during parsing, while the text of XSCREENSAVER_WINDOW is looked at only
 * when ChooseWindow needs it.
 */
#include "HackOptions.h"

#include <cstdlib>

namespace hack {

std::optional<unsigned long> ParseWindowId(const std::string& text) {
    // Twelve characters leave room for 0xFFFFFFFF, which has ten, and keep strtoull far from
    // overflow.
    if (text.empty() || text.size() > 12) return std::nullopt;
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string digits = hex ? text.substr(2) : text;
    // strtoull alone would accept signs, leading spaces and trailing text. Here 0x10 gives 16, 10
    // gives 10 and 12ab gives nothing.
    if (digits.empty() || digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") != std::string::npos)
        return std::nullopt;
    const unsigned long long value = std::strtoull(digits.c_str(), nullptr, hex ? 16 : 10);
    // Zero is no window in X, and FindVirtualRoot returns it for failure.
    if (value == 0 || value > 0xFFFFFFFFull) return std::nullopt;
    return static_cast<unsigned long>(value);
}

std::string ParseOptions(const std::vector<std::string>& args, Options& o) {
    for (size_t i = 0; i < args.size(); ++i) {
        // XScreenSaver's hacks take their options with one dash or two.
        std::string arg = args[i].rfind("--", 0) == 0 ? args[i].substr(1) : args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "-window-id") {
            if (!hasValue) return "-window-id needs a window id";
            o.windowId = args[++i];
            if (!ParseWindowId(o.windowId)) return "-window-id " + o.windowId + " is not a window id";
            o.window = WindowChoice::WindowId;
        } else if (arg == "-root") {
            if (o.window != WindowChoice::WindowId) o.window = WindowChoice::Root;
        } else if (arg == "-window") {
            if (o.window == WindowChoice::Unset) o.window = WindowChoice::OwnWindow;
        } else if (arg == "-document") {
            if (!hasValue) return "-document needs a path";
            o.document = args[++i];
        } else if (arg == "-cycle") {
            if (!hasValue) return "-cycle needs a number of seconds";
            const std::string text = args[++i];
            // At most six digits, so the largest value is 999999 and atoi stays within int.
            if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
                return "-cycle " + text + " is not a number of seconds";
            o.cycleSeconds = std::atoi(text.c_str());
        } else if (arg == "-fps") {
            o.fps = true;
        } else if (arg == "-mute") {
            o.mute = true;
        } else {
            return "unknown option " + args[i];
        }
    }
    return "";
}

std::optional<unsigned long> ChooseWindow(const Options& o, const char* xscreensaverWindow,
                                          unsigned long (*virtualRoot)()) {
    // A variable that is set but empty counts as unset.
    const bool daemonWindow = xscreensaverWindow && *xscreensaverWindow;
    switch (o.window) {
    case WindowChoice::WindowId: return ParseWindowId(o.windowId);
    case WindowChoice::Root:
        // A malformed variable gives nothing here, which main reports as an error for -root
        // instead of opening a window of its own.
        if (daemonWindow) return ParseWindowId(xscreensaverWindow);
        return virtualRoot();
    case WindowChoice::OwnWindow: return std::nullopt;
    case WindowChoice::Unset: break;
    }
    if (daemonWindow) return ParseWindowId(xscreensaverWindow);
    return std::nullopt;
}

}  // namespace hack
