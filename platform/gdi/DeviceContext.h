// The device context behind HDC: its drawing state (saved and restored as a
// whole by SaveDC/RestoreDC), the bitmap it draws on and the path being
// recorded.
#pragma once

#include <optional>
#include <vector>

#include "gdi/Objects.h"

namespace platform::gdi {

// A 2-D affine map: x' = m11 x + m21 y + dx, y' = m12 x + m22 y + dy.
struct Affine {
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
    bool IsIdentity() const { return m11 == 1 && m12 == 0 && m21 == 0 && m22 == 1 && dx == 0 && dy == 0; }
};

struct DcState {
    GdiObject* pen = nullptr;
    GdiObject* brush = nullptr;
    GdiObject* palette = nullptr;
    GdiObject* bitmap = nullptr;  // memory DCs only
    TextState text{};  // text.font null: the stock system font, resolved on demand
    int rop2 = R2_COPYPEN;
    int polyFillMode = ALTERNATE;
    int arcDirection = AD_COUNTERCLOCKWISE;
    int stretchMode = BLACKONWHITE;
    float miterLimit = 10.0f;
    int mapMode = MM_TEXT;
    POINT windowOrg{0, 0};
    SIZE windowExt{1, 1};
    POINT viewportOrg{0, 0};
    SIZE viewportExt{1, 1};
    int graphicsMode = GM_COMPATIBLE;
    Affine world;
    POINT brushOrg{0, 0};
    POINT position{0, 0};
    std::optional<std::vector<RECT>> clip;  // device coordinates; none: the whole surface
};

struct DPoint {
    double x, y;
};

struct PathFigure {
    std::vector<DPoint> points;  // device coordinates
    bool closed = false;
};

struct PathState {
    enum class Phase { None, Open, Closed } phase = Phase::None;
    std::vector<PathFigure> figures;
    bool figureOpen = false;
};

}  // namespace platform::gdi

struct HDC__ {
    enum class Kind { Screen, Window, Paint, Memory };
    Kind kind;
    HWND hwnd;
    platform::gdi::DcState state;
    std::vector<platform::gdi::DcState> saved;
    platform::gdi::PathState path;
};

namespace platform::gdi {

HDC NewDeviceContext(HDC__::Kind kind, HWND hwnd);
void ReleaseDeviceContext(HDC dc);
// The live context of `dc`, or null (with ERROR_INVALID_HANDLE set).
HDC__* FindDeviceContext(HDC dc);
// The surface a DC draws on, or null. Screen and window DCs draw on the
// screen target (see ScreenTarget.h).
Surface* SurfaceOf(HDC__& dc);
// How many DCs are alive (for the live-object count of tests).
size_t LiveDeviceContextCount();
// Whether `object` is selected into any DC, now or in a saved state.
bool IsSelectedAnywhere(const GdiObject* object);
// Drawing on window DCs is also recorded for tests.
inline bool DrawsOnWindow(const HDC__& dc) { return dc.kind == HDC__::Kind::Window || dc.kind == HDC__::Kind::Paint; }

}  // namespace platform::gdi
