#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "GfxLib/TQSpanCopy.h"
#include "GfxLib/TQTexMapRender.h"

namespace {

constexpr uint32_t kEmpty = 0xEEEEEEEE;

// A 32-bit source whose every pixel names its own position, so a drawn
// pixel tells which texel was sampled.
struct TexelImage {
    int width, height;
    std::vector<uint32_t> pixels;
    TexelImage(int w, int h) : width(w), height(h), pixels(w * h) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) pixels[y * w + x] = Id(x, y);
    }
    static uint32_t Id(int x, int y) { return 0x01000000u | (y << 12) | x; }
    static int X(uint32_t id) { return id & 0xFFF; }
    static int Y(uint32_t id) { return (id >> 12) & 0xFFF; }
};

// 32-bit destination pixels covering `area`; the clip is the whole area
// unless given.
struct Canvas {
    RECT area;
    std::vector<uint32_t> pixels;
    explicit Canvas(RECT a) : area(a), pixels((a.right - a.left) * (a.bottom - a.top), kEmpty) {}
    uint32_t At(int x, int y) const { return pixels[(y - area.top) * (area.right - area.left) + (x - area.left)]; }
    bool Contains(int x, int y) const { return x >= area.left && x < area.right && y >= area.top && y < area.bottom; }
    int Written() const { return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), [](uint32_t p) { return p != kEmpty; })); }
};

void Render(const TQTexMapData& polygon, const TexelImage& image, Canvas& canvas, bool clampStart = true,
            const RECT* clip = nullptr) {
    TQTexMapRenderContext rc;
    rc.polygon = &polygon;
    rc.source = reinterpret_cast<const uint8_t*>(image.pixels.data());
    rc.sourcePitch = image.width * 4;
    rc.destination = reinterpret_cast<uint8_t*>(canvas.pixels.data());
    rc.destinationPitch = (canvas.area.right - canvas.area.left) * 4;
    rc.destinationBytesPerPixel = 4;
    rc.destinationOrigin = POINT{canvas.area.left, canvas.area.top};
    rc.clip = clip ? *clip : canvas.area;
    RenderPolygon(rc, TQSpanCopy32, 0, clampStart);
}

TQTexMapData Quad(const TexelImage& image, std::array<POINT, 4> corners) {
    const RECT s{0, 0, image.width, image.height};
    const POINT source[] = {{s.left, s.top}, {s.right - 1, s.top}, {s.right - 1, s.bottom - 1}, {s.left, s.bottom - 1}};
    TQTexMapData data;
    data.SetPolygon(4, source, corners.data());
    return data;
}

// The corners of a w x h frame centred on (cx, cy), turned by `degrees` and
// rounded as sprites round them; mirrored left to right when asked.
std::array<POINT, 4> TurnedFrame(int w, int h, double degrees, int cx, int cy, bool mirrored) {
    const double a = degrees * 0.017453292519943295, cs = std::cos(a), sn = std::sin(a);
    const double us[] = {-w / 2.0, w / 2.0, w / 2.0, -w / 2.0}, vs[] = {-h / 2.0, -h / 2.0, h / 2.0, h / 2.0};
    std::array<POINT, 4> c;
    for (int i = 0; i < 4; ++i)
        c[i] = POINT{static_cast<LONG>(us[i] * cs - vs[i] * sn + 0.5) + cx, static_cast<LONG>(us[i] * sn + vs[i] * cs + 0.5) + cy};
    if (mirrored) {
        std::swap(c[0], c[1]);
        std::swap(c[2], c[3]);
    }
    return c;
}

TEST(TexMapRender, SetRectsFillsRowsTopToBottomMinusTwoAndEveryColumn) {
    const TexelImage image(4, 4);
    TQTexMapData data;
    data.SetRects(RECT{0, 0, 4, 4}, RECT{0, 0, 4, 4});
    Canvas canvas(RECT{0, 0, 6, 6});
    Render(data, image, canvas);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(canvas.At(x, y), y <= 2 && x <= 3 ? TexelImage::Id(x, y) : kEmpty) << x << "," << y;
}

