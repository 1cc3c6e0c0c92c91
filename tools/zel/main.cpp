// zel: writes compiled screensaver documents and self-playing copies.
#include <iostream>
#include <optional>
#include <string_view>
#include <vector>

#include "Commands.h"
#include "RenderCommand.h"

namespace {

// Matches the code Render gives for wrong arguments, so a caller sees one value for each kind of
// usage error.
constexpr int kUsageExit = 2;

int Usage() {
    std::cerr << "usage: zel pack DESCRIPTION.json OUT\n"
                 "       zel embed DOC OUT [--player PATH]\n"
                 "       zel render DOC --out DIR [--frames N] [--step MS] [--seed S] [--every K]\n"
                 "                  [--screen WxHxBPP] [--modes LIST]\n"
                 "\n"
                 "pack   builds a document from a JSON description\n"
                 "embed  writes OUT: the player's program file, DOC, then the trailer that\n"
                 "       lets the player find DOC; the player defaults to zelplayer beside zel\n"
                 "render plays DOC on the headless display and writes its frames to DIR\n";
    return kUsageExit;
}

// Options and paths may come in either order: "A --player P B" gives paths {A, B} and player P.
int RunEmbed(const std::vector<std::string_view>& args) {
    std::vector<std::string_view> paths;
    std::optional<std::filesystem::path> player;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--player") {
            // An unknown option also lands here and counts as a path.
            paths.push_back(args[i]);
        } else if (i + 1 < args.size() && !player) {
            // The increment consumes the value, so it is not read as a path; a repeated or
            // trailing --player falls to the usage text.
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
    // With argc 0 the range must start at argv itself, or its start would lie past its end.
    std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (args.empty()) return Usage();
    std::string_view command = args.front();
    args.erase(args.begin());
    // A wrong count for pack falls through to Usage at the end; embed and render check their own
    // arguments.
    if (command == "pack" && args.size() == 2) return zel::Pack(args[0], args[1]);
    if (command == "embed") return RunEmbed(args);
    if (command == "render") return zel::Render(args);
    return Usage();
}
