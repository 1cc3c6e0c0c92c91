/*
 * Takes over the whole screen for a loaded document and builds the stack of surfaces its show is
 * drawn on. Attach clears the previous display, then candidate modes are collected, sorted and
 * tried in turn until one yields a working flip chain; only then are the background and foreground
 * layers made as children of that chain, which is the root. A null root therefore means there is
 * no display, and the layer methods test for it. While sprites move, the reveal code copies the
 * real background into the desktop picture through the shape of a sprite's frame. TearDown undoes
 * all of it in dependency order and serves failed set-ups, new documents and destruction alike.
 */
#include "ZELScreenSaverView.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "GfxLib/TQDXFlipSurface.h"
#include "GfxLib/TQDXObjectSurface.h"
#include "GfxLib/TQGfxDC.h"
#include "GfxLib/TQGfxSession.h"
#include "GfxLib/TQFitToAspect.h"
#include "GfxLib/TQGfxRect.h"
#include "GfxLib/TQGfxSurfaceDib.h"
#include "GfxLib/TQGfxSurfaceScopes.h"
#include "GfxLib/TQPixelFormat.h"
#include "GfxLib/TQSpanReveal.h"
#include "GfxLib/TQTexMapData.h"
#include "GfxLib/TQTexMapRender.h"
#include "GfxLib/TQGfxPalette.h"
#include "ZELBackground.h"
#include "ZELForeground.h"
#include "ZELFrameBuffer.h"
#include "ZELHandover.h"
#include "ZELScreenSaver.h"
#include "ZELViewSetInfo.h"

namespace {

struct StandardSize {
    int32_t width;
    int32_t height;
};

// Widest first: the 8-bit fallback walks down from the document's width.
constexpr StandardSize kStandardSizes[] = {{1600, 1200}, {1280, 1024}, {1152, 864},
                                           {1024, 768},  {800, 600},   {640, 480}};

// Width and height must match as a pair: 1280 by 1024 passes, 1280 by 720 does not. Each listed
// width occurs once, which lets the ranking below compare widths and leave heights out.
bool IsStandardSize(DWORD width, DWORD height) {
    for (const StandardSize& size : kStandardSizes)
        if (DWORD(size.width) == width && DWORD(size.height) == height) return true;
    return false;
}

struct Enumeration {
    std::vector<ZELScreenSaverView::ScreenModeInfo>* modes;
    int width;
    int height;
    int bitsPerPixel;
};

// DirectDraw calls this once per mode while EnumDisplayModes runs, so the context may point at a
// local of EnumerateModes. It returns DDENUMRET_OK even for a mode that is not kept, because any
// other answer would end the enumeration early.
HRESULT CollectEnumeratedMode(DDSURFACEDESC* mode, void* context) {
    auto* enumeration = static_cast<Enumeration*>(context);
    if (mode != nullptr)
        ZELScreenSaverView::CollectMode(*enumeration->modes, *mode, enumeration->width, enumeration->height,
                                        enumeration->bitsPerPixel);
    return DDENUMRET_OK;
}

// Asks the screen itself on every call, since an earlier candidate may already have changed the
// depth.
int ScreenBitsPerPixel() {
    HDC screen = GetDC(nullptr);
    int bits = GetDeviceCaps(screen, BITSPIXEL);
    ReleaseDC(nullptr, screen);
    return bits;
}

}  // namespace

ZELScreenSaverView::ZELScreenSaverView() = default;

// During destruction the virtual Stop reached through TearDown is this class's own. A derived
// class that needs its override to run must stop the show in its own destructor.
ZELScreenSaverView::~ZELScreenSaverView() { TearDown(); }


// Palette depth is decided first, then width, then depth: 640x480x16 goes before 1024x768x8, and
// 800x600x32 before 800x600x16. Equal modes answer true, so of two that differ only in refresh
// rate the one reported later is tried first.
bool ZELScreenSaverView::RanksAhead(const ScreenModeInfo& mode, const ScreenModeInfo& listed) {
    if (mode.bitsPerPixel != 8 && listed.bitsPerPixel == 8) return true;
    if (mode.bitsPerPixel == 8 && listed.bitsPerPixel != 8) return false;
    if (mode.width > listed.width) return true;
    return mode.width == listed.width && mode.bitsPerPixel >= listed.bitsPerPixel;
}

