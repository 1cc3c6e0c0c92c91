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
    explicit ShowWatcher(const char* program) : m_program(program) {}
    // The reason goes out in this program's name; the exit code tells a
    // caller that the document did not load.
    void DocumentLoaded(bool loaded, const std::string& failure) override {
        if (loaded) return;
        std::fprintf(stderr, "%s: %s\n", m_program, failure.c_str());
        std::fflush(stderr);
        _exit(1);
    }
    void FrameDone(ZELScreenSaverPlayerView& view) override { g_showWindow = view.GetWindow(); }

private:
    const char* m_program;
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

int PlayDocument(const std::string& path, const char* program) {
    ShowWatcher watcher(program);
    ZELInstallStringTable();
    for (const std::string& error : platform::GetSettings().errors)
        std::fprintf(stderr, "%s: %s\n", program, error.c_str());
    bool started = false;
    {
        ZELPlayerApp app;
        app.SetObserver(&watcher);
        // It has said why when it refuses to start (no display, say).
        started = app.Initialise(GetDXVersion);
        if (started) {
            std::string commandLine = path;
            WinMain(GetModuleHandle(nullptr), nullptr, commandLine.data(), SW_SHOW);
        }
        app.SetObserver(nullptr);
    }
    g_showWindow = nullptr;
    platform::Shutdown();
    return started ? 0 : 1;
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
