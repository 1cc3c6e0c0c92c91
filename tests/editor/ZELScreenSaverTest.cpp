/*
 * Checks what a ZELScreenSaver holds after loading a document, either from a whole file or from
 * behind the trailer at the end of a player. The tests describe a document with the document
 * writer, sometimes replace a folder with hand-made bytes, write the result to a temporary folder
 * and load it into a document object, whose getters then show what was read. A load returns 0 or
 * 1. Data that merely ends early can still load, with defaults for what is absent, while sizes
 * that contradict each other fail the load and leave a reason behind.
 */
#include "ZELScreenSaver.h"

#include <gtest/gtest.h>

#include "EditorFixtures.h"
#include "ZELForeground.h"
#include "ZELSpriteSet.h"
#include "ZELTimeline.h"
#include "docwriter/Embed.h"
#include "docwriter/Layers.h"
#include "platform/Platform.h"

using docwriter::Record;
using editor_test::AddSpriteSetRecords;
using editor_test::WriteDocument;
using testing_support::ScopedEnv;
using testing_support::TempDir;

namespace {

// Offset 0 and size -1 take in the file from its start to its end, with no trailer needed.
int LoadWhole(ZELScreenSaver& doc, const std::string& path) { return doc.Load(path.c_str(), 0, -1); }

}  // namespace

// A new document is not empty: it starts with one unnamed sprite set and the event list that goes
// with it. The tests of partial loads below rely on these defaults to tell what was read from what
// was not.
TEST(ZELScreenSaver, NewDocumentHasOneSetAndOneEventList) {
    ZELScreenSaver doc("", "");
    EXPECT_EQ(doc.GetSpriteSetCount(), 1);
    EXPECT_STREQ(doc.GetSpriteSet(0)->GetName().GetText(), "");
    EXPECT_EQ(doc.GetTimeline()->GetEventListCount(), 1);
    EXPECT_EQ(doc.GetSettings().width, 800);
    // An index past the end or below zero gives null, so callers can probe without checking the
    // count first.
    EXPECT_EQ(doc.GetSpriteSet(1), nullptr);
    EXPECT_EQ(doc.GetSpriteSet(-1), nullptr);
}

// The file is laid out as player, document, trailer. The document therefore starts where the 4000
// player bytes end, and the path reported afterwards is that of the player file.
TEST(ZELScreenSaver, EmbeddedDocumentIsFoundBehindTheTrailer) {
    TempDir dir;
    docwriter::Document description = docwriter::Document{};
    description.settings->Name = "Embedded";
    std::vector<uint8_t> document = docwriter::BuildDocument(description).Encode();
    std::vector<uint8_t> player(4000);
    // The cast keeps the low eight bits, so i = 37 gives 259 - 256 = 3. As 7 is odd, the pattern
    // passes through all 256 byte values before it repeats.
    for (size_t i = 0; i < player.size(); ++i) player[i] = uint8_t(i * 7);
    std::string path = dir.File("player.exe");
    testing_support::WriteBytes(path, docwriter::Embed(player, document));

    ZELScreenSaver doc("", "");
    int32_t offset = 0, size = 0;
    ASSERT_EQ(doc.LoadEmbedded(path.c_str(), &offset, &size), 0);
    EXPECT_EQ(offset, 4000);
    EXPECT_EQ(size, int32_t(document.size()));
    EXPECT_STREQ(doc.GetName().GetText(), "Embedded");
    EXPECT_STREQ(doc.GetPath().GetText(), path.c_str());
}

