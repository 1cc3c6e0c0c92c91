// zel: writes compiled screensaver documents and self-playing copies.
#include <iostream>
#include <optional>
#include <string_view>
#include <vector>

#include "Commands.h"
#include "PlayCommand.h"
#include "RenderCommand.h"

namespace {

constexpr int kUsageExit = 2;

constexpr const char* kUsage =
    "usage: zel pack DESCRIPTION.json OUT\n"
    "       zel embed DOC OUT [--player PATH]\n"
    "       zel render DOC --out DIR [--frames N] [--step MS] [--seed S] [--every K]\n"
    "                  [--screen WxHxBPP] [--modes LIST]\n"
    "       zel play DOC [--window WxH | --fullscreen] [--scale fit|integer|stretch]\n"
    "                [--fps] [--mute] [--seed N]\n"
    "       zel --help | --version\n"
    "\n"
    "pack   builds a document from a JSON description\n"
    "embed  writes OUT: the player's program file, DOC, then the trailer that\n"
    "       lets the player find DOC; the player defaults to zelplayer beside zel\n"
    "render plays DOC on the headless display and writes its frames to DIR\n"
    "play   plays DOC in a window (q or Escape ends it) or full screen\n";

// A mistake in the arguments: the usage goes with the error, on stderr.
int Usage() {
    std::cerr << kUsage;
    return kUsageExit;
}

int RunEmbed(const std::vector<std::string_view>& args) {
    std::vector<std::string_view> paths;
    std::optional<std::filesystem::path> player;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--player") {
            paths.push_back(args[i]);
        } else if (i + 1 < args.size() && !player) {
            player = args[++i];
        } else {
            return Usage();
        }
    }
    if (paths.size() != 2) return Usage();
    return zel::EmbedDocument(paths[0], paths[1], player);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (args.empty()) return Usage();
    std::string_view command = args.front();
    args.erase(args.begin());
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << kUsage;
        return std::cout.flush() ? 0 : 1;
    }
    if (command == "--version") {
        std::cout << "zel " ZEL_VERSION "\n";
        return std::cout.flush() ? 0 : 1;
    }
    if (command == "pack") return args.size() == 2 ? zel::Pack(args[0], args[1]) : Usage();
    if (command == "embed") return RunEmbed(args);
    if (command == "render") return zel::Render(args);
    if (command == "play") return zel::Play(args);
    std::cerr << "zel: unknown command " << command << "\n";
    return Usage();
}
