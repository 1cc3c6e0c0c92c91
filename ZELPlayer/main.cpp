// The program: on Linux the arguments arrive split, so they are joined with
// single spaces into the command line the player takes as its path.
#include <cstdio>
#include <exception>
#include <string>

#include "GetDXVersion.h"
#include "ZELPlayerApp.h"
#include "ZELPlayerStrings.h"
#include "platform/Platform.h"

int main(int argc, char** argv) {
    ZELInstallStringTable();
    for (const std::string& error : platform::GetSettings().errors)
        std::fprintf(stderr, "zelplayer: %s\n", error.c_str());

    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    try {
        ZELPlayerApp app;
        if (app.Initialise(GetDXVersion))
            WinMain(GetModuleHandle(nullptr), nullptr, commandLine.data(), SW_SHOW);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zelplayer: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "zelplayer: unexpected failure\n");
    }
    platform::Shutdown();
    return 0;
}