void ZELScreenSaverView::CollectMode(std::vector<ScreenModeInfo>& modes, const DDSURFACEDESC& mode,
                                     int documentWidth, int documentHeight, int documentBitsPerPixel) {
    // The flags must be exactly DDPF_RGB. A mode that carries a palette flag as well is turned
    // away here, which is why an 8-bit document can end up with an empty list and need
    // AddPaletteModes.
    if (mode.ddpfPixelFormat.dwFlags != DDPF_RGB) return;
    if (!IsStandardSize(mode.dwWidth, mode.dwHeight)) return;
    ScreenModeInfo info{int32_t(mode.dwWidth), int32_t(mode.dwHeight), int32_t(mode.ddpfPixelFormat.dwRGBBitCount),
                        int32_t(mode.dwRefreshRate)};
    // The document sets the upper limit on all three values. For 800x600x16, the mode 640x480x16
    // is kept, while 1024x768x16 and 800x600x32 are dropped.
    if (info.width > documentWidth || info.height > documentHeight || info.bitsPerPixel > documentBitsPerPixel)
        return;
    // Inserting before the first entry the new mode outranks keeps the list sorted after every
    // call, whatever order the driver reports in.
    auto at = modes.begin();
    while (at != modes.end() && !RanksAhead(info, *at)) ++at;
    modes.insert(at, info);
}

bool ZELScreenSaverView::EnumerateModes(IDirectDraw2* directDraw, int documentWidth, int documentHeight,
                                        int documentBitsPerPixel, std::vector<ScreenModeInfo>& modes) {
    if (directDraw == nullptr) return false;
    Enumeration enumeration{&modes, documentWidth, documentHeight, documentBitsPerPixel};
    return !FAILED(directDraw->EnumDisplayModes(0, nullptr, &enumeration, &CollectEnumeratedMode));
}

// A document 1024 wide adds 1024x768, 800x600 and 640x480. A width of 1000 matches no entry, so
// the search stops at the end of the table and nothing is added. The sizes are guesses that
// SetDisplayMode may still refuse.
void ZELScreenSaverView::AddPaletteModes(std::vector<ScreenModeInfo>& modes, int documentWidth) {
    auto start = std::begin(kStandardSizes);
    while (start != std::end(kStandardSizes) && start->width != documentWidth) ++start;
    for (auto size = start; size != std::end(kStandardSizes); ++size)
        modes.push_back(ScreenModeInfo{size->width, size->height, 8, 0});
}

// On a 1920x1080x32 screen, the first candidate 800x600x16 gives kKeep with desktop mode and
// kChange without it. Once an attempt has failed, first is false and neither kKeep nor kSame can
// be returned, so each later candidate that is not skipped sets its mode explicitly.
ZELScreenSaverView::ModeAction ZELScreenSaverView::ChooseModeAction(const ScreenModeInfo& mode, bool useDesktopMode,
                                                                    bool first, int screenWidth, int screenHeight,
                                                                    int screenBitsPerPixel) {
    if (useDesktopMode) {
        // Both tests come before the kKeep answer, because a picture larger or deeper than the
        // current screen cannot be shown on it unchanged.
        if (screenWidth < mode.width || screenHeight < mode.height) return ModeAction::kSkip;
        if (screenBitsPerPixel < mode.bitsPerPixel) return ModeAction::kSkip;
        if (first) return ModeAction::kKeep;
    }
    if (first && screenWidth == mode.width && screenHeight == mode.height && screenBitsPerPixel == mode.bitsPerPixel)
        return ModeAction::kSame;
    return ModeAction::kChange;
}

bool ZELScreenSaverView::Attach(ZELScreenSaver* document) {
    // The old display goes while m_document still names the old document, since stopping a running
    // show may need it. Afterwards the new document is kept even when the answer is false, as it
    // is for a windowed view.
    TearDown();
    m_document = document;
    if (document == nullptr || IsWindowed()) return false;
    return InitialiseFullScreen();
}

