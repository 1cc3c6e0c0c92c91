/*
 * Draws one rectangular chunk of a frame into the target's pixels or into its mask or alpha plane.
 * The tag chooses the path: raw rows are copied with the columns clipped once for the rectangle, a
 * JPEG covers the whole picture, and run-coded data goes through TQDecodeRuns into a cursor. The
 * cursor base turns the sequence of values into rows and columns, and its subclasses clip and
 * write each value. Nothing is kept between calls, and the returned code tells the caller whether
 * the rectangle counts as changed.
 */
#include "GfxLib/layered/TQLayeredChunk.h"

#include <algorithm>
#include <cstring>

#include "GfxLib/TQMaskDIBBuffer.h"
#include "GfxLib/layered/TQJpegDecoder.h"
#include "GfxLib/layered/TQLayeredTarget.h"
#include "GfxLib/layered/TQRunDecoder.h"

namespace {

// Subtracts in 64 bits, so corners at opposite ends of the LONG range cannot overflow. A reversed
// rectangle gives a negative size, which the entry function refuses.
int64_t RectWidth(const RECT& r) { return int64_t(r.right) - r.left; }
int64_t RectHeight(const RECT& r) { return int64_t(r.bottom) - r.top; }

// Writes `bits` bits of pixel `from` of a source row into pixel `to` of a
// destination row, most significant bits first in both.
void CopySubBytePixel(const uint8_t* source, int64_t from, uint8_t* destination, int64_t to, int bits) {
    const int perByte = 8 / bits;
    const int mask = (1 << bits) - 1;
    // At 1 bit, pixel 10 is place 2 of byte 1, so the shift is 8 - 1 * 3 = 5. At 4 bits, pixel 1
    // gives 8 - 4 * 2 = 0, the low half of byte 0.
    const int fromShift = 8 - bits * int(from % perByte + 1);
    const int toShift = 8 - bits * int(to % perByte + 1);
    const int value = source[from / perByte] >> fromShift & mask;
    uint8_t& out = destination[to / perByte];
    // Only this pixel's bits are cleared before the new ones go in, so its neighbours in the byte
    // survive.
    out = uint8_t((out & ~(mask << toShift)) | value << toShift);
}

// Raw rows of `bits` bits a value into rows of the same depth, clipped to
// `width` x `height` values. False when the data is shorter than the rows.
bool CopyRawRows(const TQLayeredChunk& chunk, int bits, int width, int height,
                 uint8_t* (*rowOf)(TQLayeredTarget&, int), TQLayeredTarget& target) {
    const int64_t w = RectWidth(chunk.rect), h = RectHeight(chunk.rect);
    // Rows are padded to whole bytes, not to four bytes as in a DIB: 10 pixels of 1 bit take (10 +
    // 7) / 8 = 2 bytes.
    const int64_t rowBytes = (w * bits + 7) / 8;
    // The data must cover the full rectangle, even the rows clipping will drop. Testing this
    // before the first write means a refusal leaves the target as it was.
    if (uint64_t(rowBytes) * uint64_t(h) > chunk.size) return false;
    // Columns count from the rectangle's own left edge. With left -3, w 10 and width 5 they run
    // from 3 up to min(10, 5 + 3) = 8, so columns 3 to 7 land on x 0 to 4.
    const int64_t firstColumn = std::max<int64_t>(0, -int64_t(chunk.rect.left));
    const int64_t endColumn = std::min<int64_t>(w, int64_t(width) - chunk.rect.left);
    for (int64_t row = 0; row < h; ++row) {
        const int64_t y = chunk.rect.top + row;
        if (y < 0 || y >= height || firstColumn >= endColumn) continue;
        const uint8_t* source = chunk.data + row * rowBytes;
        uint8_t* destination = rowOf(target, int(y));
        if (bits >= 8) {
            const int64_t bytes = bits / 8;
            std::memcpy(destination + (chunk.rect.left + firstColumn) * bytes, source + firstColumn * bytes,
                        size_t((endColumn - firstColumn) * bytes));
        } else {
            for (int64_t i = firstColumn; i < endColumn; ++i)
                CopySubBytePixel(source, i, destination, chunk.rect.left + i, bits);
        }
    }
    return true;
}

uint8_t* PixelRowOf(TQLayeredTarget& target, int y) { return target.PixelRow(y); }
uint8_t* PlaneRowOf(TQLayeredTarget& target, int y) { return target.PlaneRow(y); }

// Places along the rectangle's rows, left to right and top to bottom;
// `columns` values make one row.
class RectCursor : public TQRunSink {
public:
    RectCursor(const RECT& rect, int64_t columns) : m_rect(rect), m_columns(columns) {}

