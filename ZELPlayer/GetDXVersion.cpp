/*
 * Turns one display probe into the version and platform that ZELPlayerApp::Initialise checks.
 */
#include "GetDXVersion.h"

#include "platform/Platform.h"

void GetDXVersion(DWORD* version, DWORD* platformId) {
    bool display = platform::ProbeDisplay();
    if (version) *version = display ? 0x700 : 0;
    if (platformId) *platformId = display ? VER_PLATFORM_WIN32_NT : 0;
}