// Every failure leaves through TearDown, so the caller gets either a complete display or none,
// with the cursor shown again.
bool ZELScreenSaverView::InitialiseFullScreen() {
    ShowCursor(FALSE);
    // ShowCursor counts its calls, so this one hide must be matched by exactly one show. The flag
    // lets TearDown do that once, however often it runs.
    m_cursorHidden = true;

    m_session = new TQGfxSession(GetWindow(), TQGfxSession::DXFullScreenExclusive);
    if (!m_session->Init(-1)) {
        TearDown();
        return false;
    }

    int documentWidth = 0;
    int documentHeight = 0;
    m_document->GetDisplaySize(&documentWidth, &documentHeight);
    const int documentBits = m_document->GetBitsPerPixel();
    // TearDown leaves the list alone so that GetModes can still report the last set-up; it has to
    // be emptied here before new modes are collected.
    m_modes.clear();
    // A failed enumeration still leaves whatever it collected to try.
    EnumerateModes(m_session->GetDirectDraw(), documentWidth, documentHeight, documentBits, m_modes);
    if (documentBits == 8 && m_modes.empty()) AddPaletteModes(m_modes, documentWidth);
    // The desktop is copied before any mode change can alter it.
    if (ZELBackground* background = m_document->GetBackground()) background->TakeDesktopSnapshot(m_session);

    const bool useDesktopMode = m_document->UsesDesktopMode();
    bool first = true;
    for (const ScreenModeInfo& mode : m_modes) {
        // The screen is measured anew for each candidate, because a mode set for an earlier one
        // stays in force even if its flip chain then failed.
        const ModeAction action = ChooseModeAction(mode, useDesktopMode, first, GetSystemMetrics(SM_CXSCREEN),
                                                   GetSystemMetrics(SM_CYSCREEN), ScreenBitsPerPixel());
        if (action == ModeAction::kSkip) continue;
        if (action == ModeAction::kChange &&
            !m_session->SetDisplayMode(mode.width, mode.height, mode.bitsPerPixel))
            continue;  // a refused mode is no failed first attempt
        if (TryMode(mode)) return true;
        first = false;
    }
    TearDown();
    return false;
}

// Builds the flip chain at the mode's size and hangs the layers on it. On failure the chain is
// deleted and both pointers to it are cleared, so the next candidate starts from nothing.
bool ZELScreenSaverView::TryMode(const ScreenModeInfo& mode) {
    const RECT whole{0, 0, mode.width, mode.height};
    m_flipSurface = new TQDXFlipSurface(m_session);
    m_flipSurface->SetShowFrameRate(m_document->GetFlipOption() != 0);
    m_flipSurface->SetOffset(POINT{0, 0});
    // The root is a second pointer to the flip chain, not a second owner: only m_flipSurface is
    // deleted, and both must be cleared together.
    m_root = m_flipSurface;
    m_flipSurface->SetRect(whole, true);
    if (!m_flipSurface->Initialise(whole)) {
        delete m_flipSurface;
        m_flipSurface = nullptr;
        m_root = nullptr;
        return false;
    }
    m_pictureRect = whole;
    m_frameBuffer = new ZELFrameBuffer(m_session, m_flipSurface);
    SetUpBackground();
    SetUpForeground();
    return true;
}

// The caller owns the returned surface and must delete it before the root it is attached to.
TQDXObjectSurface* ZELScreenSaverView::NewLayerSurface(const RECT& whole, bool underSprites) {
    auto* surface = new TQDXObjectSurface(m_root, m_session);
    surface->SetRect(whole, true);
    if (underSprites) surface->RestackUnder();
    surface->CreateBlitter();
    surface->Initialise(whole);
    return surface;
}

