/*
 * Keeps a copy of a layered image's stream and builds the requested frame in a single target. Load
 * parses the header first, which creates the target, then the index, which gives the frame
 * offsets; if either fails, the image is left empty. SelectFrame steps forward from the current
 * frame, or from an earlier starting point when going back, and hands each frame's chunks to the
 * chunk decoder. The target, m_current and m_changed carry the state between steps, so frames have
 * to be applied in order.
 */
#include "GfxLib/layered/TQLayeredImage.h"

#include <algorithm>
#include <cstring>

#include "GfxLib/TQPackedDib.h"
#include "GfxLib/layered/TQLayeredChunk.h"
#include "TQFILE/TQFolderFile.h"

namespace {

constexpr size_t kMinimumStream = 65;  // longer than 64 bytes
// The bitmap header starts at byte 32 and is 40 bytes long, so it ends at 72, which is 16 + 56. A
// shorter header could not hold it.
constexpr uint32_t kMinimumHeader = 56;
constexpr size_t kBitmapHeaderAt = 32;
constexpr size_t kFrameHeader = 24;  // "FRAM", F, "FHDR", 8, chunk count, unused
constexpr uint32_t kKeyFrameBit = 0x80000000;

// The top byte is widened before its shift, because shifting a value of 128 or more by 24 would
// overflow a signed int.
uint32_t ReadU32(const uint8_t* at) { return uint32_t(at[0] | at[1] << 8 | at[2] << 16) | uint32_t(at[3]) << 24; }
int16_t ReadI16(const uint8_t* at) { return int16_t(at[0] | at[1] << 8); }

}  // namespace

bool TQLayeredImage::Load(TQFolderFile& container, const void* key, uint32_t keyLength) {
    TQFolderScope folder(container, key, keyLength, false, true);
    uint32_t size = 0;
    container.GetDataSize(size);
    std::vector<uint8_t> stream(size);
    // An empty item is not read, and the other Load then refuses it. The image loaded earlier is
    // reset only in that call, so a storage error thrown before it leaves that image in place.
    if (size > 0) container.Read(stream.data(), size);
    return Load(stream.data(), stream.size());
}

bool TQLayeredImage::Load(const uint8_t* stream, size_t size) {
    Reset();
    if (stream == nullptr || size < kMinimumStream) return false;
    m_stream.assign(stream, stream + size);
    if (Parse()) return true;
    // Parsing may have filled some members before it failed, so they are cleared again and no
    // half-parsed image remains.
    Reset();
    return false;
}

void TQLayeredImage::Reset() {
    m_stream.clear();
    m_index.clear();
    m_indexEnd = 0;
    m_frameCount = 0;
    m_transparency = kOpaque;
    m_tolerance = 0;
    m_maskColour = -1;
    m_key = -1;
    m_target = TQLayeredTarget();
    // -1 stands for no frame applied yet, which makes the first SelectFrame start at frame 0.
    m_current = -1;
    m_changed = RECT{0, 0, -1, -1};
}

bool TQLayeredImage::Parse() {
    const uint8_t* s = m_stream.data();
    if (ReadU32(s) != TQChunkTag("VSKI") || ReadU32(s + 8) != TQChunkTag("HDR ")) return false;
    const uint32_t headerLength = ReadU32(s + 12);
    // The length counts from byte 16. The sum is made in 64 bits so that a length near 2^32 cannot
    // wrap round and pass.
    if (headerLength < kMinimumHeader || uint64_t(headerLength) + 16 > m_stream.size()) return false;
    return ParseHeader(headerLength) && ParseIndex(headerLength);
}

