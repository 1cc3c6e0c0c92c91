// Sprite sets described in JSON and packed by the zel tool play back as the
// description says.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

#include "PlayFixtures.h"
#include "ZELBehaviour.h"
#include "ZELBehaviourBanner.h"
#include "ZELBehaviourBlank.h"
#include "ZELBehaviourBounce.h"
#include "ZELBehaviourOscilloscope.h"
#include "ZELBehaviourScroll.h"
#include "ZELBehaviourStarField.h"

using namespace play_test;

namespace {

// Takes one description through the zel tool and into the player. Pack writes the JSON, runs the
// tool on it as a separate process and leaves show.scr and the tool's stderr in the same
// directory; Errors reads that stderr back, and app is there to load the result. Pack therefore
// has to run before Errors or a Load can give anything. Members are destroyed in reverse order, so
// the application goes before the directory its show was loaded from.
class Packed {
public:
    // Packs `json` and returns zel's exit code.
    int Pack(const std::string& json) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement. A
        // named stream would still be open when the tool starts, and the tool could read a cut-off
        // description.
        std::ofstream(dir.File("show.json")) << json;
        // Single quotes keep a directory name with spaces together in the shell, so the
        // directory's path must hold no single quote. The tool's own path stands unquoted and must
        // hold no spaces.
        const std::string command = std::string(ZEL_TOOL_PATH) + " pack '" + dir.File("show.json") + "' '" +
                                    dir.File("show.scr") + "' 2>'" + dir.File("stderr.txt") + "'";
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not the exit code: on Linux an exit code of 1 arrives
        // as 256. An abnormal end becomes -1, which matches neither the 0 of success nor the 1
        // that the tests expect of a refusal.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Errors() const {
        // A file that cannot be opened gives an empty string, so a test that searches for a path
        // in the errors fails instead of crashing.
        std::ifstream in(dir.File("stderr.txt"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    testing_support::TempDir dir;
    PlayApp app;
};

}  // namespace

// Covers what the sets share whatever their kind: name, distributions, sounds, the flag for taking
// over positions, and actors. The first set picks its class by identifier and the second by name,
// so both ways of writing classId are exercised.
TEST(SpriteSetDescription, SetsBehavioursDistributionsSoundsAndActorsReadBack) {
    Packed p;
    ASSERT_EQ(p.Pack(R"({
      "settings": { "width": 640, "height": 480, "bitsPerPixel": 32 },
      "spriteSets": [
        { "name": "placed",
          "behaviour": {
            "classId": "7e57b000-0000-4000-8000-00000000000a",
            "distributions": [ { "mode": 1, "repeatCount": 3 }, { "featured": true, "fields": 1 } ],
            "sounds": [ { "eventId": 312, "name": "start", "loopCount": 2 } ],
            "kindRecord": "00000000 00000000 00000000 00000000 01000000 64000000 32000000 0000803f 00000000 00000000 00000000 00000000 00000000",
            "takeOverPositions": true },
          "actors": [ { "frames": [ { "shape": "block", "flags": 65, "sizeX": 20, "sizeY": 10 } ] } ] },
        { "name": "bouncing", "behaviour": { "classId": "bounce" } }
      ]
    })"), 0) << p.Errors();
    // Going through the player's own Load means the values below have survived both the tool's
    // writing and the player's reading.
    ASSERT_TRUE(p.app.Load(p.dir.File("show.scr")));
    ZELScreenSaver& doc = *p.app.document;
    ASSERT_EQ(doc.GetSpriteSetCount(), 2);
    ZELSpriteSet* placed = doc.GetSpriteSet(0);
    EXPECT_STREQ(placed->GetName().GetText(), "placed");
    auto* kind = dynamic_cast<ZELTestBehaviour*>(placed->GetBehaviour());
    // The cast gives null for a behaviour of another class, so this also proves that the
    // identifier led to the expected kind before its members are used.
    ASSERT_NE(kind, nullptr);
    ASSERT_EQ(kind->GetDistributionCount(), 2);
    EXPECT_EQ(kind->GetDistribution(0)->GetRecord().repeatCount, 3);
    EXPECT_TRUE(kind->GetDistribution(1)->GetRecord().featured);
    // The description sets fields to 1 and gives no featuredCount; the count still has to read as
    // 1, not 0.
    EXPECT_EQ(kind->GetDistribution(1)->GetRecord().featuredCount, 1);
    ASSERT_EQ(kind->GetSounds().GetCount(), 1);
    EXPECT_EQ(kind->GetSounds().Find(312)->loopCount, 2);
    EXPECT_TRUE(kind->GetTakeOverPositions());
    ASSERT_EQ(kind->GetPlacements().size(), 1u);
    EXPECT_EQ(kind->GetPlacements()[0].x, 100);
    EXPECT_EQ(kind->GetPlacements()[0].y, 50);
    EXPECT_EQ(placed->GetActorCount(), 1);
    // A kind named in the description is the product's kind of that name.
    EXPECT_NE(dynamic_cast<ZELBehaviourBounce*>(doc.GetSpriteSet(1)->GetBehaviour()), nullptr);
}

// The identifier lacks its last group. Refusal means exit code 1 together with a message that
// names the exact place, index included, so that an author can find the faulty set in a long
// description.
TEST(SpriteSetDescription, BadClassIdentifiersAreRefusedWithTheirPath) {
    Packed p;
    EXPECT_EQ(p.Pack(R"({ "spriteSets": [ { "behaviour": { "classId": "46cd2bb0-b1b6-11d2-807d" } } ] })"), 1);
    EXPECT_NE(p.Errors().find("spriteSets[0].behaviour.classId"), std::string::npos) << p.Errors();
}

// The kinds' records described field by field read back as written; a
// record cut short takes, for what is missing, the values older records
// meant by leaving them out.
TEST(SpriteSetDescription, TheKindsRecordsReadBackAndShortOnesTakeTheirFallbacks) {
    // The six sets form three pairs, one for each kind: first a record with its fields given, then
    // one cut short by "fields", the number of fields kept. For bounce, 1 keeps only spriteCount;
    // for blank, 0 keeps nothing; for banner, 4 keeps placement, x, y and entryDuration.
    Packed p;
    ASSERT_EQ(p.Pack(R"({
      "spriteSets": [
        { "behaviour": { "classId": "bounce", "bounce": { "spriteCount": 3, "speed": 12, "collide": true,
            "enterFromEdges": false, "gravityDirection": 4, "gravity": 2.5, "rotate": false,
            "centreBounce": true, "restartDelay": 700 } } },
        { "behaviour": { "classId": "bounce", "bounce": { "spriteCount": 9, "fields": 1 } } },
        { "behaviour": { "classId": "blank", "blank": { "spriteCount": 4, "imprint": false, "interval": 50,
            "randomStartFrame": true, "angle": 400, "angleVariation": 15, "restoreOnStop": true } } },
        { "behaviour": { "classId": "blank", "blank": { "fields": 0 } } },
        { "behaviour": { "classId": "banner", "banner": { "placement": 1, "x": 10, "y": 20,
            "entryDuration": 800, "entryDirection": 180, "delayEntry": true, "entryDelay": 90,
            "exitDuration": 600, "exitDirection": 45, "exitAfterHold": true, "holdTime": 1500 } } },
        { "behaviour": { "classId": "banner", "banner": { "placement": 2, "entryDuration": 500, "fields": 4 } } }
      ]
    })"), 0) << p.Errors();
    ASSERT_TRUE(p.app.Load(p.dir.File("show.scr")));
    ZELScreenSaver& doc = *p.app.document;
    // Checked before any set is fetched, because the indexes 0 to 5 used below rely on it.
    ASSERT_EQ(doc.GetSpriteSetCount(), 6);
    auto kind = [&](int set) { return doc.GetSpriteSet(set)->GetBehaviour(); };

    auto* bounce = dynamic_cast<ZELBehaviourBounce*>(kind(0));
    ASSERT_NE(bounce, nullptr);
    const ZELBehaviourBounce::Settings& b = bounce->GetSettings();
    EXPECT_EQ(b.spriteCount, 3);
    EXPECT_EQ(b.speed, 12);
    EXPECT_TRUE(b.collide);
    EXPECT_FALSE(b.enterFromEdges);
    EXPECT_EQ(b.gravityDirection, 4);
    // Exact comparison is sound here because 2.5 has an exact binary form; a value such as 0.1
    // would have to be compared as a float literal too.
    EXPECT_EQ(b.gravity, 2.5f);
    EXPECT_FALSE(b.rotate);
    EXPECT_TRUE(b.centreBounce);
    EXPECT_EQ(b.restartDelay, 700);
    auto* shortBounce = dynamic_cast<ZELBehaviourBounce*>(kind(1));
    ASSERT_NE(shortBounce, nullptr);
    const ZELBehaviourBounce::Settings& sb = shortBounce->GetSettings();
    EXPECT_EQ(sb.spriteCount, 9);
    // From here on the values are fallbacks, since only spriteCount was kept. They differ from
    // zero in places (speed 100, gravity 20, rotate on), so a reader that merely cleared the
    // missing fields would fail.
    EXPECT_EQ(sb.speed, 100);
    EXPECT_FALSE(sb.enterFromEdges);
    EXPECT_EQ(sb.gravityDirection, 0);
    EXPECT_EQ(sb.gravity, 20.0f);
    EXPECT_TRUE(sb.rotate);
    EXPECT_EQ(sb.restartDelay, 0);

    auto* blank = dynamic_cast<ZELBehaviourBlank*>(kind(2));
    ASSERT_NE(blank, nullptr);
    const ZELBehaviourBlank::Settings& k = blank->GetSettings();
    EXPECT_EQ(k.spriteCount, 4);
    EXPECT_FALSE(k.imprint);
    EXPECT_EQ(k.interval, 50);
    EXPECT_TRUE(k.randomStartFrame);
    // An angle beyond a full turn is kept as written: 400 is not reduced to 40 on the way through.
    EXPECT_EQ(k.angle, 400);
    EXPECT_EQ(k.angleVariation, 15);
    EXPECT_TRUE(k.restoreOnStop);
    auto* emptyBlank = dynamic_cast<ZELBehaviourBlank*>(kind(3));
    ASSERT_NE(emptyBlank, nullptr);
    // Nothing of this record was stored, so even the sprite count is a fallback, and the angle
    // falls back to -1 where a described angle of 0 would read as 0.
    EXPECT_EQ(emptyBlank->GetSettings().spriteCount, 5);
    EXPECT_FALSE(emptyBlank->GetSettings().imprint);
    EXPECT_EQ(emptyBlank->GetSettings().interval, 0);
    EXPECT_EQ(emptyBlank->GetSettings().angle, -1);

    auto* banner = dynamic_cast<ZELBehaviourBanner*>(kind(4));
    ASSERT_NE(banner, nullptr);
    const ZELBehaviourBanner::Settings& n = banner->GetSettings();
    EXPECT_EQ(n.placement, 1);
    EXPECT_EQ(n.x, 10);
    EXPECT_EQ(n.y, 20);
    EXPECT_EQ(n.entryDuration, 800);
    EXPECT_EQ(n.entryDirection, 180);
    EXPECT_TRUE(n.delayEntry);
    EXPECT_EQ(n.entryDelay, 90);
    EXPECT_EQ(n.exitDuration, 600);
    EXPECT_EQ(n.exitDirection, 45);
    EXPECT_TRUE(n.exitAfterHold);
    EXPECT_EQ(n.holdTime, 1500);
    // Cut after the entry duration: the direction stored only with a
    // duration is missing and reads as 90.
    auto* shortBanner = dynamic_cast<ZELBehaviourBanner*>(kind(5));
    ASSERT_NE(shortBanner, nullptr);
    EXPECT_EQ(shortBanner->GetSettings().placement, 2);
    // The last field kept by the cut at 4; the exit fields checked below lie beyond it, as the
    // entry direction does.
    EXPECT_EQ(shortBanner->GetSettings().entryDuration, 500);
    EXPECT_EQ(shortBanner->GetSettings().entryDirection, 90);
    EXPECT_EQ(shortBanner->GetSettings().exitDuration, 0);
    EXPECT_EQ(shortBanner->GetSettings().exitDirection, 270);
}

// A kind's named record and a raw kindRecord both fill the same place, so giving the two together
// is an error even when the named one is empty. The missing classId is not the cause: the scroll,
// star field and oscilloscope sets in the next test have none either and are packed.
TEST(SpriteSetDescription, ABehaviourWithTwoKindRecordsIsRefused) {
    Packed p;
    EXPECT_EQ(p.Pack(R"({ "spriteSets": [ { "behaviour": { "bounce": {}, "kindRecord": "00" } } ] })"), 1);
    EXPECT_NE(p.Errors().find("spriteSets[0].behaviour.bounce"), std::string::npos) << p.Errors();
}

// None of these sets has a classId; the key of the record alone selects the kind, which the casts
// below confirm.
TEST(SpriteSetDescription, ScrollStarFieldAndOscilloscopeRecordsReadBack) {
    Packed p;
    ASSERT_EQ(p.Pack(R"({
      "settings": { "width": 640, "height": 480, "bitsPerPixel": 32 },
      "spriteSets": [
        { "behaviour": { "scroll": { "spriteCount": 4, "speed": { "base": 20, "spread": 6 },
                                     "turn": { "period": 9, "amplitude": -3 }, "rotateWithDirection": true },
                         "takeOverPositions": true } },
        { "behaviour": { "starField": { "starCount": 7, "twist": -2, "towardsViewer": 0 } } },
        { "behaviour": { "oscilloscope": { "yPlace2": 12, "outroTime": 15, "fields": 10 } } },
        { "behaviour": { "scroll": { "fields": 1 } } }
      ]
    })"), 0) << p.Errors();
    ASSERT_TRUE(p.app.Load(p.dir.File("show.scr")));
    ZELScreenSaver& doc = *p.app.document;
    ASSERT_EQ(doc.GetSpriteSetCount(), 4);
    auto* scroll = dynamic_cast<ZELBehaviourScroll*>(doc.GetSpriteSet(0)->GetBehaviour());
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->GetSettings().spriteCount, 4);
    EXPECT_EQ(scroll->GetSettings().speed.base, 20);
    EXPECT_EQ(scroll->GetSettings().speed.spread, 6);
    EXPECT_EQ(scroll->GetSettings().turn.period, 9);
    EXPECT_EQ(scroll->GetSettings().turn.amplitude, -3);
    // The description leaves direction out without cutting the record, so this is the value of an
    // omitted field, not of a shortened record.
    EXPECT_EQ(scroll->GetSettings().direction.base, 180);
    EXPECT_TRUE(scroll->GetSettings().rotateWithDirection);
    EXPECT_TRUE(scroll->GetTakeOverPositions()) << "the flag after the record is read in its place";
    auto* field = dynamic_cast<ZELBehaviourStarField*>(doc.GetSpriteSet(1)->GetBehaviour());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetSettings().starCount, 7);
    EXPECT_EQ(field->GetSettings().twist, -2);
    // An explicit 0 has to arrive as 0 and not be taken for a field left out.
    EXPECT_EQ(field->GetSettings().towardsViewer, 0);
    auto* trace = dynamic_cast<ZELBehaviourOscilloscope*>(doc.GetSpriteSet(2)->GetBehaviour());
    ASSERT_NE(trace, nullptr);
    // With fields at 10, yPlace2 is still inside the record while outroTime is not: its described
    // 15 is dropped and reads as 0.
    EXPECT_EQ(trace->GetSettings().yPlace2, 12);
    EXPECT_EQ(trace->GetSettings().outroTime, 0) << "cut short before it";
    EXPECT_EQ(trace->GetSettings().introTime, 0);
    auto* shortScroll = dynamic_cast<ZELBehaviourScroll*>(doc.GetSpriteSet(3)->GetBehaviour());
    ASSERT_NE(shortScroll, nullptr);
    // Only spriteCount is kept, so the base speed falls back to 50.
    EXPECT_EQ(shortScroll->GetSettings().speed.base, 50);
}