// The size in the trailer must be above zero and no larger than what lies before the trailer. Each
// case breaks one condition, and the load must return 1 without reading a document.
TEST(ZELScreenSaver, TrailersThatDoNotDescribeADocumentAreRefused) {
    TempDir dir;
    std::vector<uint8_t> document = docwriter::BuildDocument(docwriter::Document{}).Encode();
    std::vector<uint8_t> player(100, 0x90);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> noMarker = player;
    // A player with a good document but no trailer. The next three cases start from these bytes,
    // so only the trailer added to them is wrong.
    noMarker.insert(noMarker.end(), document.begin(), document.end());
    std::vector<uint8_t> tooLarge = noMarker;
    // The size is taken before the trailer is appended, so it asks for exactly one byte more than
    // there is, the smallest excess possible.
    auto trailer = docwriter::Trailer(uint32_t(tooLarge.size() + 1));
    tooLarge.insert(tooLarge.end(), trailer.begin(), trailer.end());
    std::vector<uint8_t> zero = noMarker;
    trailer = docwriter::Trailer(0);
    zero.insert(zero.end(), trailer.begin(), trailer.end());
    std::vector<uint8_t> huge = noMarker;
    // Read as a signed 32-bit number this is -1, which a check against the file size alone would
    // let through.
    trailer = docwriter::Trailer(0xFFFFFFFF);
    huge.insert(huge.end(), trailer.begin(), trailer.end());
    // Three bytes cannot even hold the 32-bit size, so the length must be checked before a trailer
    // is looked for.
    std::vector<uint8_t> shortFile = {0x80, 0x3A, 0x72};
    for (const Case& c : {Case{"no marker", noMarker}, Case{"size beyond the file", tooLarge},
                          Case{"size 0", zero}, Case{"size -1", huge}, Case{"tiny file", shortFile}}) {
        SCOPED_TRACE(c.name);
        std::string path = dir.File("player.exe");
        testing_support::WriteBytes(path, c.bytes);
        ZELScreenSaver doc("", "");
        int32_t offset = -7, size = -7;
        EXPECT_EQ(doc.LoadEmbedded(path.c_str(), &offset, &size), 1);
    }
    ZELScreenSaver doc("", "");
    // The caller may pass null for the offset and size when it does not want them, as here where
    // the file is missing.
    EXPECT_EQ(doc.LoadEmbedded(dir.File("missing").c_str(), nullptr, nullptr), 1);
}

TEST(ZELScreenSaver, WholeFileLoadsOnlyContainers) {
    TempDir dir;
    ZELScreenSaver doc("", "");
    EXPECT_EQ(LoadWhole(doc, WriteDocument(dir, docwriter::BuildDocument(docwriter::Document{}))), 0);

    std::string text = dir.File("text.scr");
    // 200 bytes are well over the 24 that a container needs at its start, so the refusal comes
    // from the content and not from the length.
    testing_support::WriteBytes(text, std::vector<uint8_t>(200, 'a'));
    ZELScreenSaver other("", "");
    EXPECT_EQ(LoadWhole(other, text), 1);
    EXPECT_EQ(LoadWhole(other, dir.Path().string()), 1) << "a folder is no document";
}

