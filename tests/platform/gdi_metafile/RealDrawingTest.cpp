// Named real EMFs drawn into a DIB section and checked against pixels worked
// out from their own records, as the format documents them.
#include <gtest/gtest.h>

#include "RealData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "MetafileBuilder.h"
#include "gdi/metafile/RecordTypes.h"

using namespace platform::gdi::metafile;
using metafile_test::DibTarget;

namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;

std::vector<BYTE> ReadSample(const std::string& relative) {
    std::ifstream in(testing_support::RealDataPath(relative), std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

template <typename T>
T Field(const std::vector<BYTE>& bytes, size_t offset) {
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

struct Point {
    double x, y;
};

// x' = x * m11 + y * m21 + dx, y' = x * m12 + y * m22 + dy.
struct Matrix {
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
    Point Map(Point p) const { return {p.x * m11 + p.y * m21 + dx, p.x * m12 + p.y * m22 + dy}; }
    // This, then `b`.
    Matrix Then(const Matrix& b) const {
        return {m11 * b.m11 + m12 * b.m21, m11 * b.m12 + m12 * b.m22, m21 * b.m11 + m22 * b.m21,
                m21 * b.m12 + m22 * b.m22, dx * b.m11 + dy * b.m21 + b.dx, dx * b.m12 + dy * b.m22 + b.dy};
    }
};

// What the rectangle file's records say: its world transform after every
// EMR_MODIFYWORLDTRANSFORM, its one rectangle and its pen's width.
struct TransformedRectangle {
    Matrix world;
    RECT box{};
    double penWidth = 0;
    std::vector<DWORD> types;
};

TransformedRectangle ReadRecords(const std::vector<BYTE>& bytes) {
    TransformedRectangle read;
    for (size_t at = 0; at + 8 <= bytes.size();) {
        const DWORD type = Field<DWORD>(bytes, at), size = Field<DWORD>(bytes, at + 4);
        read.types.push_back(type);
        if (type == EMR_MODIFYWORLDTRANSFORM) {
            const Matrix x{Field<float>(bytes, at + 8),  Field<float>(bytes, at + 12), Field<float>(bytes, at + 16),
                           Field<float>(bytes, at + 20), Field<float>(bytes, at + 24), Field<float>(bytes, at + 28)};
            switch (Field<DWORD>(bytes, at + 32)) {
            case MWT_IDENTITY: read.world = Matrix{}; break;
            case MWT_LEFTMULTIPLY: read.world = x.Then(read.world); break;
            case MWT_RIGHTMULTIPLY: read.world = read.world.Then(x); break;
            case MWT_SET: read.world = x; break;
            default: break;
            }
        }
        if (type == EMR_RECTANGLE) read.box = Field<RECT>(bytes, at + 8);
        if (type == EMR_EXTCREATEPEN) read.penWidth = Field<DWORD>(bytes, at + 32);
        if (type == EMR_EOF || size < 8) break;
        at += size;
    }
    return read;
}

// Reference-device pixels (the header's device over its millimetres, the
// frame in 0.01 mm) onto `rect`.
Matrix FrameOnto(const std::vector<BYTE>& bytes, const RECT& rect) {
    const double perMmX = double(Field<LONG>(bytes, 72)) / Field<LONG>(bytes, 80);
    const double perMmY = double(Field<LONG>(bytes, 76)) / Field<LONG>(bytes, 84);
    const RECT frame = Field<RECT>(bytes, 24);
    const double left = frame.left * perMmX / 100, top = frame.top * perMmY / 100;
    const double sx = (rect.right - rect.left) / ((frame.right - frame.left) * perMmX / 100);
    const double sy = (rect.bottom - rect.top) / ((frame.bottom - frame.top) * perMmY / 100);
    return {sx, 0, 0, sy, rect.left - left * sx, rect.top - top * sy};
}

double DistanceToSegment(Point p, Point a, Point b) {
    const double vx = b.x - a.x, vy = b.y - a.y;
    const double t = std::clamp(((p.x - a.x) * vx + (p.y - a.y) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * vx), p.y - (a.y + t * vy));
}

bool DarkNear(const DibTarget& target, Point p) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (target.Pixel(int(std::floor(p.x)) + dx, int(std::floor(p.y)) + dy) == kBlack) return true;
    return false;
}

// A rectangle drawn through a shear set with MWT_SET and then a turn of 30
// degrees right-multiplied onto it: its outline runs through the corners
// the two transforms give, and nothing is drawn away from that outline.
TEST(RealEmfDrawing, RectangleWithModifyWorldTransformLandsOnItsTransformedCorners) {
    ZEL_SKIP_WITHOUT_REALDATA();
    const std::vector<BYTE> bytes = ReadSample("emf/libreoffice__TestRectangleWithModifyWorldTransform.emf");
    ASSERT_GT(bytes.size(), 100u);
    const TransformedRectangle read = ReadRecords(bytes);
    // Nothing but the pen, the transforms and the rectangle: the page is
    // MM_TEXT, reference pixels straight.
    for (DWORD type : read.types)
        ASSERT_TRUE(type == EMR_HEADER || type == EMR_EOF || type == EMR_EXTCREATEPEN || type == EMR_SELECTOBJECT ||
                    type == EMR_MODIFYWORLDTRANSFORM || type == EMR_RECTANGLE)
            << type;
    ASSERT_NE(read.world.m21, 0.0) << "the file's transform shears";
    HENHMETAFILE emf = SetEnhMetaFileBits(UINT(bytes.size()), bytes.data());
    ASSERT_NE(emf, nullptr);
    for (const RECT rect : {RECT{0, 0, 85, 57}, RECT{0, 0, 170, 113}}) {
        DibTarget target(rect.right + 2, rect.bottom + 2);
        ASSERT_TRUE(target.IsValid());
        EXPECT_TRUE(PlayEnhMetaFile(target.Dc(), emf, &rect));
        const Matrix toDevice = read.world.Then(FrameOnto(bytes, rect));
        const RECT& b = read.box;
        const Point corners[4] = {toDevice.Map({double(b.left), double(b.top)}),
                                  toDevice.Map({double(b.right), double(b.top)}),
                                  toDevice.Map({double(b.right), double(b.bottom)}),
                                  toDevice.Map({double(b.left), double(b.bottom)})};
        for (int i = 0; i < 4; ++i) {
            const Point& p = corners[i];
            const Point& q = corners[(i + 1) % 4];
            EXPECT_TRUE(DarkNear(target, p)) << "corner " << i << " at " << p.x << ", " << p.y;
            EXPECT_TRUE(DarkNear(target, {(p.x + q.x) / 2, (p.y + q.y) / 2})) << "middle of edge " << i;
        }
        const Point centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        EXPECT_EQ(target.Pixel(int(centre.x), int(centre.y)), kWhite);
        // A pen's width from the outline (a mitred corner of 60 degrees
        // reaches that far), through the transform's largest stretch, and
        // a pixel and a half of rounding.
        const double stretch = std::max(std::hypot(toDevice.m11, toDevice.m12), std::hypot(toDevice.m21, toDevice.m22));
        const double reach = read.penWidth * stretch + 1.5;
        int strayPixels = 0;
        for (int y = 0; y < target.Height(); ++y)
            for (int x = 0; x < target.Width(); ++x) {
                if (target.Pixel(x, y) != kBlack) continue;
                const Point pixel{x + 0.5, y + 0.5};
                double nearest = 1e9;
                for (int i = 0; i < 4; ++i)
                    nearest = std::min(nearest, DistanceToSegment(pixel, corners[i], corners[(i + 1) % 4]));
                if (nearest > reach) ++strayPixels;
            }
        EXPECT_EQ(strayPixels, 0) << "drawn " << rect.right << " wide";
    }
    DeleteEnhMetaFile(emf);
}

// Forty-five EMF+ records in comments, saved states and nothing a GDI
// player draws; its header counts far more bytes and records than it has.
// It loads, draws nothing and leaves the DC as it was.
TEST(RealEmfDrawing, EmfPlusOnlyFileDrawsItsPlainRecordsWhichAreNone) {
    ZEL_SKIP_WITHOUT_REALDATA();
    const std::vector<BYTE> bytes = ReadSample("emf/libreoffice__fdo38580-3.emf");
    ASSERT_GT(bytes.size(), 100u);
    ASSERT_GT(Field<DWORD>(bytes, 48), bytes.size()) << "the header overstates the file";
    HENHMETAFILE emf = SetEnhMetaFileBits(UINT(bytes.size()), bytes.data());
    ASSERT_NE(emf, nullptr);
    ENHMETAHEADER header{};
    ASSERT_GT(GetEnhMetaFileHeader(emf, sizeof header, &header), 0u);
    EXPECT_EQ(header.rclBounds.right, 175);
    EXPECT_EQ(header.rclBounds.bottom, 19);
    EXPECT_EQ(header.nBytes, bytes.size()) << "its EMR_EOF is its last record";
    DibTarget target(64, 48);
    ASSERT_TRUE(target.IsValid());
    const int level = SaveDC(target.Dc());
    const RECT rect{2, 3, 60, 45};
    EXPECT_TRUE(PlayEnhMetaFile(target.Dc(), emf, &rect));
    int drawn = 0;
    for (int y = 0; y < target.Height(); ++y)
        for (int x = 0; x < target.Width(); ++x) drawn += target.Pixel(x, y) != kWhite;
    EXPECT_EQ(drawn, 0);
    EXPECT_EQ(SaveDC(target.Dc()), level + 1) << "its unbalanced saves and restores stay inside it";
    DeleteEnhMetaFile(emf);
}

}  // namespace
