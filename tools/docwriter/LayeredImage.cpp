/*
 * Writes a layered image as nested blocks, each a four-character tag, a 32-bit length and the
 * content. Inner blocks are built in buffers of their own, since a length precedes what it
 * measures. The declared values replace only the number written, not the bytes that follow, so a
 * test can make the two disagree.
 */
#include "docwriter/LayeredImage.h"

#include <stdexcept>

#include "docwriter/ByteWriter.h"

namespace docwriter {

namespace {

void Tag(ByteWriter& out, const std::string& tag) {
    if (tag.size() != 4) throw std::invalid_argument("a layered-image tag has four characters: " + tag);
    out.Append(tag);
}

std::vector<std::uint8_t> EncodeFrame(const LayeredFrame& frame) {
    ByteWriter chunks;
    for (const LayeredChunk& chunk : frame.chunks) {
        Tag(chunks, chunk.tag);
        // The 8 is the rectangle, four 16-bit sides; tag and length are not counted. Ten data
        // bytes give 18, and the chunk takes 26 bytes in all.
        chunks.U32(chunk.declaredLength.value_or(std::uint32_t(8 + chunk.data.size())));
        for (std::int16_t side : {chunk.left, chunk.top, chunk.right, chunk.bottom}) chunks.U16(std::uint16_t(side));
        chunks.Append(chunk.data);
    }
    ByteWriter out;
    // The 16 is the FHDR block: tag, length and two 32-bit fields. With one 26-byte chunk the
    // length is 42 and the whole frame takes 50 bytes.
    out.Append("FRAM").U32(frame.declaredLength.value_or(std::uint32_t(16 + chunks.Size())));
    out.Append("FHDR").U32(8).U32(frame.declaredChunkCount.value_or(std::uint32_t(frame.chunks.size()))).U32(0);
    out.Append(chunks.Bytes());
    return out.Take();
}

std::vector<std::uint8_t> EncodeHeader(const LayeredImage& image) {
    ByteWriter out;
    out.I32(image.declaredFrameCount.value_or(std::int32_t(image.frames.size()))).U32(0);
    out.U32(image.transparency).U32(image.tolerance);
    const auto colours = std::uint32_t(image.colours.size());
    // A 40-byte bitmap info header, finished by the two fields on the next line. With the 16 bytes
    // before it the header is 56 bytes, plus 4 per colour.
    out.U32(40).I32(image.width).I32(image.height).U16(1).U16(image.bitCount).U32(0).U32(0).I32(0).I32(0);
    out.U32(image.declaredColourCount.value_or(colours)).U32(0);
    for (std::uint32_t colour : image.colours)
        out.U8(std::uint8_t(colour)).U8(std::uint8_t(colour >> 8)).U8(std::uint8_t(colour >> 16)).U8(0);
    return out.Take();
}

}  // namespace

// Rounds up to whole bytes: 5 pixels at 4 bits take (20 + 7) / 8 = 3.
std::size_t LayeredRowBytes(int width, int bitCount) { return (std::size_t(width) * std::size_t(bitCount) + 7) / 8; }

std::vector<std::uint8_t> EncodeLayeredImage(const LayeredImage& image) {
    ByteWriter frames, index;
    for (const LayeredFrame& frame : image.frames) {
        // Must run before the frame is appended, as the entry is the frame's offset from the first
        // frame. After a 50-byte frame the next entry is 0x32, or 0x80000032 for a key frame.
        index.U32(std::uint32_t(frames.Size()) | (frame.keyFrame ? 0x80000000u : 0u));
        frames.Append(EncodeFrame(frame));
    }
    const std::vector<std::uint8_t> header = EncodeHeader(image);
    ByteWriter body;
    body.Append("HDR ").U32(std::uint32_t(header.size())).Append(header);
    body.Append("INDX").U32(image.declaredIndexLength.value_or(std::uint32_t(index.Size()))).Append(index.Bytes());
    body.Append(frames.Bytes());
    ByteWriter out;
    out.Append("VSKI").U32(std::uint32_t(body.Size())).Append(body.Bytes());
    return out.Take();
}

}  // namespace docwriter
