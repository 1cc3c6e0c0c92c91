// The read-only registry, loaded once from its .reg file.
#pragma once

namespace platform::core {

// Drops the loaded registry so that the next use reads the file again.
void ForgetRegistry();

}  // namespace platform::core
