// Sprite sets described in JSON and packed by the zel tool play back as the
// description says.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

#include "PlayFixtures.h"
#include "ZELBehaviour.h"
#include "ZELBehaviourBounce.h"

using namespace play_test;

namespace {

class Packed {
public:
    // Packs `json` and returns zel's exit code.
    int Pack(const std::string& json) {
        std::ofstream(dir.File("show.json")) << json;
        const std::string command = std::string(ZEL_TOOL_PATH) + " pack '" + dir.File("show.json") + "' '" +
                                    dir.File("show.scr") + "' 2>'" + dir.File("stderr.txt") + "'";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Errors() const {
        std::ifstream in(dir.File("stderr.txt"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    testing_support::TempDir dir;
    PlayApp app;
};

}  // namespace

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
    ASSERT_TRUE(p.app.Load(p.dir.File("show.scr")));
    ZELScreenSaver& doc = *p.app.document;
    ASSERT_EQ(doc.GetSpriteSetCount(), 2);
    ZELSpriteSet* placed = doc.GetSpriteSet(0);
    EXPECT_STREQ(placed->GetName().GetText(), "placed");
    auto* kind = dynamic_cast<ZELTestBehaviour*>(placed->GetBehaviour());
    ASSERT_NE(kind, nullptr);
    ASSERT_EQ(kind->GetDistributionCount(), 2);
    EXPECT_EQ(kind->GetDistribution(0)->GetRecord().repeatCount, 3);
    EXPECT_TRUE(kind->GetDistribution(1)->GetRecord().featured);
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

TEST(SpriteSetDescription, BadClassIdentifiersAreRefusedWithTheirPath) {
    Packed p;
    EXPECT_EQ(p.Pack(R"({ "spriteSets": [ { "behaviour": { "classId": "46cd2bb0-b1b6-11d2-807d" } } ] })"), 1);
    EXPECT_NE(p.Errors().find("spriteSets[0].behaviour.classId"), std::string::npos) << p.Errors();
}
