/*
 * Checks the arguments of "zel play", passes them on as ZEL_ environment variables and runs the
 * show through PlayDocument. Parse fills an Options and returns the first problem as text. Wrong
 * arguments and a missing document end the command before a variable is changed. The variables and
 * the signal handling are set up before PlayDocument is called.
 */
#include "PlayCommand.h"

#include <filesystem>
#include <iostream>
#include <string>

#include "ShowRun.h"

namespace zel {
namespace {

constexpr int kUsageExit = 2;
constexpr int kLoadExit = 1;

const char kUsage[] =
    "usage: zel play DOC [--window WxH | --fullscreen] [--scale fit|integer|stretch]\n"
    "                [--fps] [--mute] [--seed N]\n"
    "\n"
    "Plays DOC, or the document inside a file that carries one (a self-playing\n"
    "copy), in a resizable window (800x600) or full screen. fit keeps the\n"
    "picture's aspect with black bars, integer uses the largest whole multiple\n"
    "that fits, stretch fills the window. In a window q, Escape or closing it\n"
    "ends the show; full screen, it ends as the player does. --fps shows the\n"
    "frame rate and the CPU load, --mute plays no sound, --seed seeds the\n"
    "show's random generator.\n";

int Usage(const std::string& problem) {
    if (!problem.empty()) std::cerr << "zel play: " << problem << "\n";
    std::cerr << kUsage;
    return kUsageExit;
}

struct Options {
    std::string document;
    std::string window = "800x600";
    // Needed because window has a default: it tells a size the user gave from the built-in one, so
    // that only a given size clashes with --fullscreen.
    bool windowGiven = false;
    bool fullscreen = false;
    std::string scale = "fit";
    bool fps = false;
    bool mute = false;
    std::string seed;
};

bool IsSize(const std::string& text) {
    // Splits at the first x: "800x600" gives "800" and "600". A second x ends up in the right half
    // and fails the digit test.
    const size_t x = text.find('x');
    auto side = [](const std::string& t) {
        // The order matters: stoi throws on text without digits and on numbers too large for an
        // int. At most five digits means at most 99999, which it can hold, and then the range 1 to
        // 16384 is tested.
        return !t.empty() && t.size() <= 5 && t.find_first_not_of("0123456789") == std::string::npos &&
               std::stoi(t) >= 1 && std::stoi(t) <= 16384;
    };
    return x != std::string::npos && side(text.substr(0, x)) && side(text.substr(x + 1));
}

bool IsSeed(const std::string& text) {
    // Ten digits are at most 9999999999, which fits unsigned long long, so stoull cannot throw.
    // The comparison then refuses 4294967296 and above.
    return !text.empty() && text.size() <= 10 && text.find_first_not_of("0123456789") == std::string::npos &&
           std::stoull(text) <= 0xFFFFFFFFull;
}

// Empty when the arguments are good, else what is wrong with them.
std::string Parse(const std::vector<std::string_view>& args, Options& o) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string arg(args[i]);
        // Options with a value read args[i + 1] and advance i past it, so this must be known
        // first. An option given twice keeps the last value.
        const bool hasValue = i + 1 < args.size();
        if (arg == "--window") {
            if (!hasValue || !IsSize(std::string(args[i + 1]))) return "--window needs WIDTHxHEIGHT";
            o.window = std::string(args[++i]);
            o.windowGiven = true;
        } else if (arg == "--fullscreen") {
            o.fullscreen = true;
        } else if (arg == "--scale") {
            if (!hasValue) return "--scale needs fit, integer or stretch";
            o.scale = std::string(args[++i]);
            if (o.scale != "fit" && o.scale != "integer" && o.scale != "stretch")
                return "--scale " + o.scale + " is not fit, integer or stretch";
        } else if (arg == "--seed") {
            if (!hasValue || !IsSeed(std::string(args[i + 1]))) return "--seed needs a number from 0 to 4294967295";
            o.seed = std::string(args[++i]);
        } else if (arg == "--fps") {
            o.fps = true;
        } else if (arg == "--mute") {
            o.mute = true;
        } else if (!arg.empty() && arg[0] == '-') {
            return "unknown option " + arg;
        } else if (o.document.empty()) {
            o.document = arg;
        } else {
            return "more than one document";
        }
    }
    // These checks wait until the loop is done, because the document and the options may come in
    // any order.
    if (o.document.empty()) return "no document";
    if (o.fullscreen && o.windowGiven) return "--window and --fullscreen exclude each other";
    return "";
}

void SetUpEnvironment(const Options& o) {
    SetVariable("ZEL_VIDEO", "sdl");
    SetVariable("ZEL_WINDOW", o.fullscreen ? "fullscreen" : o.window.c_str());
    SetVariable("ZEL_WINDOW_ID", nullptr);
    SetVariable("ZEL_SCALE", o.scale.c_str());
    // Written in both cases, so an older value in the environment cannot switch the display on or
    // off against the command line.
    SetVariable("ZEL_FPS", o.fps ? "1" : "0");
    // Sound and seed are written only when asked for. Otherwise the values already in the
    // environment stay in force.
    if (o.mute) SetVariable("ZEL_AUDIO", "none");
    if (!o.seed.empty()) SetVariable("ZEL_SEED", o.seed.c_str());
}

}  // namespace

int Play(const std::vector<std::string_view>& args) {
    Options options;
    const std::string problem = Parse(args, options);
    if (!problem.empty()) return Usage(problem);
    std::error_code error;
    // With an error code the call does not throw: a path that cannot be examined counts as no
    // file. Folders are refused as well.
    if (!std::filesystem::is_regular_file(options.document, error)) {
        std::cerr << "zel play: " << options.document << ": no such file\n";
        return kLoadExit;
    }
    SetUpEnvironment(options);
    EndShowOnSignals();
    return PlayDocument(options.document, "zel play");
}

}  // namespace zel
