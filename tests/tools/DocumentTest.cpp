/*
 * Checks how settings, timelines and whole documents become bytes, and how a document is attached
 * to a host file. The record encoders are tested first by themselves; BuildDocument then wraps
 * such records in numbered folders of a container. FolderBytes cuts a single folder out of an
 * encoded document, so a test can look at one part without spelling out the whole file. The last
 * tests cover the trailer behind an embedded document and the check that recognises one.
 */
#include <gtest/gtest.h>

#include "TestBytes.h"
#include "docwriter/Document.h"
#include "docwriter/Embed.h"

namespace {

using docwriter::Document;
using docwriter::Settings;
using docwriter::Timeline;
using testbytes::AsHex;
using testbytes::Canon;
using testbytes::Concat;
using testbytes::Hex;
using testbytes::U32At;

// Folder numbers 0 to 5 make six table entries, and folder offsets count from here. A document
// with a table of another length would need another value.
constexpr std::size_t kDocumentTableEnd = 28 + 4 * 6;

// The bytes of top-level folder `number`, which ends where folder `next`
// starts (or at the end of the file for next 0).
std::vector<std::uint8_t> FolderBytes(const std::vector<std::uint8_t>& file, int number, int next) {
    // Both folders must be present, and next must be the one that follows in the body, not simply
    // number + 1: an absent entry holds a marker, not an offset.
    std::size_t begin = kDocumentTableEnd + U32At(file, 28 + 4 * number);
    std::size_t end = next ? kDocumentTableEnd + U32At(file, 28 + 4 * next) : file.size();
    return testbytes::Slice(file, begin, end);
}

// The values are given by position, so reordering the members of Settings changes what this sample
// means. Neighbouring fields of one type differ, so that a swap shows in the bytes.
Settings SampleSettings() {
    return Settings{true, 640, 480, 8, -1, 44100, true, "ab", 2, "xyz", 1, "c"};
}

TEST(WriterSettings, RecordHoldsTheElevenFieldsInOrder) {
    // 640 is 0x280, stored as 80 02 00 00, and 44100 is 0xac44. Flags take one byte, and strings
    // carry a 4-byte length in front.
    EXPECT_EQ(AsHex(docwriter::EncodeSettings(SampleSettings())),
              Canon("01 80020000 e0010000 08000000 ffffffff 44ac0000 01"
                    "02000000 6162 02 03000000 78797a 01 01000000 63"));
    // A default record is written in full as well: 800 by 600, then 16, 4 and 22050, with empty
    // strings reduced to their zero lengths.
    EXPECT_EQ(AsHex(docwriter::EncodeSettings(Settings{})),
              Canon("00 20030000 58020000 10000000 04000000 22560000 00"
                    "00000000 00 00000000 00 00000000"));
}

TEST(WriterSettings, FieldCountWritesOnlyTheFirstFields) {
    const std::vector<std::uint8_t> full = docwriter::EncodeSettings(SampleSettings());
    // Where each field of the sample record ends; field 2 is width and height.
    const std::size_t ends[] = {0, 1, 9, 13, 17, 21, 22, 28, 29, 36, 37, 42};
    // A shorter record must be an exact prefix of the full one: 7 fields end at byte 28, after the
    // 22 bytes of the first six and the 6 of the string "ab". The table above has 12 entries, for
    // counts 0 to 11, and has to grow if a field is added.
    for (int fields = 0; fields <= docwriter::kSettingsFieldCount; ++fields) {
        Settings s = SampleSettings();
        s.FieldCount = fields;
        EXPECT_EQ(AsHex(docwriter::EncodeSettings(s)),
                  AsHex(testbytes::Slice(full, 0, ends[fields])))
            << fields << " fields";
    }
    // The values just outside the accepted range of 0 to 11 are refused, not clamped.
    for (int bad : {-1, 12}) {
        Settings s;
        s.FieldCount = bad;
        EXPECT_THROW(docwriter::EncodeSettings(s), std::invalid_argument) << bad;
    }
}

struct TimelineCase {
    const char* name;
    Timeline timeline;
    std::uint32_t version;
    const char* expected;
};

// The other members keep their defaults, which appear in the records as 60000 (60 ea 00 00), 01
// and the interval 5000 (88 13 00 00).
Timeline WithMode(std::uint8_t mode) {
    Timeline t;
    t.mode = mode;
    return t;
}

TEST(WriterTimeline, RecordFieldsFollowModeAndVersion) {
    // Two lists, the first with two events and the second empty. The record holds the number of
    // lists, then a count before each list; an event takes one byte and a 4-byte number, so 1,
    // 1000 becomes 01 e8 03 00 00. The 5000 is not written in mode 2.
    Timeline events{2, 1000, false, 5000, {{{0, 0}, {1, 1000}}, {}}};
    // For mode 0 the layout changes between versions 0x2040004 and 0x2040005, so the cases sit on
    // both sides of that step.
    const TimelineCase cases[] = {
        {"mode 1 stores repeat fields", WithMode(1), 0x2030000, "01 60ea0000 01"},
        {"old mode 0 stores interval only", WithMode(0), 0x2040004, "00 88130000"},
        {"new mode 0 adds repeat fields", WithMode(0), 0x2040005, "00 60ea0000 01 88130000"},
        {"old mode 3 stores interval only", WithMode(3), 0x2030000, "03 88130000"},
        {"unknown mode stores the mode", WithMode(7), 0x2040004, "07"},
        {"mode 2 stores the event lists", events, 0x2040006,
         "02 e8030000 00 02000000 02000000 00 00000000 01 e8030000 00000000"},
    };
    for (const TimelineCase& c : cases)
        EXPECT_EQ(AsHex(docwriter::EncodeTimeline(c.timeline, c.version)), Canon(c.expected))
            << c.name;
}

// The table offsets follow from the folder sizes plus the 4 bytes of each size field. Folder 1 has
// 0x36 + 4 = 58 bytes, so folder 2 starts at 0x3a; its 26 bytes put folder 3 at 0x54. A change in
// the length of a default record moves the later offsets too.
TEST(WriterDocument, DefaultDocumentHasFoldersOneToFive) {
    EXPECT_EQ(AsHex(docwriter::BuildDocument(Document{}).Encode()),
              Canon("d0d961cc2ff5d84f90a678a813ff9e07 5a454c32 06000402 06000000"
                    "ffffffff 00000000 3a000000 54000000 84000000 99000000"
                    // background: black in the key-1 sub-folder, then its sound entry
                    // (no sound, event -1, "Error", endless, volume 100) in a keyless one
                    "36000000 01000000 2e000000 01000000 08000080 01000000 00000000"
                    "1a000040 16000080 00 ffffffff 05000000 4572726f72 ffffffff 64000000"
                    // timeline: key-2 sub-folder holding the record
                    "16000000 02000000 0e000000 02000000 06000080 01 60ea0000 01"
                    // settings
                    "2c000000 03000000 24000080 00 20030000 58020000 10000000"
                    "04000000 22560000 00 00000000 00 00000000 00 00000000"
                    // foreground: not shown, in the key-4 sub-folder
                    "11000000 04000000 09000000 04000000 01000080 00"
                    // no sprite sets
                    "0c000000 05000000 04000080 00000000"));
}

TEST(WriterDocument, LayerRecordsGoIntoTheKeyedSubFolderOfTheirFolder) {
    Document document;
    // With these initialisers the keyless sound sub-folder of the default background is left out.
    // The sub-folder then holds 4 key bytes, a 4-byte header and the 4-byte record, 12 in total.
    document.background = docwriter::LayerFolder{Hex("07000000"), {}, false};
    document.foreground = docwriter::LayerFolder{Hex("00"), {}, false};
    std::vector<std::uint8_t> bytes = docwriter::BuildDocument(document).Encode();
    EXPECT_EQ(AsHex(FolderBytes(bytes, 1, 2)),
              Canon("14000000 01000000 0c000000 01000000 04000080 07000000"));
    EXPECT_EQ(AsHex(FolderBytes(bytes, 4, 5)),
              Canon("11000000 04000000 09000000 04000000 01000080 00"));
}

TEST(WriterDocument, MissingPartsHaveNoFolderAndTheRestFollowTheDocument) {
    Document document;
    document.identifier = docwriter::kIdentifier2;
    document.version = 0x2030000;
    // Dropping a part removes its folder from the body but not its table entry, so the count stays
    // 6 and the other folders keep their numbers.
    document.background.reset();
    document.settings.reset();
    document.spriteSetCount = 3;
    document.timeline = WithMode(0);
    std::vector<std::uint8_t> bytes = docwriter::BuildDocument(document).Encode();
    EXPECT_EQ(AsHex(testbytes::Slice(bytes, 0, 28)),
              Canon("18e0972cc6264a4fb88456d19c68d2e3 5a454c32 00000302 06000000"));
    // Entry n of the table lies at 28 + 4 * n, so folder 1 is at 32 and folder 3 at 40.
    EXPECT_EQ(U32At(bytes, 32), docwriter::kAbsentFolder) << "folder 1";
    EXPECT_EQ(U32At(bytes, 40), docwriter::kAbsentFolder) << "folder 3";
    // The timeline record follows the document's version: interval only.
    EXPECT_EQ(AsHex(FolderBytes(bytes, 2, 4)),
              Canon("15000000 02000000 0d000000 02000000 05000080 00 88130000"));
    // Folder 5 is the last in the body, so 0 makes the slice run to the end of the file.
    EXPECT_EQ(AsHex(FolderBytes(bytes, 5, 0)), Canon("0c000000 05000000 04000080 03000000"));
}

TEST(WriterEmbed, AppendsTheDocumentSizeAndTheMarker) {
    const std::string marker = "803a72edf3bfd211 808b000000000000";
    // The stored size covers the document alone, 5 here, not the 3 host bytes before it. Size and
    // marker come last, so the document can be found from the end of the file.
    EXPECT_EQ(AsHex(docwriter::Embed(Hex("4d5a90"), Hex("0102030405"))),
              Canon("4d5a90 0102030405 05000000" + marker));
    // The size field uses its full 32 bits, without flag bits as in an item header.
    EXPECT_EQ(AsHex(docwriter::Trailer(0xFFFFFFFF)), Canon("ffffffff" + marker));
    EXPECT_EQ(AsHex(docwriter::Embed({}, {})), Canon("00000000" + marker));
}

TEST(WriterEmbed, RecognisesDocumentsByIdentifierAndMagic) {
    const std::vector<std::uint8_t> magic = Hex("5a454c32");
    const std::vector<std::uint8_t> id1 = Hex("d0d961cc2ff5d84f90a678a813ff9e07");
    const std::vector<std::uint8_t> id2 = Hex("18e0972cc6264a4fb88456d19c68d2e3");
    std::vector<std::uint8_t> otherId = id1;
    // One flipped bit in the last byte shows that the comparison covers the whole identifier.
    otherId[15] ^= 1;
    // The 20 bytes of identifier and magic are enough, without a version or count behind them. The
    // last case below stops one byte short and must be refused.
    EXPECT_TRUE(docwriter::LooksLikeDocument(Concat({id1, magic})));
    EXPECT_TRUE(docwriter::LooksLikeDocument(Concat({id2, magic, Hex("06000402")})));
    EXPECT_FALSE(docwriter::LooksLikeDocument(Concat({id1, Hex("5a454c31")})));
    EXPECT_FALSE(docwriter::LooksLikeDocument(Concat({otherId, magic})));
    EXPECT_FALSE(docwriter::LooksLikeDocument(Concat({id1, Hex("5a454c")})));
}

}  // namespace
