/*
 * Runs one show from the machine checks to the clean-up. Initialise has to succeed first, since it
 * creates the resource manager that loading a document writes to. Go then loads the document,
 * builds and starts the view, and stays in RunMessageLoop until the show ends, after which TidyUp
 * frees the view and the document. Input ends a show in two steps: HandleMessage lifts
 * m_closeDisabled and the view's window procedure posts WM_CLOSE, which the loop drops as long as
 * the flag is still set.
 */
#include "ZELPlayerApp.h"

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "ZELBehaviourFactory.h"
#include "ZELPlayerObserver.h"
#include "ZELPlayerStrings.h"
#include "ZELResourceManager.h"
#include "ZELScreenSaver.h"
#include "ZELScreenSaverPlayerView.h"
#include "foundation/TQDebug.h"
#include "foundation/TQString.h"
#include "platform/Platform.h"

namespace {

constexpr DWORD kGracePeriodMs = 300;
constexpr int kIgnoredMouseMoves = 5;
constexpr DWORD kOldestGoodServicePack = 0x300;  // Service Pack 3 and older are refused

const char kSaversKey[] = "Software\\Corvellan\\Sorvanel 2\\Savers";
const char kWindowsKey[] = "SYSTEM\\CurrentControlSet\\Control\\Windows";

// Reads a REG_DWORD value; anything else (missing, another type, another
// size) gives `fallback`.
DWORD ReadDword(HKEY key, const char* name, DWORD fallback) {
    DWORD value = 0;
    DWORD type = REG_NONE;
    DWORD size = sizeof value;
    LONG result = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    if (result != ERROR_SUCCESS || type != REG_DWORD || size != sizeof value) return fallback;
    return value;
}

}  // namespace

ZELPlayerApp::ZELPlayerApp() {
    ZELRegisterBehaviourKinds();
    m_palette.SetDefault();
    TQRegisterApp(this);
}

ZELPlayerApp::~ZELPlayerApp() {
    // TidyUp leaves the resource manager alone, so it lasts from one Go to the next and is freed
    // here, after the view and the document.
    TidyUp();
    delete m_resourceManager;
    m_resourceManager = nullptr;
}

