// Plays one document in this process through the player's own application,
// view and frame loop, with the platform settings of the environment; shared
// by zel play and the screensaver hack.
#pragma once

#include <string>

namespace zel {

// 0 when the show ran and ended; 1 when the document did not load, after
// one line on standard error that starts with `program` (the player's box
// is never shown: nobody may be there to close it), and 1 when the player
// refused to start, after its own reason.
int PlayDocument(const std::string& path, const char* program);

// SIGTERM and SIGINT end the show within a second: the signal becomes the
// end of the message loop, and a forced exit follows after a second if the
// show has not ended by then. Call before any other thread starts, so that
// every thread leaves the signals to the one that waits for them.
void EndShowOnSignals();

// Sets (or, with null, removes) an environment variable.
void SetVariable(const char* name, const char* value);

}  // namespace zel
