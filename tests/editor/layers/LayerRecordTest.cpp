// Reading the background, foreground and sound entry records.
#include <gtest/gtest.h>

#include "LayerFixtures.h"
#include "ZELBackground.h"
#include "ZELForeground.h"
#include "docwriter/Record.h"

using docwriter::LayerFolder;
using docwriter::Record;

namespace layer_test {
namespace {

// Checks how layer records are read, above all when they are short, oversized or of an older
// version. Each reading test builds a container with docwriter, writes it to a scratch file and
// lets the object load itself from the right folder, then compares its fields. The raw helpers
// take the record's bytes as given, so a record can stop after any field. Background folders end
// in a sound entry named "Rain"; finding that name afterwards shows that the fields and references
// before it were read to their proper end.
docwriter::SoundEntry RainSound() {
    docwriter::SoundEntry sound;
    sound.soundType = 1;
    sound.eventId = 198;
    sound.name = "Rain";
    sound.source.folder = 12;
    sound.loopCount = 3;
    sound.volume = 80;
    return sound;
}

// The version is stored in the container and decides how the sound entry is read, so the layer
// passed in must have been built for the same one.
docwriter::Container WithBackground(const LayerFolder& layer, uint32_t version = docwriter::kCurrentVersion) {
    docwriter::Document description;
    description.version = version;
    description.background = layer;
    return docwriter::BuildDocument(description);
}

docwriter::Container WithForeground(const LayerFolder& layer) {
    docwriter::Document description;
    description.foreground = layer;
    return docwriter::BuildDocument(description);
}

// A background folder whose record holds exactly `record`, followed by the
// given references and a sound entry.
LayerFolder RawBackground(std::vector<uint8_t> record, int references = 0) {
    LayerFolder layer;
    layer.record = std::move(record);
    docwriter::ResourceRef image;
    image.folder = 9;
    // References go ahead of the sound entry, since an image background takes its reference first.
    // The count must suit the fill kind: one for kind 2, none for the others.
    for (int i = 0; i < references; ++i) docwriter::AddResourceRef(layer.extra, image);
    docwriter::AddSoundEntry(layer.extra, RainSound());
    return layer;
}

class BackgroundRecord : public LayerTest {
protected:
    // A background whose fields all differ from what a record may give, so
    // that defaults taken for missing fields show.
    static void Disturb(ZELBackground& background) {
        // The defaults looked for later are kind 1, black, mode 0, a black back colour and pattern
        // kind 1. None of them equals a value set here, so a field that loading left alone would
        // be noticed.
        background.fillKind = 3;
        background.colours[0] = 0x00123456;
        background.imageMode = 2;
        background.imageBackColour = 0x00654321;
        background.patternKind = 12;
    }
};

TEST_F(BackgroundRecord, ConstructedAsBlackColourWithoutSound) {
    ZELBackground background;
    EXPECT_EQ(background.fillKind, 1);
    EXPECT_EQ(background.imageMode, 0);
    EXPECT_EQ(background.patternColourCount, 1);
    EXPECT_EQ(background.colours.GetSize(), 1);
    EXPECT_EQ(background.colours.Get(0), 0u);
    EXPECT_EQ(background.imageBackColour, 0u);
    EXPECT_EQ(background.patternKind, 1);
    EXPECT_FALSE(background.HasDesktopSnapshot());
    EXPECT_EQ(background.image.Kind, ZELResourceRef::kNoResource);
    EXPECT_EQ(background.backgroundSound.soundType, 0);
    EXPECT_EQ(background.backgroundSound.eventId, -1);
    // -1 is the constructed value only; a record that ends before its loop count gives 0 instead.
    EXPECT_EQ(background.backgroundSound.loopCount, -1);
    EXPECT_EQ(background.backgroundSound.volume, 100);
}

// Each kind reads its own fields and no others: the sound entry after them
// is found where it belongs.
TEST_F(BackgroundRecord, EachFillKindReadsItsFields) {
    docwriter::Background colour;
    colour.colour = 0x00ABCDEF;
    docwriter::Background image;
    image.fillKind = 2;
    image.image.folder = 9;
    image.image.tolerance = 7;
    image.imageMode = 3;
    image.imageBackColour = 0x00102030;
    docwriter::Background pattern;
    pattern.fillKind = 3;
    pattern.patternColours = {0x11, 0x22, 0x33};
    pattern.patternKind = 9;
    docwriter::Background desktop;
    desktop.fillKind = 4;

    // Taken by value, because each copy is given a sound before it is written.
    for (docwriter::Background written : {colour, image, pattern, desktop}) {
        SCOPED_TRACE(written.fillKind);
        written.sound = RainSound();
        ZELBackground background;
        ReadLayer(background, WithBackground(docwriter::BackgroundLayer(written)), docwriter::kBackgroundFolder);
        EXPECT_EQ(background.fillKind, written.fillKind);
        EXPECT_STREQ(background.backgroundSound.name.GetText(), "Rain");
        switch (written.fillKind) {
        case 1: EXPECT_EQ(background.colours.Get(0), 0x00ABCDEFu); break;
        case 2:
            EXPECT_EQ(background.image.Kind, ZELResourceRef::kDocumentFolder);
            EXPECT_EQ(background.image.Folder, 9);
            EXPECT_EQ(background.image.Tolerance, 7);
            EXPECT_EQ(background.imageMode, 3);
            EXPECT_EQ(background.imageBackColour, 0x00102030u);
            break;
        case 3:
            EXPECT_EQ(background.patternColourCount, 3);
            EXPECT_EQ(background.colours.Get(0), 0x11u);
            EXPECT_EQ(background.colours.Get(1), 0x22u);
            EXPECT_EQ(background.colours.Get(2), 0x33u);
            EXPECT_EQ(background.patternKind, 9);
            break;
        // Kind 4 has no fields of its own, so the image reference must still be unset and the
        // sound entry comes straight after the kind.
        default: EXPECT_EQ(background.image.Kind, ZELResourceRef::kNoResource); break;
        }
    }
}

TEST_F(BackgroundRecord, UnknownOrMissingFillKindIsBlackColour) {
    struct Case {
        const char* name;
        std::vector<uint8_t> record;
    };
    // Kinds 7 and 0 are replaced by the colour kind, and an empty record gives the same kind by
    // default. No colour follows in any of the three, so it has to be reset to black rather than
    // keep the one set by Disturb.
    for (const Case& c : {Case{"kind 7 alone", Record().I32(7).Take()}, Case{"kind 0", Record().I32(0).Take()},
                          Case{"empty record", {}}}) {
        SCOPED_TRACE(c.name);
        ZELBackground background;
        Disturb(background);
        ReadLayer(background, WithBackground(RawBackground(c.record)), docwriter::kBackgroundFolder);
        EXPECT_EQ(background.fillKind, ZELBackground::kColour);
        EXPECT_EQ(background.colours.Get(0), 0u);
        EXPECT_STREQ(background.backgroundSound.name.GetText(), "Rain");

        // Drawing confirms that the replaced kind really fills the area: the sentinel has to give
        // way to black.
        Canvas canvas(32, 8, 8);
        background.Draw(canvas.Surface(), RECT{0, 0, 8, 8}, nullptr, 0);
        EXPECT_EQ(canvas.At(3, 3), canvas.Of(kBlack));
    }
}

TEST_F(BackgroundRecord, MissingFieldsTakeTheirDefaults) {
    {
        ZELBackground background;
        Disturb(background);
        ReadLayer(background, WithBackground(RawBackground(Record().I32(1).Take())), docwriter::kBackgroundFolder);
        EXPECT_EQ(background.colours.Get(0), 0u);
    }
    {
        ZELBackground background;
        Disturb(background);
        // The reference lies outside the record's data, so the image is still found although the
        // mode and back colour are missing.
        ReadLayer(background, WithBackground(RawBackground(Record().I32(2).Take(), 1)), docwriter::kBackgroundFolder);
        EXPECT_EQ(background.image.Folder, 9);
        EXPECT_EQ(background.imageMode, 0);
        EXPECT_EQ(background.imageBackColour, 0u);
    }
    {
        // Two colours announced, one there: the second is black, the kind 1.
        ZELBackground background;
        Disturb(background);
        ReadLayer(background, WithBackground(RawBackground(Record().I32(3).I32(2).U32(0x44).Take())),
                  docwriter::kBackgroundFolder);
        // The count stays as announced, even though only one colour was there to read.
        EXPECT_EQ(background.patternColourCount, 2);
        EXPECT_EQ(background.colours.Get(0), 0x44u);
        EXPECT_EQ(background.colours.Get(1), 0u);
        EXPECT_EQ(background.patternKind, 1);
    }
}

TEST_F(BackgroundRecord, PatternWithoutColoursReadsThePatternKindNext) {
    ZELBackground background;
    background.colours[0] = 0x00123456;
    // With a count of 0 the next number, 14, is already the pattern kind. Taking it for a colour
    // would leave the kind at its default of 1.
    ReadLayer(background, WithBackground(RawBackground(Record().I32(3).I32(0).I32(14).Take())),
              docwriter::kBackgroundFolder);
    EXPECT_EQ(background.patternColourCount, 0);
    EXPECT_EQ(background.patternKind, 14);
    EXPECT_EQ(background.colours.Get(0), 0x00123456u) << "no colour was read";
}

TEST_F(BackgroundRecord, PatternCountIsCappedAndAHugeOneStopsAtTheData) {
    {
        // Every colour is there: all are consumed, the first 501 kept.
        Record record;
        record.I32(3).I32(600);
        for (uint32_t i = 0; i < 600; ++i) record.U32(i + 1);
        // Follows the 600th colour. Reading 9 back as the pattern kind proves that the 99 colours
        // beyond the cap were consumed; stopping after 501 would have given 502.
        record.I32(9);
        ZELBackground background;
        ReadLayer(background, WithBackground(RawBackground(record.Take())), docwriter::kBackgroundFolder);
        EXPECT_EQ(background.patternColourCount, ZELBackground::kMaxPatternColours);
        // Colours are numbered from 1, so the last one kept, at index 500, is 501.
        EXPECT_EQ(background.colours.Get(500), 501u);
        EXPECT_LE(background.colours.GetSize(), 501);
        EXPECT_EQ(background.patternKind, 9);
    }
    {
        ZELBackground background;
        // Announces 2^31 - 1 colours but holds two. Reading has to end with the data instead of
        // running through the count, which is then capped at 501.
        ReadLayer(background, WithBackground(RawBackground(Record().I32(3).I32(0x7FFFFFFF).U32(0x55).U32(0x66).Take())),
                  docwriter::kBackgroundFolder);
        EXPECT_EQ(background.patternColourCount, 501);
        EXPECT_EQ(background.colours.Get(0), 0x55u);
        EXPECT_EQ(background.colours.Get(1), 0x66u);
        EXPECT_EQ(background.colours.Get(2), 0u);
        // Only an upper bound: the array may hold fewer entries than the count says.
        EXPECT_LE(background.colours.GetSize(), 501);
        EXPECT_EQ(background.patternKind, 1);
        // Running out of data inside the record must not disturb the entry stored after it.
        EXPECT_STREQ(background.backgroundSound.name.GetText(), "Rain");
    }
}

// Loads a sound entry on its own, without a background around it, so that the version, the bytes
// and the presence of a reference can be chosen separately.
class SoundEntryRecord : public LayerTest {
protected:
    // Reads an entry from a folder that holds only it.
    void Read(ZELBehaviourSoundsDataItem& item, const std::vector<uint8_t>& body, bool withReference,
              uint32_t version) {
        docwriter::Container container;
        container.SetVersion(version);
        docwriter::Item& entry = container.AddFolder(1).SubFolder();
        entry.Data(body);
        docwriter::ResourceRef source;
        source.folder = 12;
        if (withReference) docwriter::AddResourceRef(entry, source);
        // A leftover handle, so that the 0 expected after loading must come from the load itself.
        item.playHandle = 77;
        // The number must match the folder added above.
        ReadLayer(item, container, 1);
    }
};

TEST_F(SoundEntryRecord, FieldsAndTheReferenceOfASound) {
    ZELBehaviourSoundsDataItem item;
    // 0x2040006 is the first version without the extra string: the name follows the event id
    // directly.
    Read(item, Record().U8(2).I32(313).String("Stop").I32(-1).I32(60).Take(), true, 0x2040006);
    EXPECT_EQ(item.soundType, 2);
    EXPECT_EQ(item.eventId, 313);
    EXPECT_STREQ(item.name.GetText(), "Stop");
    EXPECT_EQ(item.loopCount, -1);
    EXPECT_EQ(item.volume, 60);
    EXPECT_EQ(item.source.Kind, ZELResourceRef::kDocumentFolder);
    EXPECT_EQ(item.source.Folder, 12);
    EXPECT_EQ(item.playHandle, 0);
}

TEST_F(SoundEntryRecord, OlderVersionsCarryAStringThatIsSkipped) {
    // 0x2040005 is the last version with the extra string, right below the boundary. If it were
    // not skipped, "comment" would be taken for the name and the counts would be read from the
    // wrong place.
    for (uint32_t version : {0x2040005u, 0x2030000u}) {
        SCOPED_TRACE(version);
        ZELBehaviourSoundsDataItem item;
        Read(item, Record().U8(1).I32(202).String("comment").String("Bounce").I32(2).I32(90).Take(), true, version);
        EXPECT_STREQ(item.name.GetText(), "Bounce");
        EXPECT_EQ(item.loopCount, 2);
        EXPECT_EQ(item.volume, 90);
        EXPECT_EQ(item.source.Folder, 12);
    }
}

TEST_F(SoundEntryRecord, NoSoundReadsNoReference) {
    // The reference sub-folder is there, but type 0 must leave it alone.
    ZELBehaviourSoundsDataItem item;
    Read(item, Record().U8(0).I32(312).String("Start").I32(4).I32(50).Take(), true, 0x2040006);
    EXPECT_EQ(item.soundType, 0);
    EXPECT_EQ(item.source.Kind, ZELResourceRef::kNoResource);
    // Type 0 leaves out only the reference; the loop count and volume are still read from the
    // record.
    EXPECT_EQ(item.loopCount, 4);
    EXPECT_EQ(item.volume, 50);
}

TEST_F(SoundEntryRecord, MissingCountsTakeTheirDefaults) {
    ZELBehaviourSoundsDataItem item;
    Read(item, Record().U8(0).I32(5).String("Short").Take(), false, 0x2040006);
    EXPECT_EQ(item.eventId, 5);
    // Differs from the constructed -1, so a missing loop count is filled in by loading and not
    // simply left as it was.
    EXPECT_EQ(item.loopCount, 0);
    EXPECT_EQ(item.volume, 100);
}

TEST_F(SoundEntryRecord, BackgroundCarriesItsSound) {
    docwriter::Background written;
    written.sound = RainSound();
    ZELBackground background;
    // The version is given twice: once to lay out the sound entry with its extra string, once to
    // mark the container. If the two differed, the reader would look for a string that is not
    // there, or miss one that is.
    ReadLayer(background, WithBackground(docwriter::BackgroundLayer(written, 0x2040005), 0x2040005),
              docwriter::kBackgroundFolder);
    const ZELBehaviourSoundsDataItem& sound = background.backgroundSound;
    EXPECT_EQ(sound.soundType, 1);
    EXPECT_EQ(sound.eventId, 198);
    EXPECT_STREQ(sound.name.GetText(), "Rain");
    EXPECT_EQ(sound.source.Folder, 12);
    EXPECT_EQ(sound.loopCount, 3);
    EXPECT_EQ(sound.volume, 80);
}

// A foreground folder whose record holds exactly `record`, followed by one
// image reference.
LayerFolder RawForeground(std::vector<uint8_t> record) {
    LayerFolder layer;
    layer.record = std::move(record);
    docwriter::ResourceRef image;
    image.folder = 9;
    // Added whatever the record says, so that an image kind of 0 after loading means the reference
    // was passed over and not that it was absent.
    docwriter::AddResourceRef(layer.extra, image);
    return layer;
}

class ForegroundRecord : public LayerTest {};

TEST_F(ForegroundRecord, ReadsOnlyWhatItsFlagsAsk) {
    struct Case {
        const char* name;
        std::vector<uint8_t> record;
        bool enabled;
        int32_t imageKind, placementMode, anchor;
    };
    // A record holds the enabled flag, the placement mode and the anchor, in that order. A
    // disabled one is read no further, so its 1 and 151 are ignored. Mode 2 takes no anchor and
    // keeps 155 despite the 151 that follows, while mode 1 reads 159. Once enabled, the image
    // reference is read even if the mode is missing.
    const Case cases[] = {
        {"disabled: one byte", Record().Bool(false).I32(1).I32(151).Take(), false, 0, 0, 155},
        {"tiled: no anchor", Record().Bool(true).I32(2).I32(151).Take(), true, 2, 2, 155},
        {"anchored", Record().Bool(true).I32(1).I32(159).Take(), true, 2, 1, 159},
        {"anchor missing", Record().Bool(true).I32(1).Take(), true, 2, 1, 155},
        {"mode missing", Record().Bool(true).Take(), true, 2, 0, 155},
        {"empty record", {}, false, 0, 0, 155},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built afresh for each case, so that no value carries over from the one before.
        ZELForeground foreground;
        ReadLayer(foreground, WithForeground(RawForeground(c.record)), docwriter::kForegroundFolder);
        EXPECT_EQ(foreground.IsEnabled(), c.enabled);
        EXPECT_EQ(foreground.image.Kind, c.imageKind);
        EXPECT_EQ(foreground.placementMode, c.placementMode);
        EXPECT_EQ(foreground.anchor, c.anchor);
    }
}

}  // namespace
}  // namespace layer_test
