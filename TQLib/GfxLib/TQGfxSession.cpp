/*
 * Opens one window's connection to DirectDraw and keeps what depends on it. Init settles the
 * processor class and colour depth, and goes on to DirectDraw only in exclusive full-screen mode.
 * The entry point and session count in g_library are shared by the whole process: LoadDirectDraw
 * counts a session once its object exists, and Close takes it off again. ProvidePalette makes the
 * palette on demand and passes it to the registered primary surface.
 */
#include "GfxLib/TQGfxSession.h"

#include "GfxLib/TQGfxPalette.h"
#include "GfxLib/TQGfxPrimarySurface.h"
#include "foundation/TQApp.h"

namespace {

using DirectDrawCreateEntry = HRESULT (*)(GUID*, IDirectDraw**, IUnknown*);

// What loading the DirectDraw library gives: its entry point, shared by
// every session of the process, and how many sessions hold an object.
struct DirectDrawLibrary {
    DirectDrawCreateEntry create = nullptr;
    int32_t sessions = 0;
};

DirectDrawLibrary g_library;
int32_t g_cpuType = 0;

constexpr DWORD kExclusiveFullScreen = DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN;

// The library is linked in, so loading it is taking its entry point.
void LoadLibraryEntry() {
    if (g_library.create == nullptr) g_library.create = &DirectDrawCreate;
}

void FreeLibraryEntry() { g_library.create = nullptr; }

void DetectCpuType() {
    TQApp* app = TQGetApp();
    g_cpuType = app != nullptr ? app->GetProcessorClass() : TQDetectProcessorClass();
}

}  // namespace

TQGfxSession::TQGfxSession(HWND window, int32_t mode) : m_window(window), m_mode(mode) {}

TQGfxSession::~TQGfxSession() { Close(); }

bool TQGfxSession::Init(int32_t bitsPerPixel) {
    // Zero means not detected yet, so the first Init does the work and later ones reuse the
    // result.
    if (g_cpuType == 0) DetectCpuType();
    m_bitsPerPixel = bitsPerPixel == -1 ? DesktopBitsPerPixel() : bitsPerPixel;
    // Other modes succeed without a DirectDraw object; SetDisplayMode then returns false and
    // CreateSurface DDERR_INVALIDOBJECT.
    if (m_mode != DXFullScreenExclusive) return true;
    // The cooperative level is tried only after loading worked, since m_directDraw is null
    // otherwise. Close takes back whichever step was reached.
    if (!LoadDirectDraw() || m_directDraw->SetCooperativeLevel(m_window, kExclusiveFullScreen) != DD_OK) {
        Close();
        return false;
    }
    return true;
}

bool TQGfxSession::LoadDirectDraw() {
    LoadLibraryEntry();
    if (g_library.create == nullptr || !CreateDirectDraw()) return false;
    // Counted only once the object exists, to match Close, which counts down only when
    // m_directDraw is set.
    ++g_library.sessions;
    return true;
}

bool TQGfxSession::CreateDirectDraw() {
    IDirectDraw* first = nullptr;
    if (g_library.create(nullptr, &first, nullptr) != DD_OK || first == nullptr) return false;
    // QueryInterface takes a reference of its own, so releasing the first interface leaves
    // m_directDraw holding the object.
    const HRESULT result = first->QueryInterface(IID_IDirectDraw2, reinterpret_cast<void**>(&m_directDraw));
    first->Release();
    if (result == DD_OK) return true;
    m_directDraw = nullptr;
    return false;
}

void TQGfxSession::Close() {
    m_palette.Reset();
    // A session without an object was never counted, so it must leave before the count goes down.
    if (m_directDraw == nullptr) return;
    ReleaseDirectDraw();
    if (--g_library.sessions == 0) FreeLibraryEntry();
}

// Leaving exclusive mode and letting the object go give the desktop its
// own mode back; there is nothing to restore explicitly.
void TQGfxSession::ReleaseDirectDraw() {
    // The destructor gets here through Close, and an exception leaving a destructor would end the
    // program.
    try {
        m_directDraw->FlipToGDISurface();
        m_directDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL);
        m_directDraw->Release();
    } catch (...) {
    }
    m_directDraw = nullptr;
}

bool TQGfxSession::SetDisplayMode(int32_t width, int32_t height, int32_t bitsPerPixel) {
    if (m_directDraw == nullptr) return false;
    if (bitsPerPixel == -1) bitsPerPixel = DesktopBitsPerPixel();
    // The two zeros ask for the default refresh rate and no special flags.
    if (FAILED(m_directDraw->SetDisplayMode(DWORD(width), DWORD(height), DWORD(bitsPerPixel), 0, 0))) return false;
    m_bitsPerPixel = bitsPerPixel;
    return true;
}

HRESULT TQGfxSession::CreateSurface(DDSURFACEDESC& description, IDirectDrawSurface2** surface) {
    *surface = nullptr;
    if (m_directDraw == nullptr) return DDERR_INVALIDOBJECT;
    IDirectDrawSurface2* first = nullptr;
    const HRESULT created = m_directDraw->CreateSurface(&description, &first, nullptr);
    if (created != DD_OK) return created;
    const HRESULT result = first->QueryInterface(IID_IDirectDrawSurface2, reinterpret_cast<void**>(surface));
    first->Release();
    if (result != DD_OK) *surface = nullptr;
    return result;
}

// The palette is made once and then kept: surfaces and blitters hold on to
// it, so a second registration must not replace it under them.
void TQGfxSession::SetPrimarySurface(TQGfxPrimarySurface* surface) {
    // Must be set before ProvidePalette, which reads it; with null the palette is still made but
    // handed to nobody.
    m_primarySurface = surface;
    if (m_bitsPerPixel == 8) ProvidePalette();
}

TQGfxPalette* TQGfxSession::GetPalette() {
    if (!m_palette) ProvidePalette();
    return m_palette.Get();
}

void TQGfxSession::ProvidePalette() {
    if (!m_palette) {
        m_palette.Set(new TQGfxPalette(this));
        m_palette->SetDefault();
    }
    if (m_primarySurface == nullptr) return;
    m_primarySurface->SetPalette(m_palette.Get());
    m_primarySurface->Refresh();
}

int32_t TQGfxSession::DesktopBitsPerPixel() const {
    HDC dc = ::GetDC(m_window);
    const int depth = ::GetDeviceCaps(dc, BITSPIXEL);
    if (dc != nullptr) ::ReleaseDC(m_window, dc);
    return depth;
}

int32_t TQGfxSession::GetCPUType() { return g_cpuType; }

int32_t TQGfxSession::GetSessionCount() { return g_library.sessions; }

bool TQGfxSession::IsDirectDrawLoaded() { return g_library.create != nullptr; }

TQGfxPalette* TQGetSessionPalette(TQGfxSession* session) {
    return session != nullptr ? session->GetPalette() : nullptr;
}