    bool Done() const override { return m_row >= RectHeight(m_rect); }
    // Carries full rows over: with 10 columns, a skip of 15 from column 7 gives 22, which is two
    // rows down at column 2. m_columns must not be zero.
    void Skip(uint32_t count) override {
        const int64_t at = m_column + count;
        m_row += at / m_columns;
        m_column = at % m_columns;
    }
    // The place moves on even when Write drops the value as outside the image, which keeps later
    // values in position. Done is not tested here; that is left to whoever feeds the cursor.
    void Put(const uint8_t* value) override {
        Write(m_rect.top + m_row, m_column, value);
        Skip(1);
    }

protected:
    virtual void Write(int64_t y, int64_t column, const uint8_t* value) = 0;
    const RECT m_rect;

private:
    const int64_t m_columns;
    int64_t m_row = 0;
    int64_t m_column = 0;
};

class PixelCursor : public RectCursor {
public:
    // `bytes` must be the target's pixel size, because it both sets the length copied and scales x
    // within the row.
    PixelCursor(const RECT& rect, TQLayeredTarget& target, int bytes)
        : RectCursor(rect, RectWidth(rect)), m_target(target), m_bytes(bytes) {}

private:
    void Write(int64_t y, int64_t column, const uint8_t* value) override {
        const int64_t x = m_rect.left + column;
        if (x < 0 || y < 0 || x >= m_target.Width() || y >= m_target.Height()) return;
        std::memcpy(m_target.PixelRow(int(y)) + x * m_bytes, value, size_t(m_bytes));
    }
    TQLayeredTarget& m_target;
    const int m_bytes;
};

class AlphaCursor : public RectCursor {
public:
    AlphaCursor(const RECT& rect, TQLayeredTarget& target) : RectCursor(rect, RectWidth(rect)), m_target(target) {}

private:
    void Write(int64_t y, int64_t column, const uint8_t* value) override {
        const int64_t x = m_rect.left + column;
        if (x < 0 || y < 0 || x >= m_target.Width() || y >= m_target.Height()) return;
        m_target.PlaneRow(int(y))[x] = *value;
    }
    TQLayeredTarget& m_target;
};

// Mask bytes: each one gives eight pixels of the rectangle's row.
class MaskByteCursor : public RectCursor {
public:
    MaskByteCursor(const RECT& rect, TQLayeredTarget& target)
        : RectCursor(rect, (RectWidth(rect) + 7) / 8), m_target(target) {}

private:
    void Write(int64_t y, int64_t column, const uint8_t* value) override {
        if (y < 0 || y >= m_target.Height()) return;
        // Each row starts on a fresh byte, so the last one may hold padding: a rectangle 10 wide
        // takes two bytes and uses only two bits of the second.
        for (int64_t i = column * 8; i < column * 8 + 8 && i < RectWidth(m_rect); ++i) {
            const int64_t x = m_rect.left + i;
            if (x >= 0 && x < m_target.Width()) CopySubBytePixel(value, i % 8, m_target.PlaneRow(int(y)), x, 1);
        }
    }
    TQLayeredTarget& m_target;
};

TQChunkResult Drawn(bool ok) { return ok ? TQChunkResult::kDrawn : TQChunkResult::kSkipped; }

TQChunkResult DecodeRunPixels(const TQLayeredChunk& chunk, TQLayeredTarget& target) {
    const int bits = target.BitCount();
    if (bits != 8 && bits != 16 && bits != 24) return TQChunkResult::kSkipped;
    PixelCursor cursor(chunk.rect, target, bits / 8);
    // The result does not depend on how far the runs reach, so the whole rectangle counts as
    // changed, skipped places included.
    TQDecodeRuns(chunk.data, chunk.size, bits / 8, bits == 24 ? TQRunKind::kPixels24 : TQRunKind::kPixels, cursor);
    return TQChunkResult::kDrawn;
}

// The JPEG must have the width and height of the whole target. The chunk's rectangle does not
// place it; it only tells the caller what changed.
TQChunkResult DecodeJpegChunk(const TQLayeredChunk& chunk, TQLayeredTarget& target) {
    TQMaskDIBBuffer buffer;
    if (!buffer.Attach(target.Info(), target.Pixels())) return TQChunkResult::kSkipped;
    return Drawn(TQDecodeJpeg(chunk.data, chunk.size, buffer));
}

bool HasPlane(const TQLayeredTarget& target, TQLayeredPlane plane) { return target.Plane() == plane; }

}  // namespace

