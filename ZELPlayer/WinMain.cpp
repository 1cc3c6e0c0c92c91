#include <string>

#include "ZELPlayerApp.h"

int WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR commandLine, int /*showCommand*/) {
    ZELPlayerApp* app = dynamic_cast<ZELPlayerApp*>(TQGetApp());
    if (!app) return 0;
    // The command line is the path as it stands: no switch is parsed and no
    // quote removed. It is held whole, however long it is.
    std::string path;
    if (commandLine && *commandLine) {
        path = commandLine;
    } else {
        char own[4096];
        DWORD length = GetModuleFileName(nullptr, own, sizeof own);
        path.assign(own, length);
    }
    app->Go(instance, path.c_str(), nullptr);
    return 0;
}
