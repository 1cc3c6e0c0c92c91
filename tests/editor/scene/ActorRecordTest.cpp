// The actor record: frames and lifetime, older framings, short records,
// lying counts and the external body.
#include <dirent.h>

#include "SceneFixtures.h"
#include "scene/ZELActorFrame.h"
#include "scene/ZELActorFrameText.h"

namespace scene_test {
namespace {

// Checks how an actor record is read by writing it with docwriter, often deliberately cut,
// misframed or miscounted, and loading it into a ZELActor. Most tests start from the same three
// frames and change one thing, so the surviving frame count and durations show what the reader
// kept. The derived fixture adds records that refer to a second body in another folder, where the
// number of open descriptors must be the same before and after the read.
class ActorRecordTest : public SceneTest {};

// The durations 100, 50 and 250 all differ, so a duration tells which frame sits at an index after
// others were dropped.
docwriter::Actor ThreeFrames() {
    docwriter::Actor actor;
    actor.frames = {BlockFrame(10, 10, kRed, 100), BlockFrame(10, 10, kGreen, 50), BlockFrame(10, 10, kBlue, 250)};
    return actor;
}

// The count includes the dot entries and the descriptor that opendir itself holds. That surplus is
// the same on each call, so only the difference between two calls means anything.
int OpenDescriptors() {
    int count = 0;
    DIR* folder = opendir("/proc/self/fd");
    if (folder == nullptr) return -1;
    while (readdir(folder) != nullptr) ++count;
    closedir(folder);
    return count;
}

TEST_F(ActorRecordTest, ReadsFramesAndLifetime) {
    docwriter::Actor description = ThreeFrames();
    description.hasLifetime = true;
    description.fixedLifetime = 1;
    description.lifetimeMs = 500;
    description.randomExtraLifetime = true;
    description.randomExtraRange = 70;
    auto actor = Read(description);
    ASSERT_EQ(actor->GetFrameCount(), 3);
    EXPECT_EQ(actor->GetFrame(1)->GetDuration(), 50);
    EXPECT_EQ(actor->GetFrame(2)->GetType(), ZELActorFrame::kShape);
    // 100 + 50 + 250; the lifetime of 500 is chosen apart from this sum, so neither can pass for
    // the other.
    EXPECT_EQ(actor->GetTotalDuration(), 400);
    EXPECT_TRUE(actor->HasLifetime());
    EXPECT_TRUE(actor->HasFixedLifetime());
    EXPECT_EQ(actor->GetLifetimeMs(), 500);
    EXPECT_TRUE(actor->HasRandomExtraLifetime());
    EXPECT_EQ(actor->GetRandomExtraRange(), 70);
    EXPECT_FALSE(actor->IsExternal());
}

// Each cut of the data item leaves the fields after it at their defaults.
TEST_F(ActorRecordTest, ShortRecordsTakeTheDefaults) {
    docwriter::Actor description = ThreeFrames();
    // Each value set here differs from its default, so a field that was read can be told from one
    // that was cut off.
    description.hasLifetime = true;
    description.fixedLifetime = 1;
    description.lifetimeMs = 1;
    description.randomExtraLifetime = true;
    description.randomExtraRange = 1;
    struct Case {
        int fields;
        int frames;
        bool hasLifetime;
        int32_t fixed;
        int32_t ms;
        bool extra;
        int32_t range;
    };
    // With one field even the frames are lost, as the count is the second field. Four fields reach
    // the fixed flag but not the milliseconds, which stay 10000. Six reach the extra flag, while
    // the range stays 10000 although 1 was described.
    for (const Case& c : {Case{1, 0, false, 0, 10000, false, 10000}, Case{2, 3, false, 0, 10000, false, 10000},
                          Case{4, 3, true, 1, 10000, false, 10000}, Case{6, 3, true, 1, 1, true, 10000}}) {
        SCOPED_TRACE(c.fields);
        description.fieldCount = c.fields;
        auto actor = Read(description);
        EXPECT_EQ(actor->GetFrameCount(), c.frames);
        EXPECT_EQ(actor->HasLifetime(), c.hasLifetime);
        EXPECT_EQ(actor->HasFixedLifetime(), c.fixed != 0);
        EXPECT_EQ(actor->GetLifetimeMs(), c.ms);
        EXPECT_EQ(actor->HasRandomExtraLifetime(), c.extra);
        EXPECT_EQ(actor->GetRandomExtraRange(), c.range);
    }
}

// Older documents keep the record in a sub-folder without a key; a reader
// of the other framing finds no record.
TEST_F(ActorRecordTest, FramingFollowsTheVersion) {
    for (uint32_t version : {0x2040003u, 0x2040004u}) {
        SCOPED_TRACE(version);
        auto actor = Read(ThreeFrames(), version);
        EXPECT_EQ(actor->GetFrameCount(), 3);
    }
    ZELActor misframed;
    docwriter::Container container;
    container.SetVersion(0x2040004);
    // The container announces the newer version while the record is written in the older framing,
    // so the reader looks in the wrong place and the actor stays empty.
    docwriter::AddActor(container.AddFolder(kActorFolder), ThreeFrames(), 0x2040003);
    ReadActor(misframed, container);
    EXPECT_EQ(misframed.GetFrameCount(), 0);
}

// A count far beyond the frames present reads what is there and stops.
TEST_F(ActorRecordTest, ALyingFrameCountReadsTheFramesPresent) {
    docwriter::Actor description = ThreeFrames();
    description.declaredFrameCount = 0x7FFFFFFF;
    auto actor = Read(description);
    EXPECT_EQ(actor->GetFrameCount(), 3);
    // A negative count reads no frames at all, even though three are present.
    description.declaredFrameCount = -5;
    EXPECT_EQ(Read(description)->GetFrameCount(), 0);
}

TEST_F(ActorRecordTest, FramesBeyondTheCapAreDropped) {
    ZELActor actor;
    // The bound is inclusive, so this adds one frame more than the cap allows.
    for (int32_t i = 0; i <= ZELActor::kMaxFrames; ++i) actor.AddFrame(new ZELActorFrameShape);
    EXPECT_EQ(actor.GetFrameCount(), ZELActor::kMaxFrames);
}

TEST_F(ActorRecordTest, FramesOfUnknownTypeAreDropped) {
    docwriter::Actor description = ThreeFrames();
    description.frames[1].type = 7;
    auto actor = Read(description);
    ASSERT_EQ(actor->GetFrameCount(), 2);
    // The dropped frame leaves no gap: the third frame, with duration 250, moves up to index 1.
    EXPECT_EQ(actor->GetFrame(1)->GetDuration(), 250);
}

TEST_F(ActorRecordTest, TextFramesKeepTheirRecord) {
    docwriter::Frame text;
    text.type = docwriter::kFrameText;
    text.rtf = "{\\rtf1 Hello}";
    text.wrapWidth = 120;
    text.backgroundColour = 0x00123456;
    docwriter::Actor description;
    description.frames = {text};
    // The first frame was copied into the list before this cut, so it keeps its full record and
    // only the second one is short.
    text.textFieldCount = 1;
    description.frames.push_back(text);
    auto actor = Read(description);
    ASSERT_EQ(actor->GetFrameCount(), 2);
    auto* full = static_cast<ZELActorFrameText*>(actor->GetFrame(0));
    EXPECT_STREQ(full->rtfText.GetText(), "{\\rtf1 Hello}");
    EXPECT_EQ(full->wrapWidth, 120);
    EXPECT_EQ(full->backgroundColour, 0x00123456);
    SIZE size{};
    full->GetContentSize(size, nullptr);
    EXPECT_EQ(size.cx, 120);
    auto* cut = static_cast<ZELActorFrameText*>(actor->GetFrame(1));
    EXPECT_EQ(cut->wrapWidth, -1);
    EXPECT_EQ(cut->backgroundColour, -1);
    // A wrap width of -1 means no wrapping, which the layout sees as the largest 32-bit width.
    EXPECT_EQ(cut->GetLayoutWidth(), 0x7FFFFFFF);
}

// The external body is a whole actor record elsewhere; whatever it holds,
// the record's own frames and lifetime count.
class ExternalActorTest : public ActorRecordTest {
protected:
    // The lifetime of 777 matches neither the default of 10000 nor the 1 given to the other body
    // below, so it proves that the record's own value survived.
    static docwriter::Actor ExternalTo(int32_t folder) {
        docwriter::Actor description = ThreeFrames();
        description.external = true;
        description.libraryRef.kind = docwriter::kResourceDocumentFolder;
        description.libraryRef.folder = folder;
        description.lifetimeMs = 777;
        return description;
    }
};

TEST_F(ExternalActorTest, ABodyThatNamesItselfIsFollowedOnce) {
    // The reference names the very folder the record lies in, so a reader that followed it without
    // a limit would never finish.
    docwriter::Container container = ActorContainer(ExternalTo(int32_t(kActorFolder)));
    ZELActor actor;
    const int before = OpenDescriptors();
    EXPECT_TRUE(ReadActor(actor, container));
    EXPECT_EQ(OpenDescriptors(), before);
    EXPECT_EQ(actor.GetFrameCount(), 3);
    EXPECT_EQ(actor.GetLifetimeMs(), 777);
    EXPECT_TRUE(actor.IsExternal());
}

TEST_F(ExternalActorTest, ABodyElsewhereSetsOnlyTheFlagAndReference) {
    docwriter::Container container = ActorContainer(ExternalTo(30));
    docwriter::Actor body;
    body.frames = {BlockFrame(5, 5, kRed)};
    body.lifetimeMs = 1;
    docwriter::AddActor(container.AddFolder(30), body);
    ZELActor actor;
    EXPECT_TRUE(ReadActor(actor, container));
    // The body has one frame and a lifetime of 1; neither replaces the values of the record that
    // refers to it.
    EXPECT_EQ(actor.GetFrameCount(), 3);
    EXPECT_EQ(actor.GetLifetimeMs(), 777);
    EXPECT_FALSE(actor.IsExternal());  // the body's own flag
}

TEST_F(ExternalActorTest, AMissingBodyKeepsTheRecordsOwnFields) {
    for (uint32_t version : {0x2040003u, docwriter::kCurrentVersion}) {
        SCOPED_TRACE(version);
        ZELActor actor;
        const int before = OpenDescriptors();
        // Folder 99 is not in the container. Loading still succeeds, and the external flag stays
        // set because no body was read to overwrite it.
        EXPECT_TRUE(ReadActor(actor, ActorContainer(ExternalTo(99), version)));
        EXPECT_EQ(OpenDescriptors(), before);
        EXPECT_EQ(actor.GetFrameCount(), 3);
        EXPECT_EQ(actor.GetLifetimeMs(), 777);
        EXPECT_TRUE(actor.IsExternal());
    }
}

TEST_F(ActorRecordTest, ACloneIsAnotherActor) {
    docwriter::Actor description = ThreeFrames();
    description.hasLifetime = true;
    description.lifetimeMs = 321;
    auto actor = Read(description);
    // Clone hands back a raw pointer that the caller has to delete.
    std::unique_ptr<ZELActor> copy(actor->Clone());
    EXPECT_NE(copy->GetActorNumber(), actor->GetActorNumber());
    EXPECT_FALSE(copy->IsSameActor(*actor));
    EXPECT_TRUE(actor->IsSameActor(*actor));
    ASSERT_EQ(copy->GetFrameCount(), 3);
    // The frames are copied too, not shared, so changing a frame of one actor leaves the other
    // alone.
    EXPECT_NE(copy->GetFrame(0), actor->GetFrame(0));
    EXPECT_EQ(copy->GetFrame(2)->GetDuration(), 250);
    EXPECT_EQ(copy->GetLifetimeMs(), 321);
    // A slot of -1 means no strip, so the copy has to be registered for itself.
    EXPECT_EQ(copy->GetFrameBufferSlot(), -1);
}

}  // namespace
}  // namespace scene_test
