/*
 * Holds the player's message texts by id and hands them to the platform layer.
 */
#include "ZELPlayerStrings.h"

#include "platform/Platform.h"

namespace {
const platform::StringResource kStrings[] = {
    {IDS_NOT_VALID_SCR, "Not a valid SCR file"},
    {IDS_CAPTION, "Sorvanel 2"},
    {IDS_NO_DIRECTX,
     "DirectX 3 (or better) is not installed on this system.\n"
     "Please install the latest version of DirectX.\n"
     "This player needs a display: run it in a graphical session with SDL2 installed.\n"},
    {IDS_NT4_SERVICE_PACK,
     "This Windows NT 4 system is running Service pack 3 (or older).  Due to limitations of this "
     "service pack and DirectX,  this screensaver cannot function.  Please upgrade to service pack 4 "
     "or later."},
};
}  // namespace

// Has to run before a text is looked up by id, as ZELPlayerApp::Refuse does. The count follows the
// array, so a new row needs no change here.
void ZELInstallStringTable() { platform::SetStringTable(kStrings, sizeof kStrings / sizeof kStrings[0]); }
