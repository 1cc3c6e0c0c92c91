#include "ShowRun.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "GetDXVersion.h"
#include "ZELPlayerApp.h"
#include "ZELPlayerObserver.h"
#include "ZELPlayerStrings.h"
#include "ZELScreenSaverPlayerView.h"
#include "platform/Platform.h"

namespace zel {
namespace {

// The view's window, for the thread that turns a signal into the end.
std::atomic<HWND> g_showWindow{nullptr};

class ShowWatcher : public ZELPlayerObserver {
public:
    // The player has already said why on standard error; its box would wait
    // for a user who may not be there.
    void DocumentLoaded(bool loaded, const char* /*reason*/) override {
        if (loaded) return;
        std::fflush(stderr);
        _exit(1);
    }
    void FrameDone(ZELScreenSaverPlayerView& view) override { g_showWindow = view.GetWindow(); }
};

// A WM_CLOSE would be discarded while the player's closing rule is not yet
// armed; WM_QUIT ends the message loop whatever the rule says.
void WaitForSignals(sigset_t signals) {
    int signal = 0;
    if (sigwait(&signals, &signal) != 0) return;
    if (HWND window = g_showWindow.load()) PostMessage(window, WM_QUIT, 0, 0);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    _exit(0);
}

}  // namespace

void SetVariable(const char* name, const char* value) {
    if (value) setenv(name, value, 1);
    else unsetenv(name);
}

int PlayDocument(const std::string& path) {
    ShowWatcher watcher;
    ZELInstallStringTable();
    for (const std::string& error : platform::GetSettings().errors) std::fprintf(stderr, "zel: %s\n", error.c_str());
    {
        ZELPlayerApp app;
        app.SetObserver(&watcher);
        if (app.Initialise(GetDXVersion)) {
            std::string commandLine = path;
            WinMain(GetModuleHandle(nullptr), nullptr, commandLine.data(), SW_SHOW);
        }
        app.SetObserver(nullptr);
    }
    g_showWindow = nullptr;
    platform::Shutdown();
    return 0;
}

void EndShowOnSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::thread(WaitForSignals, signals).detach();
}

}  // namespace zel