// An ordinary show gets one surface with the background on it. With desktop mode and the desktop
// flag there are two of equal size: the real background underneath, and the desktop picture above
// it as m_backgroundSurface. Code that draws on the background surface thus reaches the visible
// one in both cases.
void ZELScreenSaverView::SetUpBackground() {
    if (m_root == nullptr) return;
    delete m_backgroundSurface;
    const RECT whole = m_root->GetRect();
    // Below every sprite of the default depth.
    m_backgroundSurface = NewLayerSurface(whole, true);
    ZELBackground* background = m_document->GetBackground();
    if (m_document->UsesDesktopMode() && m_document->GetDesktopFlag()) {
        // The desktop picture lies over the real background and is what is
        // seen; sprites uncover the real one as they pass (RevealUnderSprite).
        delete m_hiddenBackground;
        TQDXObjectSurface* desktop = NewLayerSurface(whole, false);
        if (background) background->Draw(*desktop, whole, m_session, ZELBackground::kDesktop);
        m_hiddenBackground = m_backgroundSurface;
        m_backgroundSurface = desktop;
    }
    // The real background goes to the hidden surface when there is one, otherwise to the only one.
    // Without a background object it is painted black.
    TQDXObjectSurface* fill = m_hiddenBackground ? m_hiddenBackground : m_backgroundSurface;
    if (background)
        background->Draw(*fill, whole, m_session, 0);
    else
        PaintBlack(*fill, whole);
    fill->InvalidateAll();
}

// Only the visible surface is redrawn. The hidden background is merely read by the reveal, so it
// is still whole and needs no repainting.
void ZELScreenSaverView::ResetBackgroundSurface() {
    if (m_root == nullptr || m_backgroundSurface == nullptr) return;
    const RECT whole = m_root->GetRect();
    ZELBackground* background = m_document->GetBackground();
    if (m_hiddenBackground != nullptr) {
        // Sprites uncover the real background anew.
        if (background) background->Draw(*m_backgroundSurface, whole, m_session, ZELBackground::kDesktop);
    } else if (background) {
        background->Draw(*m_backgroundSurface, whole, m_session, 0);
    } else {
        PaintBlack(*m_backgroundSurface, whole);
    }
    m_backgroundSurface->InvalidateAll();
}

void ZELScreenSaverView::PaintBlack(TQGfxSurface& surface, const RECT& area) {
    const TQSurfaceDCScope dc(surface);
    if (dc) dc->FillRect(area, 0x000000);
}

void ZELScreenSaverView::SetUpForeground() {
    if (m_root == nullptr) return;
    ZELForeground* foreground = m_document->GetForeground();
    delete m_foregroundSurface;
    // Cleared before the early returns below, which would otherwise leave a pointer to the deleted
    // surface. Null is also how a show without a foreground is recognised.
    m_foregroundSurface = nullptr;
    if (foreground == nullptr || !foreground->IsEnabled()) return;
    // A layer whose image cannot be drawn would cover the scene with blank
    // pixels; there is nothing to lay over it.
    if (!foreground->HasDrawableImage()) return;

    m_foregroundSurface = new TQDXObjectSurface(m_root, m_session);
    // In front of everything of the default depth.
    m_foregroundSurface->SetDepth(0, true);
    // A transparent colour of -1 means the image has none, so the layer is opaque. Any other value
    // selects keying on the fixed kTransparentColour, not on the value itself.
    if (foreground->GetTransparentColour() == -1)
        m_foregroundSurface->SetTransparent(false);
    else
        m_foregroundSurface->SetColourKey(ZELForeground::kTransparentColour);
    m_foregroundSurface->CreateBlitter();
    TQPalette* palette = m_session->GetPalette();

    const RECT whole = m_root->GetRect();
    SIZE image{0, 0};
    foreground->GetImageSize(image);
    int designWidth = 0;
    int designHeight = 0;
    m_document->GetDisplaySize(&designWidth, &designHeight);
    const ForegroundPlacement placement =
        PlaceForeground(foreground->placementMode, foreground->anchor, whole, image, SIZE{designWidth, designHeight});

    m_foregroundSurface->Initialise(whole);
    // Whatever the image leaves undrawn stays transparent.
    if (m_foregroundSurface->GetBlitMode() == TQGfxSurface::kColourKey) {
        const TQSurfaceDCScope dc(*m_foregroundSurface);
        if (dc) dc->FillRect(whole, ZELForeground::kTransparentColour);
    }
    if (placement.tiled) {
        m_foregroundSurface->SetRect(whole, true);
        for (const RECT& tile : placement.areas) foreground->Draw(*m_foregroundSurface, tile, palette);
    } else {
        // Every mode except the tiled one yields exactly one area, so front() is valid here. The
        // tiled list can be empty and is only looped over.
        const RECT& area = placement.areas.front();
        // The layer covers the whole picture; only its area is shown, pixel
        // for pixel.
        m_foregroundSurface->SetRect(area, true);
        foreground->Draw(*m_foregroundSurface, area, palette);
    }
    m_foregroundSurface->InvalidateAll();
}