// Each case writes the first `fields` fields of a record whose every value
// differs from its default.
TEST(ZELScreenSaver, SettingsCutShortTakeTheirDefaults) {
    TempDir dir;
    docwriter::Settings written;
    written.Width = 1024;
    written.Height = 768;
    written.BitsPerPixel = 32;
    written.Reserved = 9;
    written.SampleRate = 44100;
    written.Stereo = true;
    written.Name = "Named";
    written.FlipOption = 1;
    written.StoredPath = "c:\\stored.scr";
    written.DesktopFlag = 1;
    written.Caption = "Caption";
    // Both ends are included: 0 writes an empty record and the last pass writes a complete one.
    for (int fields = 0; fields <= docwriter::kSettingsFieldCount; ++fields) {
        SCOPED_TRACE(fields);
        docwriter::Document description = docwriter::Document{};
        description.settings = written;
        // The values stay the same in each pass; only the number of fields written changes.
        description.settings->FieldCount = fields;
        ZELScreenSaver doc("", "");
        ASSERT_EQ(LoadWhole(doc, WriteDocument(dir, docwriter::BuildDocument(description))), 0);
        const ZELScreenSaver::Settings& s = doc.GetSettings();
        // Field 1 is the desktop-mode flag and field 2 is the whole size, so width and height
        // change together. With 5 fields the document has 1024 x 768, 32 bits, reserved 9 and
        // 44100 Hz, while stereo, the name and the later fields keep their defaults.
        EXPECT_EQ(s.width, fields >= 2 ? 1024 : 800);
        EXPECT_EQ(s.height, fields >= 2 ? 768 : 600);
        EXPECT_EQ(s.bitsPerPixel, fields >= 3 ? 32 : 16);
        EXPECT_EQ(s.reserved, fields >= 4 ? 9 : 4);
        EXPECT_EQ(s.sampleRate, fields >= 5 ? 44100 : 22050);
        EXPECT_EQ(s.stereo, fields >= 6);
        EXPECT_STREQ(doc.GetName().GetText(), fields >= 7 ? "Named" : "");
        EXPECT_EQ(s.flipOption, fields >= 8 ? 1 : 0);
        // The step from 8 to 10 is no slip: field 9 is the stored path, which the last check
        // covers.
        EXPECT_EQ(s.desktopFlag, fields >= 10 ? 1 : 0);
        EXPECT_STREQ(doc.GetCaption().GetText(), fields >= 11 ? "Caption" : "");
        EXPECT_STREQ(doc.GetPath().GetText(), dir.File("doc.scr").c_str()) << "the load path, never the stored one";
    }
}

TEST(ZELScreenSaver, SizeFieldIsReadWholeOrNotAtAll) {
    TempDir dir;
    docwriter::Document description = docwriter::Document{};
    // Leaves the settings folder out of the built document, so that the hand-made one added below
    // is the only one.
    description.settings.reset();
    docwriter::Container container = docwriter::BuildDocument(description);
    // One byte for the desktop-mode flag, then four of the eight that width and height need
    // together. The flag is kept, but the incomplete size must leave both defaults alone.
    container.AddFolder(docwriter::kSettingsFolder).Data({0x01, 0x20, 0x03, 0x00, 0x00});
    ZELScreenSaver doc("", "");
    ASSERT_EQ(LoadWhole(doc, WriteDocument(dir, container)), 0);
    EXPECT_TRUE(doc.UsesDesktopMode());
    EXPECT_EQ(doc.GetSettings().width, 800);
    EXPECT_EQ(doc.GetSettings().height, 600);
    EXPECT_EQ(doc.GetSettings().bitsPerPixel, 16) << "the 4 bytes present were consumed by the size";
}

TEST(ZELScreenSaver, VersionDecidesForegroundAndCaption) {
    TempDir dir;
    struct Case {
        uint32_t version;
        bool foregroundRead;
        bool captionRead;
    };
    // Each limit is tried from both sides. The foreground is read from 0x2030001 on and the
    // caption from 0x2040003 on, so 0x2040002 gives a foreground without a caption.
    for (Case c : {Case{0x2030000, false, false}, Case{0x2030001, true, false}, Case{0x2040002, true, false},
                   Case{0x2040003, true, true}, Case{0x2040006, true, true}}) {
        SCOPED_TRACE(c.version);
        docwriter::Document description = docwriter::Document{};
        description.version = c.version;
        // The foreground and the caption are described in the same way for each version, so the
        // version is all that differs between the cases.
        docwriter::Foreground shown;
        shown.enabled = true;
        description.foreground = docwriter::ForegroundLayer(shown);
        description.settings->Caption = "Shown";
        ZELScreenSaver doc("", "");
        ASSERT_EQ(LoadWhole(doc, WriteDocument(dir, docwriter::BuildDocument(description))), 0);
        EXPECT_EQ(doc.GetForeground()->IsEnabled(), c.foregroundRead);
        EXPECT_STREQ(doc.GetCaption().GetText(), c.captionRead ? "Shown" : "");
    }
}