bool TQLayeredImage::ParseHeader(uint32_t headerLength) {
    const uint8_t* s = m_stream.data();
    m_frameCount = std::max(int32_t(ReadU32(s + 16)), 0);
    m_transparency = ReadU32(s + 24);
    // Capped while still unsigned, so a huge stored value becomes 255 and not a negative int.
    m_tolerance = int(std::min<uint32_t>(ReadU32(s + 28), 255));
    BITMAPINFOHEADER header;
    std::memcpy(&header, s + kBitmapHeaderAt, sizeof header);
    const uint64_t colours = TQDibColourCount(header);
    // An indexed image names at most 2^depth colours; above 8 bits a table
    // is allowed but not used.
    if (header.biBitCount <= 8 ? colours > (uint64_t(1) << header.biBitCount) : colours > 256) return false;
    const uint64_t tableEnd = kBitmapHeaderAt + sizeof header + 4 * colours;
    // For 256 colours the table ends at 32 + 40 + 4 * 256 = 1096, so the header length must be at
    // least 1080.
    if (tableEnd > uint64_t(headerLength) + 16) return false;
    if (header.biCompression != BI_RGB) return false;
    const auto* table = reinterpret_cast<const RGBQUAD*>(s + kBitmapHeaderAt + sizeof header);
    return CreateTarget(header, table, header.biBitCount <= 8 ? int(colours) : 0);
}

bool TQLayeredImage::CreateTarget(const BITMAPINFOHEADER& header, const RGBQUAD* table, int colours) {
    TQLayeredPlane plane = TQLayeredPlane::kNone;
    // The two reserved values and kOpaque are ruled out first; whatever is left is taken as a
    // colour. For the reserved values m_maskColour stays -1, so the plane is filled by chunks and
    // not from the pixels.
    if (m_transparency == kOneBitMask) {
        plane = TQLayeredPlane::kMask1;
    } else if (m_transparency == kEightBitAlpha) {
        plane = TQLayeredPlane::kAlpha8;
    } else if (m_transparency != kOpaque) {
        if (m_colourKey) {
            m_key = m_transparency;
        } else {
            plane = TQLayeredPlane::kMask1;
            // The member is 64 bits wide, so a colour with its top bit set stays positive and
            // cannot be mistaken for the -1 that means none.
            m_maskColour = m_transparency;
        }
    }
    // Stored heights may be negative (top-down); the target always is.
    const int64_t height = header.biHeight < 0 ? -int64_t(header.biHeight) : int64_t(header.biHeight);
    // Checked in 64 bits before narrowing: a stored height of -2^31 becomes 2^31, which an int
    // cannot hold.
    if (height > kTQLayeredMaxSide) return false;
    return m_target.Create(int(header.biWidth), int(height), header.biBitCount, table, colours, plane);
}

bool TQLayeredImage::ParseIndex(uint32_t headerLength) {
    const uint8_t* s = m_stream.data();
    const uint64_t at = uint64_t(headerLength) + 16;
    if (at + 8 > m_stream.size() || ReadU32(s + at) != TQChunkTag("INDX")) return false;
    // Rounded down to whole entries: a length of 10 becomes 8, which is two frames, and anything
    // below 4 is refused.
    const uint64_t length = ReadU32(s + at + 4) & ~uint32_t(3);
    if (length == 0 || at + 8 + length > m_stream.size()) return false;
    for (uint64_t i = 0; i < length; i += 4) m_index.push_back(ReadU32(s + at + 8 + i));
    // Frame offsets in the index are relative to this point.
    m_indexEnd = size_t(at + 8 + length);
    // The index, not the header, says how many frames there really are.
    m_frameCount = std::min(m_frameCount, int(m_index.size()));
    return true;
}

