/*
 * Turns two comma-separated environment strings into the mode list and the fault switches. Both
 * parsers split their text the same way and read modes with the same function, but they differ on
 * bad input: one malformed mode replaces the whole list with the defaults, while an unknown fault
 * is dropped and the others still count. Nothing is cached, so every ReadConfig call parses the
 * environment afresh.
 */
#include "ddraw/Config.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "ddraw/PixelFormat.h"

namespace platform::ddraw {

namespace {

std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    // Empty parts are dropped, so "a,,b" gives two parts and a trailing comma does no harm.
    while (std::getline(stream, part, ','))
        if (!part.empty()) parts.push_back(part);
    return parts;
}

std::optional<DisplayMode> ParseMode(const std::string& text) {
    DisplayMode mode;
    // Catches text after the depth: "640x480x16" converts three fields, but "640x480x16z" converts
    // four and is rejected.
    char tail = 0;
    if (std::sscanf(text.c_str(), "%dx%dx%d%c", &mode.width, &mode.height, &mode.depth, &tail) != 3)
        return std::nullopt;
    if (mode.width <= 0 || mode.height <= 0 || mode.width > 16384 || mode.height > 16384 ||
        !FormatOfDepth(mode.depth))
        return std::nullopt;
    return mode;
}

// "name:value" → value, when `text` starts with `name:`.
std::optional<std::string> ValueAfter(const std::string& text, const std::string& name) {
    // The length test comes first: it keeps the index of the colon in range and demands at least
    // one character after it.
    if (text.size() <= name.size() + 1 || text.compare(0, name.size(), name) != 0 || text[name.size()] != ':')
        return std::nullopt;
    return text.substr(name.size() + 1);
}

// The whole text must be a number above zero. "12" gives 12, while "12x", "-3" and "0" give 0,
// which the faults take as off.
long PositiveNumber(const std::string& text) {
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    return end && *end == 0 && value > 0 ? value : 0;
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

std::vector<DisplayMode> DefaultModes() {
    static const int kSizes[][2] = {{640, 480}, {800, 600}, {1024, 768}, {1152, 864}, {1280, 1024}, {1600, 1200}};
    std::vector<DisplayMode> modes;
    for (const auto& size : kSizes)
        for (int depth : {8, 16, 24, 32}) modes.push_back({size[0], size[1], depth});
    return modes;
}

std::vector<DisplayMode> ParseModes(const std::string& text) {
    std::vector<DisplayMode> modes;
    for (const std::string& part : SplitCommas(text)) {
        std::optional<DisplayMode> mode = ParseMode(part);
        if (!mode) return DefaultModes();
        modes.push_back(*mode);
    }
    return modes.empty() ? DefaultModes() : modes;
}

// Repeated "refuse-mode" entries add up; for a repeated numeric fault the last one wins.
Faults ParseFaults(const std::string& text) {
    Faults faults;
    for (const std::string& part : SplitCommas(text)) {
        if (part == "no-directdraw") faults.noDirectDraw = true;
        else if (part == "no-video-memory") faults.noVideoMemory = true;
        else if (part == "restore-fails") faults.restoreFails = true;
        else if (auto n = ValueAfter(part, "no-back-buffers")) faults.refusedBackBuffers = int(PositiveNumber(*n));
        else if (auto n = ValueAfter(part, "lose-surfaces-at-frame")) faults.loseSurfacesAtFlip = PositiveNumber(*n);
        else if (auto m = ValueAfter(part, "refuse-mode"))
            if (auto mode = ParseMode(*m)) faults.refusedModes.push_back(*mode);
    }
    return faults;
}

Config ReadConfig() { return Config{ParseModes(Environment("ZEL_MODES")), ParseFaults(Environment("ZEL_FAULTS"))}; }

}  // namespace platform::ddraw