// Event lists are matched to sprite sets by index, so after a load there must be as many lists as
// sets, whatever the file held.
TEST(ZELScreenSaver, EventListsFollowTheSpriteSets) {
    TempDir dir;
    {
        // Three sets, one list: two empty lists join at the end.
        docwriter::Document description = docwriter::Document{};
        description.timeline->mode = 2;
        description.timeline->eventLists = {{{0, 100}}};
        description.spriteSetCount = 3;
        docwriter::Container container = docwriter::BuildDocument(description);
        // The built document only states the count; the records themselves are added here.
        AddSpriteSetRecords(container, {"a", "b", "c"});
        ZELScreenSaver doc("", "");
        ASSERT_EQ(LoadWhole(doc, WriteDocument(dir, container)), 0);
        ASSERT_EQ(doc.GetSpriteSetCount(), 3);
        EXPECT_STREQ(doc.GetSpriteSet(2)->GetName().GetText(), "c");
        ZELTimeline* timeline = doc.GetTimeline();
        ASSERT_EQ(timeline->GetEventListCount(), 3);
        EXPECT_NE(timeline->GetFirstEvent(0), nullptr);
        EXPECT_EQ(timeline->GetFirstEvent(1), nullptr);
        EXPECT_EQ(timeline->GetFirstEvent(2), nullptr);
    }
    {
        // One set, three lists: the first two go, the third stays.
        docwriter::Document description = docwriter::Document{};
        description.timeline->mode = 2;
        description.timeline->eventLists = {{{0, 100}}, {{0, 200}}, {{1, 300}}};
        description.spriteSetCount = 1;
        docwriter::Container container = docwriter::BuildDocument(description);
        AddSpriteSetRecords(container, {"only"});
        ZELScreenSaver doc("", "");
        ASSERT_EQ(LoadWhole(doc, WriteDocument(dir, container)), 0);
        ZELTimeline* timeline = doc.GetTimeline();
        ASSERT_EQ(timeline->GetEventListCount(), 1);
        // The time tells which list survived: 100 or 200 would mean that lists were dropped from
        // the end instead of the front.
        ZELTimeline::EventPosition position = timeline->GetFirstEvent(0);
        int32_t time = 0;
        EXPECT_EQ(timeline->GetEvent(0, position, time), 1);
        EXPECT_EQ(time, 300);
        EXPECT_EQ(timeline->GetTimePointCount(), 1) << "the removed lists' time points are gone";
    }
}

TEST(ZELScreenSaver, CountBeyondTheRecordsAddsNoSets) {
    TempDir dir;
    docwriter::Document description = docwriter::Document{};
    // The largest signed 32-bit value. Reading must stop when the records run out, not make a set
    // for each one announced, and the event lists follow the two sets really read.
    description.spriteSetCount = 0x7FFFFFFF;
    docwriter::Container container = docwriter::BuildDocument(description);
    AddSpriteSetRecords(container, {"one", "two"});
    ZELScreenSaver doc("", "");
    ASSERT_EQ(LoadWhole(doc, WriteDocument(dir, container)), 0);
    EXPECT_EQ(doc.GetSpriteSetCount(), 2);
    EXPECT_EQ(doc.GetTimeline()->GetEventListCount(), 2);
}

