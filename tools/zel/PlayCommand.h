// zel play: a document (or a file carrying one, a self-playing copy
// included) in a window or full screen, through the player's own code.
#pragma once

#include <string_view>
#include <vector>

namespace zel {

// The arguments after "play". 0 when the show ran, 1 when the document does
// not load, 2 for wrong arguments (after printing the usage).
int Play(const std::vector<std::string_view>& args);

}  // namespace zel