// Quarter turns and mirror images with integer corners map exactly, so the
// texture mapper must agree with the rotated image pixel for pixel.
TEST(TexMapRender, QuarterTurnsAndMirrorsMatchTheReferenceImage) {
    using Map = std::function<POINT(int, int)>;
    struct Case {
        const char* what;
        Map map;  // source texel -> destination pixel
    };
    const Case cases[] = {
        {"quarter turn", [](int x, int y) { return POINT{10 - y, x}; }},
        {"half turn", [](int x, int y) { return POINT{10 - x, 10 - y}; }},
        {"three quarters", [](int x, int y) { return POINT{y, 10 - x}; }},
        {"mirrored", [](int x, int y) { return POINT{10 - x, y}; }},
        {"mirrored quarter turn", [](int x, int y) { return POINT{y + 2, x + 3}; }},
    };
    const TexelImage image(5, 4);
    for (const Case& c : cases) {
        const std::array<POINT, 4> corners = {c.map(0, 0), c.map(4, 0), c.map(4, 3), c.map(0, 3)};
        const TQTexMapData data = Quad(image, corners);
        Canvas canvas(RECT{0, 0, 12, 12});
        Render(data, image, canvas);
        // Reference: every texel's pixel, except the bottom row of the
        // destination, which the scan converter never reaches.
        const int bottom = data.GetBounds().bottom - 1;
        int expected = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const POINT p = c.map(x, y);
                if (p.y == bottom) continue;
                EXPECT_EQ(canvas.At(p.x, p.y), TexelImage::Id(x, y)) << c.what << " texel " << x << "," << y;
                ++expected;
            }
        EXPECT_EQ(canvas.Written(), expected) << c.what;
    }
}

// For a free angle: each drawn pixel samples the texel that the exact
// inverse of the corner mapping gives, within what the affine mapper's
// rounding allows: span ends are truncated while their texture coordinates
// belong to the exact edge (up to a texel), and sampling picks the nearest
// texel (half a texel).
void ExpectFollowsInverseMap(const TexelImage& image, const std::array<POINT, 4>& corners, const Canvas& canvas) {
    const double ex = corners[1].x - corners[0].x, ey = corners[1].y - corners[0].y;  // along source x
    const double fx = corners[3].x - corners[0].x, fy = corners[3].y - corners[0].y;  // along source y
    const double det = ex * fy - ey * fx;
    for (int y = canvas.area.top; y < canvas.area.bottom; ++y)
        for (int x = canvas.area.left; x < canvas.area.right; ++x) {
            const uint32_t id = canvas.At(x, y);
            if (id == kEmpty) continue;
            const double px = x - corners[0].x, py = y - corners[0].y;
            const double along = (px * fy - py * fx) / det, across = (ex * py - ey * px) / det;
            // The rounded fourth corner may put edge pixels just outside the
            // parallelogram of the other three.
            const double u = std::clamp(along, 0.0, 1.0) * (image.width - 1);
            const double v = std::clamp(across, 0.0, 1.0) * (image.height - 1);
            EXPECT_NEAR(TexelImage::X(id), u, 1.5) << x << "," << y;
            EXPECT_NEAR(TexelImage::Y(id), v, 1.5) << x << "," << y;
        }
}

TEST(TexMapRender, FreeAngleFollowsTheInverseMapping) {
    const TexelImage image(40, 24);
    const std::array<POINT, 4> corners = TurnedFrame(40, 24, 30.0, 40, 40, false);
    const TQTexMapData data = Quad(image, corners);
    Canvas canvas(RECT{0, 0, 80, 80});
    Render(data, image, canvas);
    ExpectFollowsInverseMap(image, corners, canvas);
    EXPECT_GT(canvas.Written(), 40 * 24 * 9 / 10);
}