bool TQLayeredImage::SelectFrame(int number) {
    if (number == m_current && m_current >= 0) {
        m_changed = RECT{0, 0, -1, -1};
        return true;
    }
    if (number < 0 || number >= m_frameCount || m_index.empty()) return false;
    // With frame 7 current, 5 wanted and the nearest key frame at 3, m_current becomes 2 and
    // frames 3, 4 and 5 are applied. Frame 0 serves as a start even without the key bit. Going
    // forward applies each frame in between and does not jump to a later key frame.
    if (number < m_current) {
        int start = number;
        while (start > 0 && !(m_index[size_t(start)] & kKeyFrameBit)) --start;
        m_current = start - 1;
    }
    RECT changed{0, 0, -1, -1};
    bool any = false;
    while (m_current < number) {
        ApplyFrame(m_current + 1);
        // ApplyFrame resets m_changed, so the union is gathered here. Frames without changes are
        // left out, because their (0, 0, -1, -1) would pull the union's left and top to 0.
        if (m_changed.right >= m_changed.left) {
            changed = any ? RECT{std::min(changed.left, m_changed.left), std::min(changed.top, m_changed.top),
                                 std::max(changed.right, m_changed.right), std::max(changed.bottom, m_changed.bottom)}
                          : m_changed;
            any = true;
        }
    }
    m_changed = changed;
    // The mask is rebuilt whole from the pixels, so once after the last
    // frame gives what a rebuild after each would: stepping through many
    // frames of a large image costs one pass, not one a frame.
    if (m_maskColour >= 0) m_target.MaskFromColour(uint32_t(m_maskColour), m_tolerance);
    return true;
}

void TQLayeredImage::ApplyFrame(int number) {
    m_changed = RECT{0, 0, -1, -1};
    // Set before the frame is checked, so a damaged frame counts as applied and leaves the pixels
    // alone. The loop in SelectFrame needs this step to end.
    m_current = number;
    const uint64_t at = uint64_t(m_indexEnd) + (m_index[size_t(number)] & ~kKeyFrameBit);
    const uint8_t* s = m_stream.data();
    if (at + kFrameHeader <= m_stream.size() && ReadU32(s + at) == TQChunkTag("FRAM") &&
        ReadU32(s + at + 8) == TQChunkTag("FHDR")) {
        const uint32_t frameLength = ReadU32(s + at + 4);
        const uint64_t end = std::min<uint64_t>(at + 8 + frameLength, m_stream.size());
        // The length counts from byte 8 of the frame, so 16 just covers the rest of the 24-byte
        // header. This keeps the end from falling before the start, which the unsigned subtraction
        // in DecodeChunks relies on.
        if (frameLength >= 16) DecodeChunks(size_t(at + kFrameHeader), size_t(end), ReadU32(s + at + 16));
    }
}

void TQLayeredImage::DecodeChunks(size_t start, size_t end, uint32_t count) {
    const uint8_t* s = m_stream.data();
    size_t at = start;
    for (uint32_t i = 0; i < count && end - at >= 8; ++i) {
        const uint32_t length = ReadU32(s + at + 4);
        // A chunk that claims to run past its frame ends the frame.
        if (length > end - at - 8) return;
        const size_t next = at + 8 + length;
        // The first 8 bytes are the rectangle, as four signed 16-bit values. A chunk with nothing
        // after them is stepped over but still uses up one of the count.
        if (length > 8) {
            TQLayeredChunk chunk;
            chunk.tag = ReadU32(s + at);
            const uint8_t* r = s + at + 8;
            chunk.rect = RECT{ReadI16(r), ReadI16(r + 2), ReadI16(r + 4), ReadI16(r + 6)};
            chunk.data = s + at + 16;
            chunk.size = length - 8;
            if (TQDecodeLayeredChunk(chunk, m_target) == TQChunkResult::kDrawn) AddChanged(chunk.rect);
        }
        at = next;
    }
}

void TQLayeredImage::AddChanged(const RECT& rect) {
    const RECT clipped{std::max<LONG>(rect.left, 0), std::max<LONG>(rect.top, 0),
                       std::min<LONG>(rect.right, m_target.Width()), std::min<LONG>(rect.bottom, m_target.Height())};
    // A chunk wholly outside the image can still report kDrawn, and it is dropped here so that it
    // does not stretch the union.
    if (clipped.right <= clipped.left || clipped.bottom <= clipped.top) return;
    // A right edge below the left one marks the union as still empty, so the first rectangle
    // replaces it instead of being merged.
    if (m_changed.right < m_changed.left) {
        m_changed = clipped;
        return;
    }
    m_changed = RECT{std::min(m_changed.left, clipped.left), std::min(m_changed.top, clipped.top),
                     std::max(m_changed.right, clipped.right), std::max(m_changed.bottom, clipped.bottom)};
}