bool ZELPlayerApp::Initialise(DXProbe probe) {
    DWORD version = 0;
    DWORD platformId = 0;
    probe(&version, &platformId);
    // With GetDXVersion as the probe the version is 0x700 or 0, so a display that cannot be
    // created ends start-up here.
    if (version < 0x300) {
        TQDebugPrint("DirectX version = 0x%03x", unsigned(version));
        Refuse(IDS_NO_DIRECTX);
        return false;
    }
    if (platformId == VER_PLATFORM_WIN32_NT) {
        OSVERSIONINFO info{};
        info.dwOSVersionInfoSize = sizeof info;
        HKEY key = nullptr;
        // Only major version 4 is examined further. If the key cannot be opened, the service pack
        // stays unknown and start-up goes on.
        if (GetVersionEx(&info) && info.dwMajorVersion == 4 &&
            RegOpenKeyEx(HKEY_LOCAL_MACHINE, kWindowsKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
            // A missing value reads as 0 and is refused like an old pack; 0x300 is refused too,
            // while 0x400 passes.
            DWORD servicePack = ReadDword(key, "CSDVersion", 0);
            RegCloseKey(key);
            if (servicePack <= kOldestGoodServicePack) {
                TQDebugPrint("Service Pack = 0x%03x", unsigned(servicePack));
                Refuse(IDS_NT4_SERVICE_PACK);
                return false;
            }
        }
    }
    const platform::Settings& settings = platform::GetSettings();
    // A seed from the settings makes the random sequence repeat from run to run; without one it
    // depends on the time in seconds.
    platform::crt::srand(settings.hasSeed ? settings.seed : unsigned(std::time(nullptr)));
    if (!m_resourceManager) m_resourceManager = new ZELResourceManager;
    return true;
}

void ZELPlayerApp::Refuse(UINT textId) {
    TQString text(textId);
    TQString caption(IDS_CAPTION);
    MessageBox(nullptr, text.GetText(), caption.GetText(), MB_OK | MB_ICONWARNING);
}

void ZELPlayerApp::Go(HINSTANCE instance, const char* path, HWND parent) {
    m_instance = instance;
    if (!LoadScreenSaver(path)) {
        if (m_observer) {
            // A program running the player reports the failure in its own
            // name, and nobody may be there to close a box.
            m_observer->DocumentLoaded(false, m_loadFailure);
        } else {
            // The reason comes first: with a display, the box waits for the user.
            std::fprintf(stderr, "zelplayer: %s\n", m_loadFailure.c_str());
            std::fflush(stderr);
            TQString text(IDS_NOT_VALID_SCR);
            MessageBox(nullptr, text.GetText(), "Sorvanel", MB_OK | MB_ICONWARNING);
        }
        PostQuitMessage(0);
        TidyUp();
        return;
    }
    if (m_observer) m_observer->DocumentLoaded(true, std::string());
    m_view = new ZELScreenSaverPlayerView(parent, false);
    SetActiveWindow(m_view->GetWindow());
    m_view->Attach(m_document);
    // IsMuted looks the setting up by the document's name, so it needs the loaded document.
    // Setting the result before Start lets the show begin in the right state.
    m_view->SetMute(IsMuted());
    m_view->Start();
    // Armed after Start, so that the time spent on loading and starting does not use up the grace
    // period.
    ArmInputRules();
    RunMessageLoop();
    TidyUp();
}

void ZELPlayerApp::ArmInputRules() {
    m_startTime = timeGetTime();
    m_closeDisabled = true;
    m_mouseMoveAllowance = kIgnoredMouseMoves;
}

// Tries the file first as a carrier of an embedded document, then as a document itself; both
// loaders return 0 for success. On success m_document stays set until TidyUp frees it. On failure
// it is null again and m_loadFailure holds the reason.
bool ZELPlayerApp::LoadScreenSaver(const char* path) {
    m_loadFailure.clear();
    m_document = new ZELScreenSaver("", "");
    int32_t offset = 0;
    int32_t size = 0;
    if (m_document->LoadEmbedded(path, &offset, &size) == 0) {
        m_resourceManager->SetDocumentFile(path, offset, size);
        return true;
    }
    // Copied before the second attempt, which runs on the same document object;
    // DescribeLoadFailure needs both reasons.
    TQLoadFailure embedded = m_document->GetLoadFailure();
    if (m_document->Load(path, 0, -1) != 0) {
        DescribeLoadFailure(path, embedded, m_document->GetLoadFailure());
        delete m_document;
        m_document = nullptr;
        return false;
    }
    m_resourceManager->SetDocumentFile(path, 0, -1);
    return true;
}

namespace {

bool IsOwnProgramFile(const char* path) {
    char own[4096];
    DWORD length = GetModuleFileName(nullptr, own, sizeof own);
    // An exact text comparison: another spelling of the same path does not match, and a length of
    // 0, a failed call, gives false.
    return length > 0 && std::string(own, length) == path;
}

// What a file that is no container seems to be instead, as advice.
std::string GuessWhatItIs(const std::vector<uint8_t>& found) {
    // Blanks are skipped for the brace test alone: with two spaces before a brace, first ends at
    // 2. The program-file test looks at the bytes from index 0. Both check the size first, so
    // empty input gives no advice.
    size_t first = 0;
    while (first < found.size() && (found[first] == ' ' || found[first] == '\t' || found[first] == '\r' ||
                                    found[first] == '\n'))
        ++first;
    if (first < found.size() && found[first] == '{')
        return "; it looks like a JSON description, which zel pack DESCRIPTION.json SHOW.scr compiles into a document";
    if (found.size() >= 4 && found[0] == 0x7F && found[1] == 'E' && found[2] == 'L' && found[3] == 'F')
        return "; it is a program file, and zel embed SHOW.scr COPY writes one that carries a document";
    return "";
}

}  // namespace

// The embedded document is looked for first, then the whole file; the
// reason given is the one of the attempt that found something to read.
void ZELPlayerApp::DescribeLoadFailure(const char* path, const TQLoadFailure& embedded,
                                       const TQLoadFailure& whole) {
    const std::string shown(path);
    if (embedded.kind != TQLoadFailure::kNoTrailer && embedded.Failed()) {
        // A trailer was there (or the file could not be opened at all).
        m_loadFailure = shown + ": " + embedded.reason;
    } else if (whole.kind == TQLoadFailure::kNotContainer && IsOwnProgramFile(path)) {
        // WinMain passes the program's own path when the command line is empty, which is why that
        // path is taken to mean that none was given.
        m_loadFailure = "no path was given, so the player looked for a document appended to its own program file " +
                        shown + " and found none: give the path of a document (zelplayer SHOW.scr), or make a "
                        "self-playing copy with zel embed SHOW.scr COPY";
    } else if (whole.kind == TQLoadFailure::kNotContainer) {
        m_loadFailure = shown + ": holds no document behind a trailer and is not a document itself: it " +
                        whole.reason + GuessWhatItIs(whole.found);
    } else {
        m_loadFailure = shown + ": " + (whole.Failed() ? whole.reason : std::string("cannot be loaded"));
    }
    // WinMain does not split the command line or strip its quotes, so a quoted path or an extra
    // argument names a file that cannot be opened. The hint is added for such failures only.
    if (embedded.kind == TQLoadFailure::kFile && shown.find_first_of(" \"") != std::string::npos)
        m_loadFailure += " (the whole command line is the path, its spaces and quotes included)";
}

void ZELPlayerApp::RunMessageLoop() {
    for (;;) {
        MSG msg{};
        bool frameFailed = false;
        // Frames run back to back while the queue is empty. PM_NOREMOVE leaves a waiting message
        // in place for GetMessage below, which returns 0 on WM_QUIT and so ends the loop.
        while (m_view) {
            if (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) break;
            try {
                m_view->Frame(0);
            } catch (...) {
                frameFailed = true;
                break;
            }
            if (m_observer) m_observer->FrameDone(*m_view);
        }
        if (!m_view) return;
        if (frameFailed) {
            // A frame that throws ends the show as if the window were destroyed.
            PostQuitMessage(0);
            return;
        }
        if (!GetMessage(&msg, nullptr, 0, 0)) return;
        // The message is dropped before dispatch, so the window procedure never sees it and the
        // window stays open.
        if (msg.message == WM_CLOSE && m_closeDisabled) continue;
        if (msg.message == WM_DESTROY) {
            PostQuitMessage(0);
            return;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

// Stop and delete have separate try blocks, so a throw from one skips neither the other nor the
// release of the document. The pointers are nulled, which lets the destructor call this again
// after Go without harm.
void ZELPlayerApp::TidyUp() {
    if (m_view) {
        try {
            m_view->Stop();
        } catch (...) {
        }
        try {
            delete m_view;
        } catch (...) {
        }
        m_view = nullptr;
    }
    delete m_document;
    m_document = nullptr;
    m_closeDisabled = false;
    m_startTime = 0;
    m_mouseMoveAllowance = 0;
}

bool ZELPlayerApp::IsMuted() {
    if (!m_document) return false;
    HKEY savers = nullptr;
    // A missing key at either level means the setting was never stored, and the show plays with
    // sound.
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kSaversKey, 0, KEY_READ, &savers) != ERROR_SUCCESS) return false;
    // The document's name is a key name and nothing else: the registry
    // resolves it among the keys it holds.
    TQString name = m_document->GetName();
    HKEY saver = nullptr;
    if (RegOpenKeyEx(savers, name.GetText(), 0, KEY_READ, &saver) != ERROR_SUCCESS) {
        RegCloseKey(savers);
        return false;
    }
    bool muted = ReadDword(saver, "Mute", 0) != 0;
    RegCloseKey(saver);
    RegCloseKey(savers);
    return muted;
}

// Leaving `handled` false lets the view's WindowProc go on with its own treatment of the message;
// the input cases depend on this, because WM_CLOSE is posted there.
BYTE ZELPlayerApp::HandleMessage(HWND hwnd, UINT message, WPARAM /*wParam*/, LPARAM /*lParam*/, bool* handled) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        BeginPaint(hwnd, &paint);
        if (m_document && m_view) m_view->Paint(paint);
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        // Reporting the erase as done keeps the default procedure from painting the background
        // over the picture.
        if (m_document) *handled = true;
        return 0;
    case WM_WINDOWPOSCHANGED:
        *handled = true;
        return 0;
    case WM_DISPLAYCHANGE:
        // Each display change forgives one more mouse move.
        ++m_mouseMoveAllowance;
        return 0;
    case WM_TIMER:
        if (m_view) m_view->Frame(0);
        return 0;
    case WM_MOUSEMOVE: {
        // Moves in the first 300 ms do not touch the allowance: with a start at 1000, a move at
        // 1299 is ignored and one at 1300 counts. The unsigned difference stays right when the
        // clock wraps round to 0.
        if (timeGetTime() - m_startTime < kGracePeriodMs) return 0;
        // The old value is tested: from 5, five counted moves take 5 down to 1, and the sixth
        // takes 0 and permits closing.
        int taken = m_mouseMoveAllowance--;
        if (taken <= 0) m_closeDisabled = false;
        return 0;
    }
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        // Keys and buttons have no grace period. The flag is cleared before WindowProc posts
        // WM_CLOSE, so that message gets through the loop.
        m_closeDisabled = false;
        return 0;
    default:
        return 0;
    }
}