// The scaled size serves the anchored and tiled modes only. An image of 200x100 designed for
// 800x600 becomes 160x80 on a 640x480 picture, and anchor 155 puts it at (240, 200) to (400, 280).
// The fitted mode works from the image's natural proportions, and an unknown mode covers the whole
// picture.
ZELScreenSaverView::ForegroundPlacement ZELScreenSaverView::PlaceForeground(int32_t placementMode, int32_t anchor,
                                                                            const RECT& whole, SIZE image,
                                                                            SIZE design) {
    const int width = whole.right - whole.left;
    const int height = whole.bottom - whole.top;
    // The image's size relative to the screen it was designed for.
    const int tileWidth = design.cx > 0 ? int(int64_t(image.cx) * width / design.cx) : 0;
    // The product is formed in 64 bits so that a large image size cannot overflow before the
    // division. A design size of zero or less gives a size of 0 instead of a division by zero.
    const int tileHeight = design.cy > 0 ? int(int64_t(image.cy) * height / design.cy) : 0;
    ForegroundPlacement placement;
    switch (placementMode) {
    case ZELForeground::kAnchored: {
        const int centreX = whole.left + width / 2 - tileWidth / 2;
        const int centreY = whole.top + height / 2 - tileHeight / 2;
        POINT at{0, 0};
        // The anchors run row by row through a three by three grid: 151 to 153 along the top, 154
        // to 156 across the middle, 157 to 159 along the bottom. An unknown value leaves the image
        // at the top left.
        switch (anchor) {
        case 151: at = POINT{0, 0}; break;
        case 152: at = POINT{centreX, 0}; break;
        case 153: at = POINT{whole.right - tileWidth, 0}; break;
        case 154: at = POINT{0, centreY}; break;
        case 155: at = POINT{centreX, centreY}; break;
        case 156: at = POINT{whole.right - tileWidth, centreY}; break;
        case 157: at = POINT{0, whole.bottom - tileHeight}; break;
        case 158: at = POINT{centreX, whole.bottom - tileHeight}; break;
        case 159: at = POINT{whole.right - tileWidth, whole.bottom - tileHeight}; break;
        default: break;
        }
        placement.areas.push_back(RECT{at.x, at.y, at.x + tileWidth, at.y + tileHeight});
        break;
    }
    case ZELForeground::kTiled:
        placement.tiled = true;
        // An image without a size, or smaller than a pixel here, has no tiles.
        if (tileWidth <= 0 || tileHeight <= 0) break;
        // The inclusive limits add the tile that covers a remainder. With a width of 640 and tiles
        // of 150, columns 0 to 4 are made and the last spans 600 to 750. With tiles of 160 the
        // fifth column starts at 640, just outside the picture.
        for (int row = 0; row <= height / tileHeight; ++row)
            for (int column = 0; column <= width / tileWidth; ++column)
                placement.areas.push_back(RECT{column * tileWidth, row * tileHeight, column * tileWidth + tileWidth,
                                               row * tileHeight + tileHeight});
        break;
    case ZELForeground::kFitted: {
        RECT area = whole;
        FitToAspect(area, image.cx, image.cy, true);
        placement.areas.push_back(area);
        break;
    }
    default: placement.areas.push_back(whole); break;
    }
    return placement;
}

