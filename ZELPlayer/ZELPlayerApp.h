// The player's application: start-up checks, the show from loading the
// document to tidying up, the message loop and the input rules that end it.
#pragma once

#include <string>

#include "ZELApp.h"
#include "GfxLib/TQGfxPalette.h"
#include "foundation/TQUpdateTargetList.h"
#include "platform/Win32.h"

class ZELPlayerObserver;
class ZELScreenSaverPlayerView;
struct TQLoadFailure;

class ZELPlayerApp : public ZELApp {
public:
    using DXProbe = void (*)(DWORD* version, DWORD* platformId);

    // Registers the application for the calling thread.
    ZELPlayerApp();
    ~ZELPlayerApp() override;
    ZELPlayerApp(const ZELPlayerApp&) = delete;
    ZELPlayerApp& operator=(const ZELPlayerApp&) = delete;

    // The environment checks and the rest of the set-up. Returns false when
    // the machine cannot play a show; the user has then been told why and
    // the process should end (with exit code 0) before any window exists.
    bool Initialise(DXProbe probe);

    HINSTANCE GetInstance() override { return m_instance; }
    TQUpdateTargetList* GetUpdateTargets() override { return &m_updateTargets; }
    TQSoundObserver* GetSoundObserver() override { return nullptr; }
    ZELScreenSaver* GetScreenSaver() override { return m_document; }
    ZELResourceManager* GetResourceManager() override { return m_resourceManager; }
    // The application palette: the built-in 256 colours.
    virtual TQGfxPalette* GetPalette() { return &m_palette; }

    // Runs the whole show for the document at `path` and tidies up.
    void Go(HINSTANCE instance, const char* path, HWND parent);
    bool LoadScreenSaver(const char* path);
    // After LoadScreenSaver failed: the path it tried and why, as the one
    // line (without the program name) that Go writes on standard error, or
    // hands to the observer when there is one.
    const std::string& GetLoadFailure() const { return m_loadFailure; }
    void RunMessageLoop();
    void TidyUp();
    // The document's "Mute" setting in the registry.
    bool IsMuted();
    // The application's hook into the view window's procedure: when it sets
    // `handled`, the procedure returns the result at once.
    BYTE HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool* handled);

    ZELScreenSaverPlayerView* GetView() const { return m_view; }
    bool IsCloseDisabled() const { return m_closeDisabled; }
    int GetMouseMoveAllowance() const { return m_mouseMoveAllowance; }

    // The start of play: from now on the input rules count.
    void ArmInputRules();
    // Not owned; null: nobody listens. The player's own behaviour (its exit
    // code among it) does not change.
    void SetObserver(ZELPlayerObserver* observer) { m_observer = observer; }

private:
    void Refuse(UINT textId);
    void DescribeLoadFailure(const char* path, const TQLoadFailure& embedded, const TQLoadFailure& whole);

    HINSTANCE m_instance = nullptr;
    ZELResourceManager* m_resourceManager = nullptr;
    TQUpdateTargetList m_updateTargets;
    TQGfxPalette m_palette;
    ZELScreenSaver* m_document = nullptr;
    ZELScreenSaverPlayerView* m_view = nullptr;
    bool m_closeDisabled = false;
    DWORD m_startTime = 0;
    int m_mouseMoveAllowance = 0;
    std::string m_loadFailure;
    ZELPlayerObserver* m_observer = nullptr;
};

// The entry point: the whole command line is the path of the document; an
// empty one means the program's own file. Always returns 0.
int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);