// A part that is missing or cut short skips the parts read after it, and
// the load still succeeds with what was read.
TEST(ZELScreenSaver, MissingPartSkipsTheLaterOnes) {
    TempDir dir;
    docwriter::Document description = docwriter::Document{};
    description.background.reset();
    description.settings->Width = 1024;
    ZELScreenSaver doc("", "");
    ASSERT_EQ(LoadWhole(doc, WriteDocument(dir, docwriter::BuildDocument(description))), 0);
    // 800 is the default and not the 1024 written, because the settings are read after the
    // background that is missing.
    EXPECT_EQ(doc.GetSettings().width, 800);

    // The name's length is there but its bytes are cut short: the sprite
    // sets that follow are not read.
    docwriter::Document cut = docwriter::Document{};
    cut.settings.reset();
    cut.spriteSetCount = 1;
    docwriter::Container container = docwriter::BuildDocument(cut);
    AddSpriteSetRecords(container, {"after"});
    // The fields run in the order of the settings record: desktop flag, width, height, bits,
    // reserved value, sample rate, stereo, then the name's length. The length promises 50 bytes
    // and only two follow.
    container.AddFolder(docwriter::kSettingsFolder)
        .Data(Record().Bool(false).I32(640).I32(480).I32(16).I32(4).I32(22050).Bool(false).U32(50).Raw(
            std::vector<uint8_t>{'a', 'b'}).Take());
    ZELScreenSaver other("", "");
    ASSERT_EQ(LoadWhole(other, WriteDocument(dir, container)), 0);
    // Fields read before the cut keep their values; nothing is rolled back.
    EXPECT_EQ(other.GetSettings().width, 640);
    // A count of 1 fits both outcomes, as a new document has one set and the file stores one. The
    // name below settles it.
    EXPECT_EQ(other.GetSpriteSetCount(), 1);
    EXPECT_STREQ(other.GetSpriteSet(0)->GetName().GetText(), "") << "the new document's set, not the stored one";
}

TEST(ZELScreenSaver, TruncatedOrCorruptDocumentsEndTheLoad) {
    TempDir dir;
    std::vector<uint8_t> whole = docwriter::BuildDocument(docwriter::Document{}).Encode();
    // Every cut of the file loads or fails, and always returns.
    for (size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + std::ptrdiff_t(length));
        std::string path = dir.File("cut.scr");
        testing_support::WriteBytes(path, cut);
        ZELScreenSaver doc("", "");
        int result = LoadWhole(doc, path);
        // Past the opening bytes either result is allowed, since it depends on where the cut
        // falls. What matters is that the load neither crashes nor hangs.
        EXPECT_TRUE(result == 0 || result == 1);
        // Without identifier, magic and version there is no container; a
        // missing folder count reads as 0.
        if (length < 24) {
            EXPECT_EQ(result, 1);
        }
    }
    // A data item larger than its folder is a corrupt document.
    docwriter::Document description = docwriter::Document{};
    description.settings.reset();
    docwriter::Container container = docwriter::BuildDocument(description);
    // The header claims 1000 bytes where only three follow. Unlike a record that simply ends early
    // and takes its defaults, this contradiction makes the whole load fail.
    container.AddFolder(docwriter::kSettingsFolder).Data({1, 2, 3}).OverrideHeader(0x80000000 | 1000);
    ZELScreenSaver doc("", "");
    EXPECT_EQ(LoadWhole(doc, WriteDocument(dir, container)), 1);
}