// Each step checks for or tolerates null and clears what it released, so repeated calls and
// half-finished set-ups are fine. The document pointer is kept.
void ZELScreenSaverView::TearDown() {
    // The behaviours give back their sprites before the sprites go.
    if (m_playing) Stop();
    if (m_cursorHidden) {
        ShowCursor(TRUE);
        m_cursorHidden = false;
    }
    // The sprites leave the root before the strips they show go.
    DeleteSetInfos();
    m_handover.reset();
    // The frame buffer was built on the session and the flip chain, so it goes before either of
    // them.
    delete m_frameBuffer;
    m_frameBuffer = nullptr;
    // The layers leave the root's children as they go, so they go first.
    delete m_backgroundSurface;
    m_backgroundSurface = nullptr;
    delete m_hiddenBackground;
    m_hiddenBackground = nullptr;
    delete m_foregroundSurface;
    m_foregroundSurface = nullptr;
    delete m_flipSurface;
    m_flipSurface = nullptr;
    m_root = nullptr;
    // The session comes last because the surfaces and the frame buffer were all created with it.
    if (m_session != nullptr) {
        m_session->Close();
        delete m_session;
        m_session = nullptr;
    }
    m_pictureRect = RECT{0, 0, -1, -1};
}

RECT ZELScreenSaverView::GetPictureRect() const {
    // Without a display the stored rectangle is (0, 0, -1, -1), which would give a size of -1;
    // callers get an empty rectangle instead.
    if (!HasDisplay()) return RECT{0, 0, 0, 0};
    return RECT{0, 0, m_pictureRect.right - m_pictureRect.left, m_pictureRect.bottom - m_pictureRect.top};
}

void ZELScreenSaverView::GetPictureSize(int* width, int* height) const {
    // Goes through the virtual GetPictureRect so that an override's size counts here too. That
    // rectangle starts at (0, 0), so its right and bottom are the width and height. Either pointer
    // may be null.
    RECT r = GetPictureRect();
    if (width) *width = r.right;
    if (height) *height = r.bottom;
}

bool ZELScreenSaverView::InvalidateDisplay(const RECT& area) {
    if (m_root == nullptr) return false;
    m_root->Invalidate(area);
    return true;
}

namespace {

// Depths 15 and 16 share a routine, as both store a pixel in two bytes. Null for any other depth
// makes the caller leave the picture as it is.
TQSpanRoutine RevealRoutineFor(int bitsPerPixel) {
    switch (bitsPerPixel) {
    case 8: return TQSpanReveal8;
    case 15:
    case 16: return TQSpanReveal16;
    case 24: return TQSpanReveal24;
    case 32: return TQSpanReveal32;
    default: return nullptr;
    }
}

LONG Rounded(double value) { return LONG(std::trunc(value + 0.5)); }

}  // namespace

