// zel render: plays a document through the player's own code on the
// headless backend and writes its frames as PNG pictures.
#pragma once

#include <string_view>
#include <vector>

namespace zel {

// The arguments after "render". 0 on success, 1 when the document does not
// load, 2 for wrong arguments (after printing the usage).
int Render(const std::vector<std::string_view>& args);

}  // namespace zel