TEST(TexMapRender, MirroredFrameTurnedBackTenDegreesStillDraws) {
    const TexelImage image(200, 20);
    for (bool mirrored : {false, true}) {
        const std::array<POINT, 4> corners = TurnedFrame(200, 20, -10.0, 120, 60, mirrored);
        const TQTexMapData data = Quad(image, corners);
        Canvas canvas(RECT{0, 0, 240, 120});
        Render(data, image, canvas);
        EXPECT_GT(canvas.Written(), 200 * 20 * 9 / 10) << mirrored;
        ExpectFollowsInverseMap(image, corners, canvas);
    }
}

// Clipped, the same pixels come out inside the clip, except where clipping
// leaves a span of one pixel at a clip edge, which is not drawn.
TEST(TexMapRender, ClippedSpansSampleTheSameTexels) {
    const TexelImage image(40, 24);
    const std::array<POINT, 4> corners = TurnedFrame(40, 24, 30.0, 40, 40, false);
    const TQTexMapData data = Quad(image, corners);
    Canvas full(RECT{0, 0, 80, 80});
    Render(data, image, full);
    const RECT clips[] = {{37, 0, 80, 80}, {0, 0, 45, 80}, {0, 31, 80, 50}, {30, 25, 52, 47}};
    for (const RECT& clip : clips) {
        Canvas clipped(clip);  // only the clip exists: writing outside it is caught
        Render(data, image, clipped);
        int written = 0;
        for (int y = clip.top; y < clip.bottom; ++y)
            for (int x = clip.left; x < clip.right; ++x) {
                const uint32_t p = clipped.At(x, y);
                if (p == kEmpty) {
                    const bool edge = x == clip.left || x == clip.right - 1;
                    if (!edge) {
                        EXPECT_EQ(full.At(x, y), kEmpty) << x << "," << y;
                    }
                    continue;
                }
                ++written;
                EXPECT_EQ(p, full.At(x, y)) << x << "," << y;
            }
        EXPECT_GT(written, 100) << clip.left << "," << clip.top;
    }
}

TEST(TexMapRender, WithoutClampStartTheRoutineKeepsLeftOfTheClip) {
    const TexelImage image(40, 24);
    const TQTexMapData data = Quad(image, TurnedFrame(40, 24, 30.0, 40, 40, false));
    const RECT clip{37, 0, 80, 80};
    Canvas clamped(RECT{0, 0, 80, 80}), unclamped(RECT{0, 0, 80, 80});
    Render(data, image, clamped, true, &clip);
    Render(data, image, unclamped, false, &clip);
    EXPECT_EQ(unclamped.pixels, clamped.pixels);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < clip.left; ++x) {
            ASSERT_EQ(unclamped.At(x, y), kEmpty);
        }
}

TEST(TexMapRender, DegeneratePolygonsDrawNothing) {
    const TexelImage image(8, 8);
    struct Case {
        const char* what;
        std::array<POINT, 4> corners;
    };
    const Case cases[] = {
        {"flat", {POINT{0, 3}, POINT{7, 3}, POINT{7, 3}, POINT{0, 3}}},
        {"one pixel wide", {POINT{2, 0}, POINT{2, 0}, POINT{2, 7}, POINT{2, 7}}},
        {"below the clip", {POINT{0, 20}, POINT{7, 20}, POINT{7, 27}, POINT{0, 27}}},
        {"above the clip", {POINT{0, -20}, POINT{7, -20}, POINT{7, -13}, POINT{0, -13}}},
        {"right of the clip", {POINT{30, 0}, POINT{37, 0}, POINT{37, 7}, POINT{30, 7}}},
    };
    for (const Case& c : cases) {
        const TQTexMapData data = Quad(image, c.corners);
        Canvas canvas(RECT{0, 0, 10, 10});
        Render(data, image, canvas);
        EXPECT_EQ(canvas.Written(), 0) << c.what;
    }
}

}  // namespace