// Where the sprite's frame lies on the picture: its four corners, turned,
// scaled and moved as the sprite is.
void ZELScreenSaverView::PlaceRevealedFrame(const RevealSource& sprite, POINT corners[4]) {
    const RECT& r = sprite.placement;
    // Each corner is scaled, then turned about the sprite's position, then moved there. With scale
    // 2, angle 90 and position (100, 50), the corner (10, 0) becomes (20, 0), then (0, 20), and
    // lands on (100, 70). As y grows downwards, positive angles turn clockwise.
    if (sprite.angle != 0.0f) {
        const double a = sprite.angle * 3.1415927 / 180;
        const double c = std::cos(a);
        const double s = std::sin(a);
        const POINT frame[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
        for (int i = 0; i < 4; ++i) {
            const double x = frame[i].x * double(sprite.xScale);
            const double y = frame[i].y * double(sprite.yScale);
            corners[i] = POINT{Rounded(x * c - y * s) + sprite.position.x, Rounded(x * s + y * c) + sprite.position.y};
        }
        return;
    }
    RECT placed = r;
    if (sprite.xScale != 1.0f) {
        placed.left = Rounded(r.left * double(sprite.xScale));
        placed.right = Rounded(r.right * double(sprite.xScale));
    }
    if (sprite.yScale != 1.0f) {
        placed.top = Rounded(r.top * double(sprite.yScale));
        placed.bottom = Rounded(r.bottom * double(sprite.yScale));
    }
    // At least two pixels each way, so the scan converter has a span.
    if (placed.right - placed.left < 2) placed.right = placed.left + 2;
    // For example, top 10 and bottom 11 become 10 and 12, and the corners below then lie on rows
    // 10 and 11 instead of both on row 10.
    if (placed.bottom - placed.top < 2) placed.bottom = placed.top + 2;
    placed = TQOffsetRect(placed, sprite.position.x, sprite.position.y);
    // As the rectangle form of the texture mapper takes it: the last pixel
    // inside on each side.
    corners[0] = POINT{placed.left, placed.top};
    corners[1] = POINT{placed.right - 1, placed.top};
    corners[2] = POINT{placed.right - 1, placed.bottom - 1};
    corners[3] = POINT{placed.left, placed.bottom - 1};
}

// Draws the sprite's frame as a textured polygon into the visible background, but with colours
// taken from the hidden one. The change stays after the sprite has moved on, until
// ResetBackgroundSurface draws the desktop picture again.
void ZELScreenSaverView::RevealUnderSprite(const RevealSource& sprite) {
    if (m_document == nullptr || !m_document->UsesDesktopMode() || !m_document->GetDesktopFlag()) return;
    if (!sprite.visible || sprite.pixels == nullptr || m_backgroundSurface == nullptr || m_hiddenBackground == nullptr)
        return;

    POINT corners[4];
    PlaceRevealedFrame(sprite, corners);
    // Right and bottom are exclusive, hence the added 1: corners at x 10 and 19 give bounds from
    // 10 to 20. The loop over all four corners is needed because a turned frame can have any of
    // them outermost.
    RECT bounds{corners[0].x, corners[0].y, corners[0].x + 1, corners[0].y + 1};
    for (const POINT& p : corners)
        bounds = RECT{std::min(bounds.left, p.x), std::min(bounds.top, p.y), std::max(bounds.right, p.x + 1),
                      std::max(bounds.bottom, p.y + 1)};
    // Sprites wholly outside the picture are dropped here, before any surface is locked.
    const RECT clip = TQIntersectRects(bounds, m_backgroundSurface->GetExtent());
    if (TQIsRectEmpty(clip)) return;
    TQPixelFormat format;
    sprite.pixels->GetPixelFormat(format);
    const TQSpanRoutine routine = RevealRoutineFor(format.bitsPerPixel);
    if (routine == nullptr) return;

    // All three surfaces must be locked before drawing starts. If one lock fails, the call ends
    // with the picture unchanged.
    const TQSurfaceLock pixels(*sprite.pixels);
    if (!pixels) return;
    const TQSurfaceLock hidden(*m_hiddenBackground);
    if (!hidden) return;
    const TQSurfaceLock shown(*m_backgroundSurface);
    if (!shown) return;

    // Texture positions count from the locked pixels' corner.
    const RECT cell = TQOffsetRect(sprite.cell, -pixels->rect.left, -pixels->rect.top);
    // The corners run in the same order as those from PlaceRevealedFrame, since the polygon pairs
    // them by index. They name the last pixel inside: a cell from 64 to 96 is sampled from 64 to
    // 95.
    const POINT source[4] = {
        {cell.left, cell.top}, {cell.right - 1, cell.top}, {cell.right - 1, cell.bottom - 1}, {cell.left, cell.bottom - 1}};
    TQTexMapData shape;
    shape.SetPolygon(4, source, corners);

    // This block points straight into the hidden surface's locked memory and is handed on by
    // address, so it is valid only while that lock and this call last.
    TQRevealBlock reveal;
    reveal.bits = hidden->bits;
    reveal.pitch = hidden->format.pitch;
    reveal.left = hidden->rect.left;
    reveal.top = hidden->rect.top;
    reveal.colourKey = sprite.pixels->GetColourKey();

    // The clip is narrowed once more to the area actually locked, so that no span is written
    // outside the memory the lock provides.
    const TQTexMapRenderContext context =
        TQMakeRenderContext(shape, *pixels.Get(), *shown.Get(), TQIntersectRects(clip, shown->rect));
    if (TQIsRectEmpty(context.clip)) return;
    RenderPolygon(context, routine, TQSpanValue(&reveal), true);
    // Only the clipped area is marked for redrawing, which keeps the cost of a frame near the size
    // of the sprites.
    m_backgroundSurface->Invalidate(context.clip);
}
