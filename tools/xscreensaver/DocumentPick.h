// The document a run of the hack plays: the path itself, or a file picked at
// random from a folder. The pick has its own generator: the show's rand is
// the show's, seeded as the player seeds it.
#pragma once

#include <random>
#include <string>

namespace hack {

// The chosen file, or empty with `problem` set to one line saying why.
std::string PickDocument(const std::string& path, std::mt19937& generator, std::string* problem);

}  // namespace hack
