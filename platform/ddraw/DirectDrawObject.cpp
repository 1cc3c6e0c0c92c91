/*
 * Lists the session's display modes, switches between them and tells the core which screen
 * programs are to see. DirectDrawCreate fills a Session with the configuration and the real
 * screen, which serves as both desktop and current mode at the start. Later mode changes here go
 * through UseMode, which keeps the session and the core in step. The mode list and the refused
 * modes come from that configuration, so they stay fixed for the object's life unless the session
 * is edited.
 */
#include "ddraw/DirectDrawObject.h"

#include "core/DisplayDriver.h"
#include "ddraw/PixelFormat.h"

namespace platform::ddraw {

namespace {

constexpr DWORD kRefreshRate = 60;

// Whether `desc` (fields marked valid in its flags) admits `mode`.
bool Matches(const DDSURFACEDESC* desc, const DDSURFACEDESC& mode) {
    if (!desc) return true;
    if ((desc->dwFlags & DDSD_WIDTH) && desc->dwWidth != mode.dwWidth) return false;
    if ((desc->dwFlags & DDSD_HEIGHT) && desc->dwHeight != mode.dwHeight) return false;
    // A refresh rate of 0 counts as no wish, even with its flag set.
    if ((desc->dwFlags & DDSD_REFRESHRATE) && desc->dwRefreshRate && desc->dwRefreshRate != mode.dwRefreshRate)
        return false;
    // Only the bit count is compared; channel masks in `desc` do not narrow the list.
    if ((desc->dwFlags & DDSD_PIXELFORMAT) &&
        desc->ddpfPixelFormat.dwRGBBitCount != mode.ddpfPixelFormat.dwRGBBitCount)
        return false;
    return true;
}

// A 15-bit mode answers to both 15 and 16: the mode 640x480x15 matches a request for 640, 480, 16
// as well as one for 640, 480, 15.
bool SameMode(const DisplayMode& mode, DWORD width, DWORD height, DWORD bpp) {
    int reported = mode.depth == 15 ? 16 : mode.depth;
    return DWORD(mode.width) == width && DWORD(mode.height) == height &&
           (DWORD(reported) == bpp || DWORD(mode.depth) == bpp);
}

}  // namespace

// The depth must be one that FormatOfDepth knows, since its result is used unchecked. ParseMode
// rejects other depths, and the desktop mode is made with 32.
DDSURFACEDESC DescribeMode(const DisplayMode& mode) {
    PixelFormat format = *FormatOfDepth(mode.depth);
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof(DDSURFACEDESC);
    desc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT | DDSD_REFRESHRATE;
    desc.dwWidth = DWORD(mode.width);
    desc.dwHeight = DWORD(mode.height);
    desc.lPitch = PitchOf(mode.width, format);
    desc.dwRefreshRate = kRefreshRate;
    desc.ddpfPixelFormat = DescriptionOf(format);
    return desc;
}

HRESULT DirectDrawObject::QueryInterface(REFIID riid, void** out) {
    return Answer(riid == IID_IDirectDraw2 || riid == IID_IDirectDraw || riid == IID_IUnknown, out);
}

HRESULT DirectDrawObject::SetCooperativeLevel(HWND hwnd, DWORD flags) {
    bool exclusive = (flags & DDSCL_EXCLUSIVE) != 0;
    bool fullScreen = (flags & DDSCL_FULLSCREEN) != 0;
    bool normal = (flags & DDSCL_NORMAL) != 0;
    // Exclusive and full-screen must come together, exactly one of exclusive and normal must be
    // set, and exclusive needs a window. DDSCL_NORMAL alone passes, even with a null window.
    if (exclusive != fullScreen || exclusive == normal || (exclusive && !hwnd)) return DDERR_INVALIDPARAMS;
    session_->cooperativeLevel = flags;
    return DD_OK;
}

HRESULT DirectDrawObject::EnumDisplayModes(DWORD /*flags*/, DDSURFACEDESC* desc, void* context,
                                           LPDDENUMMODESCALLBACK callback) {
    if (!callback) return DDERR_INVALIDPARAMS;
    for (const DisplayMode& mode : session_->config.modes) {
        // Each callback gets a fresh description, so changes it makes do not reach the next one.
        DDSURFACEDESC described = DescribeMode(mode);
        if (!Matches(desc, described)) continue;
        // Cancelling ends the list early but still counts as success.
        if (callback(&described, context) == DDENUMRET_CANCEL) break;
    }
    return DD_OK;
}

HRESULT DirectDrawObject::SetDisplayMode(DWORD width, DWORD height, DWORD bpp, DWORD /*refreshRate*/,
                                         DWORD /*flags*/) {
    // Refusals are checked first, so a listed mode that is refused gives DDERR_GENERIC, while one
    // not listed gives DDERR_INVALIDMODE.
    for (const DisplayMode& refused : session_->config.faults.refusedModes)
        if (SameMode(refused, width, height, bpp)) return DDERR_GENERIC;
    for (const DisplayMode& mode : session_->config.modes) {
        // The first match wins: if a size is listed at both 15 and 16 bits, their order in the
        // list decides what a request for 16 gets.
        if (!SameMode(mode, width, height, bpp)) continue;
        UseMode(mode);
        return DD_OK;
    }
    return DDERR_INVALIDMODE;
}

HRESULT DirectDrawObject::RestoreDisplayMode() {
    UseMode(session_->desktop);
    return DD_OK;
}

void DirectDrawObject::UseMode(const DisplayMode& mode) {
    // Must be read before current is overwritten below, or a return to the desktop would look like
    // no change and the emulated screen would stay.
    bool wasEmulated = !(session_->current == session_->desktop);
    session_->current = mode;
    if (!(mode == session_->desktop)) {
        // Windows reports a 5-5-5 display as 16 bits.
        platform::core::ScreenMode screen{mode.width, mode.height, mode.depth == 15 ? 16 : mode.depth};
        platform::core::SetEmulatedScreen(&screen);
    } else if (wasEmulated) {
        // Reached only when leaving an emulated mode, so restoring or releasing while already on
        // the desktop does not call the core.
        platform::core::SetEmulatedScreen(nullptr);
    }
}

HRESULT DirectDrawObject::GetDisplayMode(DDSURFACEDESC* desc) {
    // The caller must set dwSize beforehand; the whole structure is then overwritten.
    if (!desc || desc->dwSize != sizeof(DDSURFACEDESC)) return DDERR_INVALIDPARAMS;
    *desc = DescribeMode(session_->current);
    return DD_OK;
}

HRESULT DirectDrawObject::CreatePalette(DWORD flags, PALETTEENTRY* entries, IDirectDrawPalette** out,
                                        IUnknown* outer) {
    if (!out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    // `entries` must hold 256 colours, as the Palette constructor copies that many.
    if (outer || !entries) return DDERR_INVALIDPARAMS;
    if (!(flags & DDPCAPS_8BIT)) return DDERR_UNSUPPORTED;
    *out = new Palette(flags, entries);
    return DD_OK;
}

}  // namespace platform::ddraw

HRESULT DirectDrawCreate(GUID* driver, IDirectDraw** out, IUnknown* outer) {
    using namespace platform::ddraw;
    // The out pointer is checked and nulled before anything else, so the later failures leave the
    // caller with null.
    if (!out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (driver || outer) return DDERR_INVALIDPARAMS;
    auto session = std::make_shared<Session>();
    session->config = ReadConfig();
    if (session->config.faults.noDirectDraw) return DDERR_NODIRECTDRAWHW;
    platform::core::ScreenMode screen = platform::core::RealScreen();
    if (screen.width <= 0 || screen.height <= 0) return DDERR_NODIRECTDRAWHW;  // no display at all
    // The desktop is always described as 32 bits deep, whatever the real screen's depth.
    session->desktop = DisplayMode{screen.width, screen.height, 32};
    session->current = session->desktop;
    *out = new DirectDrawObject(std::move(session));
    return DD_OK;
}
