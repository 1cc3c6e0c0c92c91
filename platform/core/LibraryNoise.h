// Messages that libraries below the backends write straight to standard
// error, which a user can do nothing about: they are dropped unless
// ZEL_DEBUG asks for diagnostics.
#pragma once

namespace platform::core {

// Installs the libraries' handlers (once) and lets their messages through
// only when `debug` is set. The settings call it whenever they are read.
void QuietLibraryNoise(bool debug);

}  // namespace platform::core
