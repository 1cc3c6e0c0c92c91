/*
 * Checks how plain and buffered streams read one shared file without disturbing each other. The
 * fixture opens a patterned file, the tests put one or more streams over it, and ReadFrom pulls
 * bytes through the common stream interface. A memory stream is built from a source stream and a
 * length, and its positions count from where the source stood. The file logs the size of its
 * reads, which lets the buffering tests tell a buffer hit from a new read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CountingFile.h"
#include "TQFILE/TQFileStream.h"
#include "TQFILE/TQMemoryFileStream.h"
#include "TempDir.h"

namespace {

class Streams : public ::testing::Test {
protected:
    // The expected values take byte n of the pattern to be n % 251. Since 251 divides no power of
    // two, data shifted by a block size shows up as wrong bytes.
    explicit Streams(size_t size = 4000) : m_file("pattern", Pattern(size)) {
        EXPECT_TRUE(m_file.Open(kTQFileRead));
    }
    // Streams in the tests are locals of the test body, so they are gone before the file is closed
    // here.
    ~Streams() override { m_file.Close(); }

    // Trims the result to the count the stream reports, so a short read shows as a smaller vector.
    // Reaching the end still has to be a successful read, of 0 bytes. Callers that index [0] rely
    // on at least one byte being there.
    static std::vector<uint8_t> ReadFrom(TQFileStream& stream, uint32_t count) {
        std::vector<uint8_t> bytes(count);
        uint32_t read = 0;
        EXPECT_TRUE(stream.Read(bytes.data(), count, read));
        bytes.resize(read);
        return bytes;
    }

    CountingFile m_file;
};

TEST_F(Streams, StreamsOnOneFileKeepTheirOwnPositions) {
    TQFileStream first(&m_file);
    TQFileStream second(&m_file);
    ASSERT_TRUE(second.Seek(100, kTQSeekBegin));
    // Alternating the reads makes each stream follow a read at a foreign offset: first must give
    // 0, 1, 2 while second gives 100, 101, 102.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(ReadFrom(first, 1)[0], uint8_t(round));
        EXPECT_EQ(ReadFrom(second, 1)[0], uint8_t(100 + round));
    }
    TQFileStream* clone = nullptr;
    ASSERT_TRUE(second.Clone(clone));
    EXPECT_EQ(clone->GetPosition(), 103);
    EXPECT_EQ(ReadFrom(*clone, 1)[0], 103);
    delete clone;
}

TEST_F(Streams, SeekKnowsOnlyAbsoluteAndRelativeOrigins) {
    TQFileStream plain(&m_file);
    TQMemoryFileStream buffered(plain, 1000);
    // Both kinds run through the base interface: 10 - 4 leaves position 6, and the refused
    // end-relative seek must leave it there.
    for (TQFileStream* stream : {static_cast<TQFileStream*>(&plain),
                                 static_cast<TQFileStream*>(&buffered)}) {
        EXPECT_TRUE(stream->Seek(10, kTQSeekBegin));
        EXPECT_TRUE(stream->Seek(-4, kTQSeekCurrent));
        EXPECT_EQ(stream->GetPosition(), 6);
        EXPECT_FALSE(stream->Seek(0, kTQSeekEnd));
        EXPECT_EQ(stream->GetPosition(), 6);
    }
}

TEST_F(Streams, MemoryStreamRangeStartsAtTheSourcePosition) {
    TQFileStream source(&m_file);
    ASSERT_TRUE(source.Seek(500, kTQSeekBegin));
    TQMemoryFileStream stream(source, 1000);
    EXPECT_EQ(ReadFrom(stream, 1)[0], uint8_t(500 % 251));
    EXPECT_EQ(source.GetPosition(), 500);  // the source itself was cloned, not moved
}

TEST_F(Streams, MemoryStreamReadsEndAtTheRangeEnd) {
    TQFileStream source(&m_file);
    TQMemoryFileStream stream(source, 1000);
    ASSERT_TRUE(stream.Seek(995, kTQSeekBegin));
    const auto tail = ReadFrom(stream, 10);
    // The range covers offsets 0 to 999, so from 995 just 5 of the 10 bytes come back, the last
    // being 999 % 251 = 246.
    ASSERT_EQ(tail.size(), 5u);
    EXPECT_EQ(tail[4], uint8_t(999 % 251));
    EXPECT_EQ(ReadFrom(stream, 10).size(), 0u);
    // Seeking outside the range succeeds, on either side; it is the read after it that yields
    // nothing.
    ASSERT_TRUE(stream.Seek(1000000, kTQSeekBegin));
    EXPECT_EQ(ReadFrom(stream, 10).size(), 0u);
    ASSERT_TRUE(stream.Seek(-3, kTQSeekBegin));
    EXPECT_EQ(ReadFrom(stream, 10).size(), 0u);
}

TEST_F(Streams, MemoryStreamOverTheEndOfTheFileReturnsWhatIsThere) {
    TQFileStream source(&m_file);
    ASSERT_TRUE(source.Seek(3400, kTQSeekBegin));  // 600 bytes are left
    TQMemoryFileStream stream(source, 1000);
    const auto bytes = ReadFrom(stream, 1000);
    EXPECT_EQ(bytes.size(), 600u);
    EXPECT_EQ(ReadFrom(stream, 1000).size(), 0u);
}

TEST_F(Streams, CloneReadsFromItsParentsPositionOn) {
    TQFileStream source(&m_file);
    TQMemoryFileStream stream(source, 1000);
    ASSERT_TRUE(stream.Seek(100, kTQSeekBegin));
    TQFileStream* clone = nullptr;
    ASSERT_TRUE(stream.Clone(clone));
    std::unique_ptr<TQFileStream> owned(clone);
    // A clone of a memory stream counts from its own zero, which lies at its parent's position
    // 100. A clone of a plain stream keeps the parent's number instead.
    EXPECT_EQ(clone->GetPosition(), 0);
    EXPECT_EQ(ReadFrom(*clone, 1)[0], 100);
    EXPECT_EQ(stream.GetPosition(), 100);

    // The clone's range is what was left of its parent's.
    ASSERT_TRUE(clone->Seek(895, kTQSeekBegin));
    // 895 in the clone is 995 in the parent, which leaves 5 bytes of the 1000-byte range.
    EXPECT_EQ(ReadFrom(*clone, 100).size(), 5u);
    EXPECT_EQ(stream.GetPosition(), 100);
}

TEST_F(Streams, ClonesShareTheRootBuffer) {
    TQFileStream source(&m_file);
    TQMemoryFileStream stream(source, 2000);
    // The one-byte read fills the buffer before the count is taken, so a later increase could come
    // from the clones alone.
    ReadFrom(stream, 1);
    const size_t readsAfterFill = m_file.reads.size();
    TQFileStream* child = nullptr;
    ASSERT_TRUE(stream.Clone(child));
    TQFileStream* grandchild = nullptr;
    ASSERT_TRUE(child->Clone(grandchild));
    EXPECT_EQ(ReadFrom(*grandchild, 1500).size(), 1500u);
    EXPECT_EQ(m_file.reads.size(), readsAfterFill);
    delete grandchild;
    delete child;
}

TEST_F(Streams, MemoryStreamIsReadOnly) {
    TQFileStream source(&m_file);
    TQMemoryFileStream stream(source, 100);
    // Starts at 1 so that the check below proves the failed write resets the count.
    uint32_t written = 1;
    EXPECT_FALSE(stream.Write("x", 1, written));
    EXPECT_EQ(written, 0u);
}

class LargeStream : public Streams {
protected:
    // Room for a full mebibyte after the 64 bytes that the test skips.
    LargeStream() : Streams(0x100000 + 64) {}
};

TEST_F(LargeStream, SequentialReadRefillsInHalfMebibytes) {
    TQFileStream source(&m_file);
    ASSERT_TRUE(source.Seek(64, kTQSeekBegin));
    TQMemoryFileStream stream(source, 0x100000);
    m_file.reads.clear();
    std::vector<uint8_t> piece(4096);
    uint32_t total = 0, read = 0;
    // Ends on a successful read of 0 bytes. Pieces of 4096 bytes shift the pattern by 80, so their
    // first bytes run 64, 144 and so on, and a repeated or skipped piece is noticed.
    do {
        ASSERT_TRUE(stream.Read(piece.data(), uint32_t(piece.size()), read));
        if (read > 0) {
            ASSERT_EQ(piece[0], uint8_t((64 + total) % 251));
        }
        total += read;
    } while (read > 0);
    EXPECT_EQ(total, 0x100000u);
    // Two fills cover the mebibyte, and the final empty read must not reach the file.
    EXPECT_EQ(m_file.reads, (std::vector<uint32_t>{0x80000, 0x80000}));
}

}  // namespace