// A failed load says why, for the player to tell the user; what loads
// and what does not stays as it was.
TEST(ZELScreenSaver, FailedLoadsSayWhy) {
    TempDir dir;
    // Compares the kind and only the start of the reason. Searching backwards from position 0 can
    // match nowhere but at 0, so a result of 0 means that the reason begins with the given text.
    auto expect = [](const ZELScreenSaver& doc, TQLoadFailure::Kind kind, const std::string& start) {
        EXPECT_EQ(doc.GetLoadFailure().kind, kind) << doc.GetLoadFailure().reason;
        EXPECT_EQ(doc.GetLoadFailure().reason.rfind(start, 0), 0u) << doc.GetLoadFailure().reason;
    };
    std::vector<uint8_t> document = docwriter::BuildDocument(docwriter::Document{}).Encode();
    std::vector<uint8_t> player(100, 0x90);

    // One object takes three failed loads in a row, so each must replace the reason left by the
    // one before.
    ZELScreenSaver missing("", "");
    EXPECT_EQ(missing.LoadEmbedded(dir.File("missing").c_str(), nullptr, nullptr), 1);
    expect(missing, TQLoadFailure::kFile, "does not exist");
    EXPECT_EQ(LoadWhole(missing, dir.File("missing")), 1);
    expect(missing, TQLoadFailure::kFile, "does not exist");
    EXPECT_EQ(LoadWhole(missing, dir.Path().string()), 1);
    expect(missing, TQLoadFailure::kFile, "is a folder");

    std::string plain = dir.File("plain.scr");
    testing_support::WriteBytes(plain, document);
    ZELScreenSaver unmarked("", "");
    // The file is a good document without a trailer, so it fails as an embedded one and then loads
    // as a whole file, on the same object.
    EXPECT_EQ(unmarked.LoadEmbedded(plain.c_str(), nullptr, nullptr), 1);
    expect(unmarked, TQLoadFailure::kNoTrailer, "does not end with the trailer");
    ASSERT_EQ(LoadWhole(unmarked, plain), 0);
    EXPECT_FALSE(unmarked.GetLoadFailure().Failed()) << "a load that succeeds clears the failure";

    std::vector<uint8_t> tooLarge = player;
    // 100 player bytes plus one give the 101 in the expected message. There is no document in this
    // file at all, as the size is refused before anything is read.
    auto trailer = docwriter::Trailer(uint32_t(tooLarge.size() + 1));
    tooLarge.insert(tooLarge.end(), trailer.begin(), trailer.end());
    testing_support::WriteBytes(dir.File("large.exe"), tooLarge);
    ZELScreenSaver large("", "");
    EXPECT_EQ(large.LoadEmbedded(dir.File("large.exe").c_str(), nullptr, nullptr), 1);
    expect(large, TQLoadFailure::kDamaged, "ends with a trailer that gives a document of 101 bytes, which is more "
                                           "than the 100 bytes before the trailer");

    // A settings record whose data item claims more than its folder holds.
    docwriter::Document description = docwriter::Document{};
    description.settings.reset();
    docwriter::Container container = docwriter::BuildDocument(description);
    container.AddFolder(docwriter::kSettingsFolder).Data({1, 2, 3}).OverrideHeader(0x80000000 | 1000);
    std::vector<uint8_t> corrupt = container.Encode();
    testing_support::WriteBytes(dir.File("corrupt.scr"), corrupt);
    ZELScreenSaver whole("", "");
    EXPECT_EQ(LoadWhole(whole, dir.File("corrupt.scr")), 1);
    expect(whole, TQLoadFailure::kDamaged, "is a document whose folder 3 (settings) failed: sizes recorded in the "
                                           "file contradict each other");

    // The same damaged bytes behind a player of 100 bytes: the reason now also gives their size
    // and their offset, 100, ahead of the folder that failed.
    testing_support::WriteBytes(dir.File("corrupt.exe"), docwriter::Embed(player, corrupt));
    ZELScreenSaver embedded("", "");
    EXPECT_EQ(embedded.LoadEmbedded(dir.File("corrupt.exe").c_str(), nullptr, nullptr), 1);
    expect(embedded, TQLoadFailure::kDamaged,
           "holds " + std::to_string(corrupt.size()) + " bytes behind its trailer, at offset 100, that is a "
           "document whose folder 3 (settings) failed: ");

    // The second of two sprite sets is the one that fails.
    docwriter::Document sets = docwriter::Document{};
    sets.spriteSetCount = 2;
    docwriter::Container setContainer = docwriter::BuildDocument(sets);
    AddSpriteSetRecords(setContainer, {"one"});
    // Adds a second record by hand to the sprite-set folder, after the good one, with a header
    // that claims more than it holds. The reason counts sets from 1, hence 2 of 2.
    setContainer.FindFolder(docwriter::kSpriteSetsFolder)
        ->SubFolder()
        .Data({1, 2, 3})
        .OverrideHeader(0x80000000 | 1000);
    ZELScreenSaver set("", "");
    EXPECT_EQ(LoadWhole(set, WriteDocument(dir, setContainer)), 1);
    expect(set, TQLoadFailure::kDamaged, "is a document whose folder 5 (sprite sets), sprite set 2 of 2 failed: ");
}

