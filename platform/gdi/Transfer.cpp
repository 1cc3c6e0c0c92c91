/*
 * Runs a raster operation over the clipped area of one Transfer. RunTransfer turns the signed
 * extents into two Axis values, which map destination indexes to source indexes or boxes. For each
 * row, SourceRow or AveragedRow supplies converted values, InkRow the pattern, and ApplyRop
 * combines them in a buffer that WriteRow stores. The valid flags tie the source step to the end
 * of the loop, where columns without a source pixel get their old value back.
 */
#include "gdi/Transfer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "gdi/Mapping.h"
#include "gdi/Rop.h"

namespace platform::gdi {
namespace {

// One axis of a transfer: destination [start, start + count) and, for each
// destination index, the source index (or the first of its box).
struct Axis {
    int start = 0;
    int count = 0;
    int sourceStart = 0;
    int sourceCount = 0;
    bool mirrored = false;

    int SourceOf(int i) const {
        // Rounds down, so the result stays below sourceCount: 2 source pixels over 4 give 0, 0, 1,
        // 1, and mirrored 1, 1, 0, 0.
        int j = int(int64_t(i) * sourceCount / count);
        return sourceStart + (mirrored ? sourceCount - 1 - j : j);
    }
    // The source box [first, last] of destination index i.
    void BoxOf(int i, int& first, int& last) const {
        int a = int(int64_t(i) * sourceCount / count);
        // The box ends just before the next one begins: 5 source pixels over 2 give [0, 1] and [2,
        // 4]. When stretching, the next box can start at the same pixel, and max keeps this one
        // from being empty.
        int b = std::max(a, int(int64_t(i + 1) * sourceCount / count) - 1);
        // Reflection reverses the ends, so they are swapped first to keep first <= last: [0, 1] of
        // 5 becomes [3, 4].
        if (mirrored) {
            std::swap(a, b);
            a = sourceCount - 1 - a;
            b = sourceCount - 1 - b;
        }
        first = sourceStart + a;
        last = sourceStart + b;
    }
};

Axis MakeAxis(int at, int extent, int sourceAt, int sourceExtent) {
    Axis a;
    // The destination is in pinned device coordinates already.
    a.count = std::abs(extent);
    // A negative extent ends at `at`: at = 10 with extent = -4 covers 7 to 10, so start is 7.
    a.start = extent < 0 ? at + extent + 1 : at;
    // Source extents are negated and added in 64 bits, because the magnitude of INT_MIN does not
    // fit an int.
    a.sourceCount = PinnedCoordinate(std::abs(int64_t(sourceExtent)));
    a.sourceStart = PinnedCoordinate(sourceExtent < 0 ? int64_t(sourceAt) + sourceExtent + 1 : sourceAt);
    // Two negative extents cancel out; only differing signs flip the image.
    a.mirrored = (extent < 0) != (sourceExtent < 0);
    return a;
}

bool Inside(int64_t v, int limit) { return v >= 0 && v < limit; }

// Source values for destination columns [a, b) of row `sourceRow`, in the
// destination's format; `valid` marks columns whose source lies inside.
void SourceRow(const Transfer& t, const Axis& ax, int sourceRow, int a, int b, std::vector<uint32_t>& row,
               std::vector<uint32_t>& scratch, std::vector<uint8_t>& valid) {
    // sourceRow must already lie inside the source; RunTransfer checks it.
    const Surface& s = *t.source;
    int n = b - a;
    scratch.resize(size_t(s.width));
    ReadRow(s, 0, sourceRow, s.width, scratch.data());
    row.resize(size_t(n));
    valid.assign(size_t(n), 1);
    for (int i = 0; i < n; ++i) {
        int sx = ax.SourceOf(a + i - ax.start);
        if (Inside(sx, s.width)) {
            row[size_t(i)] = scratch[size_t(sx)];
        } else {
            valid[size_t(i)] = 0;
            // Convert runs over the full row, so a skipped column needs some value; RunTransfer
            // later replaces the result.
            row[size_t(i)] = 0;
        }
    }
    t.converter->Convert(row.data(), row.data(), n);
}

// HALFTONE: the mean colour of each destination pixel's source box.
void AveragedRow(const Transfer& t, const Axis& ax, const Axis& ay, int dyIndex, int a, int b,
                 std::vector<uint32_t>& row, std::vector<uint8_t>& valid) {
    const Surface& s = *t.source;
    int top, bottom;
    ay.BoxOf(dyIndex, top, bottom);
    if (top > bottom) std::swap(top, bottom);
    // A box partly outside the source averages the pixels that exist. One wholly outside gives top
    // > bottom and a row with no valid column.
    top = std::max(top, 0);
    bottom = std::min(bottom, s.height - 1);
    int n = b - a;
    row.assign(size_t(n), 0);
    valid.assign(size_t(n), 0);
    if (top > bottom) return;
    std::vector<uint32_t> line(size_t(s.width));
    std::vector<uint64_t> sums(size_t(n) * 4, 0);
    for (int sy = top; sy <= bottom; ++sy) {
        ReadRow(s, 0, sy, s.width, line.data());
        for (int i = 0; i < n; ++i) {
            int first, last;
            ax.BoxOf(a + i - ax.start, first, last);
            if (first > last) std::swap(first, last);
            first = std::max(first, 0);
            last = std::min(last, s.width - 1);
            for (int sx = first; sx <= last; ++sx) {
                // Averages colours rather than pixel values, since the mean of two palette indexes
                // can be an unrelated colour.
                COLORREF c = UnpackColour(s, line[size_t(sx)]);
                uint64_t* sum = &sums[size_t(i) * 4];
                sum[0] += GetRValue(c), sum[1] += GetGValue(c), sum[2] += GetBValue(c), sum[3] += 1;
            }
        }
    }
    for (int i = 0; i < n; ++i) {
        const uint64_t* sum = &sums[size_t(i) * 4];
        // Stays invalid when the box missed the source, which also avoids dividing by 0. The mean
        // truncates: 255 and 0 give 127.
        if (!sum[3]) continue;
        valid[size_t(i)] = 1;
        row[size_t(i)] = t.converter->ToDestination(
            RGB(BYTE(sum[0] / sum[3]), BYTE(sum[1] / sum[3]), BYTE(sum[2] / sum[3])));
    }
}

void MaskRow(const Transfer& t, const Axis& ax, int dyIndex, int a, int b, std::vector<uint8_t>& bits) {
    int n = b - a;
    // Outside the mask bitmap the bit counts as 1, so the foreground ROP applies there.
    bits.assign(size_t(n), 1);
    const int64_t my = int64_t(t.yMask) + dyIndex;
    if (!Inside(my, t.mask->height)) return;
    std::vector<uint32_t> line(size_t(t.mask->width));
    ReadRow(*t.mask, 0, int(my), t.mask->width, line.data());
    for (int i = 0; i < n; ++i) {
        // The mask lies over the destination pixel for pixel; source scaling and mirroring do not
        // affect it.
        const int64_t mx = int64_t(t.xMask) + (a + i - ax.start);
        bits[size_t(i)] = Inside(mx, t.mask->width) ? uint8_t(line[size_t(mx)] & 1) : 1;
    }
}

}  // namespace

void RunTransfer(Target& target, const Transfer& t) {
    // A zero extent must stop here, as Axis divides by count.
    if (!t.width || !t.height) return;
    bool usesSource = t.source != nullptr;
    // Without a source the destination extents stand in, so the zero check below does not drop a
    // pattern-only transfer.
    Axis ax = MakeAxis(t.x, t.width, t.xSource, usesSource ? t.widthSource : t.width);
    Axis ay = MakeAxis(t.y, t.height, t.ySource, usesSource ? t.heightSource : t.height);
    if (!ax.sourceCount || !ay.sourceCount) return;
    Surface& d = *target.surface;
    uint32_t valueMask = d.ValueMask();
    std::vector<uint32_t> dst, src, scratch, pat, before;
    std::vector<uint8_t> valid, opaque, maskBits;
    RECT area{ax.start, ay.start, ax.start + ax.count, ay.start + ay.count};
    // The rectangles must not overlap: a pixel covered twice would be combined twice, and an
    // inverting ROP would undo itself.
    for (const RECT& clip : target.clip) {
        RECT c = Intersect(clip, area);
        int a = c.left, b = c.right, n = b - a;
        for (int y = c.top; y < c.bottom; ++y) {
            int dyIndex = y - ay.start;
            if (usesSource) {
                if (t.halftone) {
                    AveragedRow(t, ax, ay, dyIndex, a, b, src, valid);
                } else {
                    int sy = ay.SourceOf(dyIndex);
                    if (!Inside(sy, t.source->height)) continue;
                    SourceRow(t, ax, sy, a, b, src, scratch, valid);
                }
            }
            dst.resize(size_t(n));
            ReadRow(d, a, y, n, dst.data());
            // ApplyRop changes dst in place, so the old pixels are kept for the background ROP and
            // for columns without a source.
            before = dst;
            if (t.pattern) {
                pat.resize(size_t(n));
                opaque.resize(size_t(n));
                InkRow(*t.pattern, a, y, n, pat.data(), opaque.data());
            }
            const uint32_t* s = usesSource ? src.data() : nullptr;
            const uint32_t* p = t.pattern ? pat.data() : nullptr;
            ApplyRop(t.rop, dst.data(), s, p, n, valueMask);
            if (t.mask) {
                std::vector<uint32_t> back = before;
                ApplyRop(t.backgroundRop, back.data(), s, p, n, valueMask);
                MaskRow(t, ax, dyIndex, a, b, maskBits);
                for (int i = 0; i < n; ++i)
                    if (!maskBits[size_t(i)]) dst[size_t(i)] = back[size_t(i)];
            }
            // Comes after the mask step, so a column without a source keeps its old pixel
            // whichever ROP the mask chose.
            if (usesSource)
                for (int i = 0; i < n; ++i)
                    if (!valid[size_t(i)]) dst[size_t(i)] = before[size_t(i)];
            WriteRow(d, a, y, n, dst.data());
        }
    }
}

}  // namespace platform::gdi