TQChunkResult TQDecodeLayeredChunk(const TQLayeredChunk& chunk, TQLayeredTarget& target) {
    // An empty rectangle has to stop here, since it could give a cursor zero columns, the number
    // RectCursor::Skip divides by.
    if (RectWidth(chunk.rect) <= 0 || RectHeight(chunk.rect) <= 0 || target.IsEmpty()) return TQChunkResult::kSkipped;
    const int width = target.Width(), height = target.Height();
    switch (chunk.tag) {
    // Tags compare as words with the first letter in the low byte, so this one is 0x20504D42.
    case TQChunkTag("BMP "):
        return Drawn(CopyRawRows(chunk, target.BitCount(), width, height, PixelRowOf, target));
    case TQChunkTag("BMPC"): return DecodeRunPixels(chunk, target);
    case TQChunkTag("BJPG"): return DecodeJpegChunk(chunk, target);
    case TQChunkTag("ALU1"):
        // A plane chunk is taken only when the target's plane has the same format, as the two
        // formats lay out a row differently.
        if (!HasPlane(target, TQLayeredPlane::kMask1)) return TQChunkResult::kSkipped;
        return Drawn(CopyRawRows(chunk, 1, width, height, PlaneRowOf, target));
    case TQChunkTag("ALU8"):
        if (!HasPlane(target, TQLayeredPlane::kAlpha8)) return TQChunkResult::kSkipped;
        return Drawn(CopyRawRows(chunk, 8, width, height, PlaneRowOf, target));
    case TQChunkTag("ALP1"): {
        if (!HasPlane(target, TQLayeredPlane::kMask1)) return TQChunkResult::kSkipped;
        MaskByteCursor cursor(chunk.rect, target);
        TQDecodeRuns(chunk.data, chunk.size, 1, TQRunKind::kAlpha, cursor);
        // Raw plane data reports kDrawn but run-coded data does not, so a frame holding only the
        // latter leaves the changed rectangle empty.
        return TQChunkResult::kMaskOnly;
    }
    case TQChunkTag("ALP8"): {
        if (!HasPlane(target, TQLayeredPlane::kAlpha8)) return TQChunkResult::kSkipped;
        AlphaCursor cursor(chunk.rect, target);
        TQDecodeRuns(chunk.data, chunk.size, 1, TQRunKind::kAlpha, cursor);
        return TQChunkResult::kMaskOnly;
    }
    default: return TQChunkResult::kSkipped;
    }
}