TEST(ZELScreenSaver, SoundFormat) {
    TempDir dir;
    struct Case {
        int32_t rate;
        bool stereo;
        WAVEFORMATEX expected;
    };
    // The expected fields are tag, channels, rate, bytes a second, bytes a sample frame, bits and
    // extra size. Samples are always 16 bits, so 44100 Hz stereo gives 2 * 2 = 4 bytes a frame and
    // 44100 * 4 = 176400 a second. The other two cases both come to 44100 a second and differ in
    // the frame, 2 bytes against 4.
    for (Case c : {Case{44100, true, {1, 2, 44100, 176400, 4, 16, 0}}, Case{22050, false, {1, 1, 22050, 44100, 2, 16, 0}},
                   Case{11025, true, {1, 2, 11025, 44100, 4, 16, 0}}}) {
        docwriter::Document description = docwriter::Document{};
        description.settings->SampleRate = c.rate;
        description.settings->Stereo = c.stereo;
        ZELScreenSaver doc("", "");
        ASSERT_EQ(LoadWhole(doc, WriteDocument(dir, docwriter::BuildDocument(description))), 0);
        WAVEFORMATEX f{};
        doc.GetSoundFormat(&f);
        EXPECT_EQ(f.wFormatTag, c.expected.wFormatTag);
        EXPECT_EQ(f.nChannels, c.expected.nChannels);
        EXPECT_EQ(f.nSamplesPerSec, c.expected.nSamplesPerSec);
        EXPECT_EQ(f.nAvgBytesPerSec, c.expected.nAvgBytesPerSec);
        EXPECT_EQ(f.nBlockAlign, c.expected.nBlockAlign);
        EXPECT_EQ(f.wBitsPerSample, c.expected.wBitsPerSample);
        EXPECT_EQ(f.cbSize, c.expected.cbSize);
    }
    ZELScreenSaver fresh("", "");
    WAVEFORMATEX f{};
    fresh.GetSoundFormat(&f);
    // The defaults are 22050 Hz mono, so 22050 * 2 bytes a second.
    EXPECT_EQ(f.nAvgBytesPerSec, 44100u);
}

TEST(ZELScreenSaver, DesktopModeFollowsTheDesktop) {
    ScopedEnv video("ZEL_VIDEO", "headless");
    ScopedEnv screen("ZEL_SCREEN", "1280x1024x32");
    // Makes the platform take up the two variables just set, so it must come after them and before
    // the desktop size is asked for.
    platform::ReloadSettings();
    TempDir dir;
    docwriter::Document description = docwriter::Document{};
    // With this flag the stored size and depth give way to the desktop's. All three stored values
    // differ from the desktop's 1280, 1024 and 32, so any that leaked through would show.
    description.settings->UseDesktopMode = true;
    description.settings->Width = 640;
    description.settings->Height = 480;
    description.settings->BitsPerPixel = 8;
    ZELScreenSaver doc("", "");
    ASSERT_EQ(LoadWhole(doc, WriteDocument(dir, docwriter::BuildDocument(description))), 0);
    int width = 0, height = 0;
    doc.GetDisplaySize(&width, &height);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 1024);
    EXPECT_EQ(doc.GetBitsPerPixel(), 32);
    RECT rect{};
    doc.GetDisplayRect(&rect);
    // The right and bottom edges of a RECT are exclusive, so for one that starts at the origin
    // they equal the width and height.
    EXPECT_EQ(rect.right, 1280);
    EXPECT_EQ(rect.bottom, 1024);
}
