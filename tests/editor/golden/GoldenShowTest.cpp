// Golden frames: small shows rendered by `zel render` at a fixed clock and
// seed, compared with reference pictures made once and kept beside this
// file. On a mismatch the actual frame and a difference picture are
// written beside the reference. ZEL_UPDATE_GOLDEN=1 writes missing
// references instead of failing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "MetaFileBuilder.h"
#include "PlayFixtures.h"
#include "PngFile.h"
#include "RenderCommand.h"
#include "TestFiles.h"
#include "docwriter/BehaviourKinds.h"
#include "docwriter/ByteWriter.h"
#include "KindFixtures.h"
#include "docwriter/LogoRecord.h"
#include "docwriter/OscilloscopeRecord.h"
#include "docwriter/Resources.h"
#include "docwriter/ScrollRecord.h"
#include "docwriter/StarFieldRecord.h"
#include "docwriter/SwarmRecord.h"

using namespace play_test;

namespace {

// Per channel on the 0 to 255 scale: a difference of 3 still passes, while 4 makes the pixel an
// outlier.
constexpr int kChannelTolerance = 3;
constexpr double kOutlierShare = 0.002;  // another C library may round a few edges otherwise

// References live in the source tree, so an update run writes there and not into the build folder.
std::string ReferenceDir() { return std::string(ZEL_SOURCE_DIR) + "/tests/editor/golden/reference"; }

// A bottom-up 24-bit packed DIB: a w x h picture split into four coloured
// quarters, the top-left one magenta (the image's transparent colour).
std::vector<uint8_t> QuarteredDib(int w, int h) {
    docwriter::ByteWriter dib;
    // DIB rows are padded to a multiple of four bytes: a width of 3 takes 9 bytes and is stored in
    // 12, while a width of 48 takes 144 and needs no padding.
    const int stride = (w * 3 + 3) / 4 * 4;
    // A 40-byte BITMAPINFOHEADER. The positive height marks the rows as bottom-up, which is why
    // the loop below starts at the last row.
    dib.U32(40).I32(w).I32(h).U16(1).U16(24).U32(0).U32(0).I32(0).I32(0).U32(0).U32(0);
    for (int row = h - 1; row >= 0; --row) {
        for (int x = 0; x < w; ++x) {
            // Here row counts from the top of the picture even though rows are written from the
            // bottom, so a small row means the top half.
            const bool left = x < w / 2;
            const bool top = row < h / 2;
            const uint32_t colour = top ? (left ? 0xFF00FF : 0x00C0FF) : (left ? 0x40FF40 : 0xFFFFFF);
            dib.U8(uint8_t(colour & 0xFF)).U8(uint8_t(colour >> 8)).U8(uint8_t(colour >> 16));  // blue, green, red
        }
        for (int pad = w * 3; pad < stride; ++pad) dib.U8(0);
    }
    return dib.Take();
}

// Starts from a Block for the fill and the remaining frame fields, then overrides the rest. The
// point count and star depth are set whatever the type, but callers pass their own point count
// only with type 5.
docwriter::Frame Shape(int32_t type, int32_t size, int32_t fill, int32_t line, int32_t points = 5) {
    docwriter::Frame frame = Block(size, size, fill);
    frame.shapeType = type;
    frame.width = size;
    frame.height = size;
    frame.lineWidth = 3;
    frame.lineColour = line;
    frame.points = points;
    frame.starDepth = 100;
    return frame;
}

// Wraps one frame as a whole actor. The frame is taken by value and moved, so a caller can pass
// the same named frame twice.
docwriter::Actor Single(docwriter::Frame frame) {
    docwriter::Actor actor;
    actor.frames.push_back(std::move(frame));
    return actor;
}

// Every shape kind, one of them turned and one enlarged, moving right.
std::vector<docwriter::SpriteSet> ShapeSets() {
    std::vector<docwriter::Actor> actors = {
        Single(Block(60, 30, 0x0000FF)),          Single(Shape(1, 50, 0x00FF00, 0x000000)),
        Single(Shape(2, 50, 0xFF8000, 0xFFFFFF)), Single(Shape(3, 50, 0x00FFFF, 0x800000)),
        Single(Shape(4, 60, 0x00A0FF, 0xFFFFFF)), Single(Shape(5, 60, 0x80FFFF, 0x0000C0, 6))};
    // Six placements for the six actors above; the fifth, at scale 1.5, is the enlarged one. All
    // starting points lie inside the 480 x 360 area set below, which is smaller than the 640 x 480
    // screen.
    docwriter::TestKind kind = Placed({{80, 80, 1.0f, 0, 50},
                                       {200, 80, 1.0f, 0, 50},
                                       {320, 80, 1.0f, 0, 50},
                                       {80, 220, 1.0f, 30, 50},
                                       {220, 220, 1.5f, 0, 50},
                                       {360, 220, 1.0f, 20, 50, 0, 90}});
    kind.left = 0;
    kind.right = 480;
    kind.top = 0;
    kind.bottom = 360;
    return {TestSet("shapes", actors, kind)};
}

// The exit code stays -1 until the render returns, so it cannot be mistaken for success. The
// frames are file paths in sorted order, not pixels.
struct Rendered {
    int exitCode = -1;
    std::vector<std::string> frames;
};

// Writes the document, renders it and lists what came out. The fixed step of 40 puts frame n at n
// * 40 ms, and the fixed seed makes runs repeatable; changing either one would call for new
// references. File and folder names are fixed too and everything in the output folder is counted,
// so each render needs a TempDir of its own.
Rendered RenderShow(const testing_support::TempDir& dir, const std::vector<uint8_t>& bytes,
                    std::vector<std::string> extra) {
    const std::string doc = dir.File("show.scr");
    testing_support::WriteBytes(doc, bytes);
    const std::string out = dir.File("frames");
    std::vector<std::string> args = {doc, "--out", out, "--step", "40", "--seed", "7"};
    args.insert(args.end(), extra.begin(), extra.end());
    // The views point into the strings of args, so args must be complete before this line and stay
    // unchanged until Render returns.
    std::vector<std::string_view> views(args.begin(), args.end());
    // Has to come before Render, so that sets using the test behaviour find it registered.
    ZELRegisterTestBehaviour();
    Rendered rendered;
    rendered.exitCode = zel::Render(views);
    std::error_code ec;
    // With the error code, a missing output folder gives an empty list instead of an exception;
    // the test then fails on its exit code or frame count.
    for (const auto& entry : std::filesystem::directory_iterator(out, ec)) rendered.frames.push_back(entry.path());
    // Directory order is unspecified. Tests pick frames by index, so the text order of the file
    // names has to be the frame order.
    std::sort(rendered.frames.begin(), rendered.frames.end());
    return rendered;
}

// Compares with the reference; writes the actual frame and the difference
// beside it when they disagree.
void ExpectLikeReference(const std::string& frame, const std::string& name) {
    testing_support::RgbImage actual;
    ASSERT_TRUE(testing_support::ReadPng(frame, actual)) << frame;
    const std::string reference = ReferenceDir() + "/" + name + ".png";
    testing_support::RgbImage expected;
    // Only a reference that cannot be read reaches the update branch. One that exists but
    // disagrees is still compared and still fails with the variable set, so it must be deleted
    // before it can be made anew. A run that writes a reference returns without comparing
    // anything.
    if (!testing_support::ReadPng(reference, expected)) {
        const char* update = std::getenv("ZEL_UPDATE_GOLDEN");
        if (update && std::string(update) == "1") {
            ASSERT_TRUE(testing_support::WritePng(reference, actual));
            return;
        }
        FAIL() << "no reference " << reference << " (ZEL_UPDATE_GOLDEN=1 makes it)";
    }
    // Both sizes must match before the loop, which uses offsets from the actual picture to index
    // the expected one.
    ASSERT_EQ(actual.width, expected.width) << name;
    ASSERT_EQ(actual.height, expected.height) << name;
    // Copied for its dimensions only; the loop overwrites every channel.
    testing_support::RgbImage difference = actual;
    size_t outliers = 0;
    for (size_t i = 0; i < actual.rgb.size(); i += 3) {
        bool outlier = false;
        for (size_t c = 0; c < 3; ++c) {
            const int d = std::abs(int(actual.rgb[i + c]) - int(expected.rgb[i + c]));
            // Differences are enlarged eight times to be visible: 3 becomes 24, and anything from
            // 32 up is shown as 255.
            difference.rgb[i + c] = uint8_t(std::min(255, d * 8));
            outlier = outlier || d > kChannelTolerance;
        }
        // Counts a pixel once, however many of its three channels are off.
        outliers += outlier;
    }
    // The share is of pixels, not bytes, and is rounded down: 640 x 480 gives 307200 pixels, and
    // 0.2 percent of that is 614.4, so 614 may differ.
    const size_t allowed = size_t(double(actual.rgb.size() / 3) * kOutlierShare);
    // The pictures are written only on failure, and a later passing run does not remove them.
    if (outliers > allowed) {
        testing_support::WritePng(ReferenceDir() + "/" + name + ".actual.png", actual);
        testing_support::WritePng(ReferenceDir() + "/" + name + ".diff.png", difference);
    }
    EXPECT_LE(outliers, allowed) << name << ": see " << name << ".actual.png and " << name << ".diff.png";
}

}  // namespace

TEST(GoldenShow, ShapesMoveTurnAndScaleInATrueColourShow) {
    testing_support::TempDir dir;
    // Thirty frames with every tenth kept gives frames 0, 10 and 20, so index 2 is frame 20, at
    // 800 ms.
    Rendered r = RenderShow(dir, EncodeShow(ShowSettings(640, 480, 32, 0x402000), ShapeSets()),
                            {"--frames", "30", "--every", "10", "--screen", "640x480x32"});
    ASSERT_EQ(r.exitCode, 0);
    ASSERT_EQ(r.frames.size(), 3u);
    ExpectLikeReference(r.frames[0], "shapes32-frame-000000");
    ExpectLikeReference(r.frames[2], "shapes32-frame-000020");
}

TEST(GoldenShow, ShapesAndATurnedSpriteInAPaletteShow) {
    testing_support::TempDir dir;
    // The show asks for 8 bits while the screen starts at 32, so the mode list has to offer both.
    // Frames 0 and 10 are kept; the first is only counted.
    Rendered r = RenderShow(dir, EncodeShow(ShowSettings(640, 480, 8, 0x402000), ShapeSets()),
                            {"--frames", "11", "--every", "10", "--screen", "640x480x32", "--modes",
                             "640x480x8,640x480x32"});
    ASSERT_EQ(r.exitCode, 0);
    ASSERT_EQ(r.frames.size(), 2u);
    ExpectLikeReference(r.frames[1], "shapes8-frame-000010");
}

TEST(GoldenShow, ImageAndMetafileFramesOnAPlainBackground) {
    docwriter::Frame image;
    image.type = docwriter::kFrameImage;
    image.source.folder = 10;
    // Magenta has equal red and blue, so this value matches the DIB's top-left quarter whichever
    // of the two comes first.
    image.source.transparentColour = 0xFF00FF;
    docwriter::Frame metafile;
    metafile.type = docwriter::kFrameImage;
    // The folder numbers 10 and 11 are the links to the resources added below; both ends must
    // change together.
    metafile.source.folder = 11;
    metafile.flags = 0x1;
    // The same 80 x 40 as the metafile built below.
    metafile.sizeX = 80;
    metafile.sizeY = 40;
    std::vector<docwriter::Actor> actors = {Single(image), Single(metafile), Single(image)};
    docwriter::SpriteSet set = TestSet("pictures", actors, Placed({{120, 120}, {320, 120}, {220, 300, 2.0f, 45}}));
    // Assembled by hand rather than with EncodeShow, because the two resource folders have to join
    // the container before it is encoded.
    docwriter::Container container = docwriter::BuildDocument(ShowSettings(640, 480, 16, 0x202020));
    docwriter::AddSpriteSetsFolder(container, {set});
    docwriter::StoredResource dib{docwriter::kFormatDib, QuarteredDib(48, 32), std::nullopt, docwriter::ImageInfo{}, {}};
    docwriter::AddResourceFolder(container, 10, dib);
    docwriter::StoredResource emf{docwriter::kFormatMetaFile, EmfRectangle(0x00FFFF, 80, 40), std::nullopt, {},
                                  docwriter::MetaFileInfo{true}};
    docwriter::AddResourceFolder(container, 11, emf);
    testing_support::TempDir dir;
    // Without --every both frames are written, so index 1 is frame 1, at 40 ms.
    Rendered r = RenderShow(dir, container.Encode(),
                            {"--frames", "2", "--screen", "640x480x32", "--modes", "640x480x16,640x480x32"});
    ASSERT_EQ(r.exitCode, 0);
    ASSERT_EQ(r.frames.size(), 2u);
    ExpectLikeReference(r.frames[1], "pictures16-frame-000001");
}

TEST(RenderCommand, RendersAreTheSameFromRunToRun) {
    testing_support::TempDir first, second;
    // The same bytes are rendered twice into separate folders, and the files are compared byte for
    // byte with none of the tolerance used for references. Anything that depends on the real clock
    // or an unseeded random number would show up here.
    const std::vector<uint8_t> bytes = EncodeShow(ShowSettings(640, 480, 32), ShapeSets());
    Rendered a = RenderShow(first, bytes, {"--frames", "12", "--every", "4", "--screen", "640x480x32"});
    Rendered b = RenderShow(second, bytes, {"--frames", "12", "--every", "4", "--screen", "640x480x32"});
    // Both counts are asserted first, since the loop takes its length from a and also indexes b.
    ASSERT_EQ(a.frames.size(), 3u);
    ASSERT_EQ(b.frames.size(), 3u);
    for (size_t i = 0; i < a.frames.size(); ++i)
        EXPECT_EQ(testing_support::ReadBytes(a.frames[i]), testing_support::ReadBytes(b.frames[i])) << i;
}

TEST(RenderCommand, WrongArgumentsExitWithTwoAndAnUnloadableDocumentWithOne) {
    // Each entry has one thing wrong: no arguments, no --out, --out without a value, zero frames,
    // a step that is not a number, two documents, an unknown option and a malformed screen size.
    // The test creates none of these documents, so exit code 2 instead of 1 also shows that the
    // arguments are judged first.
    const std::vector<std::vector<std::string_view>> wrong = {
        {}, {"doc.scr"}, {"doc.scr", "--out"}, {"doc.scr", "--out", "d", "--frames", "0"},
        {"doc.scr", "--out", "d", "--step", "x"}, {"a.scr", "b.scr", "--out", "d"}, {"doc.scr", "--out", "d", "--bogus"},
        {"doc.scr", "--out", "d", "--screen", "wide"}};
    for (const auto& args : wrong) {
        // Googletest allows one stderr capture at a time, so each pass must fetch its text before
        // the next begins.
        testing::internal::CaptureStderr();
        EXPECT_EQ(zel::Render(args), 2);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("usage: zel render"), std::string::npos);
    }
    testing_support::TempDir dir;
    // A file that exists but holds no document, so the failure comes from loading and not from the
    // arguments.
    testing_support::WriteBytes(dir.File("junk.scr"), std::vector<uint8_t>(100, 0x55));
    const std::string junk = dir.File("junk.scr");
    const std::string out = dir.File("out");
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_EQ(zel::Render({junk, "--out", out}), 1);
    // Fetched only to end the capture; the text is not checked.
    testing::internal::GetCapturedStdout();
    EXPECT_NE(testing::internal::GetCapturedStderr().find(junk), std::string::npos);
}

namespace {

// Builds a set whose kind is chosen by a docwriter setter. The default distribution is added
// before configure runs, so the setter finds it in place and can change it.
docwriter::SpriteSet KindScene(const std::function<void(docwriter::Behaviour&)>& configure,
                               std::vector<docwriter::Actor> actors) {
    docwriter::SpriteSet set;
    set.name = "scene";
    set.behaviour->distributions.push_back(docwriter::Distribution{});
    configure(*set.behaviour);
    set.actors = std::move(actors);
    return set;
}

// Frame 40 (1600 ms) of a 640 x 480 true-colour show of one set.
void ExpectSceneLikeReference(const docwriter::SpriteSet& set, const std::string& name) {
    testing_support::TempDir dir;
    // Frames count from 0, so 41 is the smallest number that includes frame 40; --every 40 then
    // keeps just frames 0 and 40.
    Rendered r = RenderShow(dir, EncodeShow(ShowSettings(640, 480, 32, 0x301010), {set}),
                            {"--frames", "41", "--every", "40", "--screen", "640x480x32"});
    ASSERT_EQ(r.exitCode, 0);
    ASSERT_EQ(r.frames.size(), 2u);
    ExpectLikeReference(r.frames[1], name);
}

// Unlike KindScene, this takes the class id and the already encoded record directly, and returns
// the bytes of a whole document instead of a set.
std::vector<uint8_t> KindShow(const docwriter::Guid& kind, std::vector<uint8_t> record,
                              std::vector<docwriter::Actor> actors, uint32_t background) {
    docwriter::SpriteSet set;
    set.name = "kind";
    set.behaviour->classId = kind;
    set.behaviour->distributions.push_back(docwriter::Distribution{});
    set.behaviour->kindRecord = std::move(record);
    set.actors = std::move(actors);
    return EncodeShow(ShowSettings(640, 480, 32, background), {set});
}

}  // namespace

TEST(GoldenShow, SpritesScrollDownTheScreenSpinningAndTurning) {
    docwriter::ScrollRecord record;
    // Fourteen sprites share the two actors given below. Record fields not set here keep the
    // writer's defaults, so a change to a default can alter the picture too.
    record.spriteCount = 14;
    record.speed = {60, 40};
    record.direction = {180, 60};
    record.spin = {0, 20};
    record.turn = {0, 6};
    ExpectSceneLikeReference(KindScene([&](docwriter::Behaviour& b) { docwriter::SetScroll(b, record); },
                                       {Single(Shape(5, 40, 0x00FFFF, 0x0000C0, 5)), Single(Block(30, 30, 0xFF8000))}),
                             "scroll32-frame-000040");
}

TEST(GoldenShow, StarsFlyOutOfTheCentreFacingOutwardsAndTwisting) {
    docwriter::StarFieldRecord record;
    // Thirty stars share one four-pointed picture, which looks the same after a quarter turn; only
    // turns in between can show in the reference.
    record.starCount = 30;
    record.faceOutwards = true;
    record.twist = 3;
    ExpectSceneLikeReference(KindScene([&](docwriter::Behaviour& b) { docwriter::SetStarField(b, record); },
                                       {Single(Shape(5, 40, 0xFFFFFF, 0x00C0FF, 4))}),
                             "starfield32-frame-000040");
}

TEST(GoldenShow, SpritesFlyInOntoTheOscilloscopeCurve) {
    // Frame 40 falls inside the intro, so the reference shows sprites on their way and not resting
    // on the curve. A much shorter intro would change what is being tested.
    docwriter::OscilloscopeRecord record;
    record.introTime = 30;  // halfway in at 1600 ms
    ExpectSceneLikeReference(KindScene([&](docwriter::Behaviour& b) { docwriter::SetOscilloscope(b, record); },
                                       {Single(Shape(1, 24, 0x00FF00, 0x004000)), Single(Shape(1, 24, 0x0080FF, 0x000040))}),
                             "oscilloscope32-frame-000040");
}

// Shapes thrown from the edges, bouncing off each other and falling.
TEST(GoldenShow, BouncingShapesFallAndMeet) {
    docwriter::BounceRecord r;
    r.spriteCount = 8;
    r.speed = 40;
    r.collide = true;
    r.gravity = 0.5f;
    std::vector<docwriter::Actor> actors = {Single(Shape(1, 50, 0x00FF00, 0x000000)),
                                            Single(Shape(5, 60, 0x80FFFF, 0x0000C0, 6)), Single(Block(60, 30, 0x0000FF))};
    testing_support::TempDir dir;
    // Sixty frames at every thirtieth gives frames 0 and 30, as frame 60 is never reached; the
    // compared one is at 1200 ms.
    Rendered r40 = RenderShow(dir, KindShow(docwriter::kBounceBehaviour, docwriter::EncodeBounce(r), actors, 0x402000),
                              {"--frames", "60", "--every", "30", "--screen", "640x480x32"});
    ASSERT_EQ(r40.exitCode, 0);
    ASSERT_EQ(r40.frames.size(), 2u);
    ExpectLikeReference(r40.frames[1], "bounce32-frame-000030");
}

// Turned pictures stamped one after another onto the background.
TEST(GoldenShow, BlankStampsTurnedPicturesOntoTheBackground) {
    docwriter::BlankRecord r;
    r.spriteCount = 3;
    r.interval = 80;
    r.angle = 400;
    docwriter::Actor star = Single(Shape(5, 60, 0x00C0FF, 0xFFFFFF, 5));
    // The second frame differs from the first only in its fill, so the colour of a stamp tells
    // which frame was used.
    star.frames.push_back(Shape(5, 60, 0x0060FF, 0xFFFFFF, 5));
    testing_support::TempDir dir;
    // Keeps frames 0 and 49. Stamps stay on the background, so the picture at 49 * 40 = 1960 ms
    // also depends on what earlier frames left there.
    Rendered rendered = RenderShow(dir, KindShow(docwriter::kBlankBehaviour, docwriter::EncodeBlank(r),
                                                 {star, Single(Shape(2, 50, 0xFF8000, 0xFFFFFF))}, 0x202020),
                                   {"--frames", "50", "--every", "49", "--screen", "640x480x32"});
    ASSERT_EQ(rendered.exitCode, 0);
    ASSERT_EQ(rendered.frames.size(), 2u);
    ExpectLikeReference(rendered.frames[1], "blank32-frame-000049");
}

// A banner sliding in from the left to the middle, then held there.
TEST(GoldenShow, ABannerSlidesInAndHolds) {
    docwriter::BannerRecord r;
    // Chosen to fall between the two compared frames: frame 15, at 600 ms, is still sliding, and
    // frame 30, at 1200 ms, is past the entry and held.
    r.entryDuration = 1000;
    r.entryDirection = 90;
    testing_support::TempDir dir;
    Rendered rendered = RenderShow(dir, KindShow(docwriter::kBannerBehaviour, docwriter::EncodeBanner(r),
                                                 {Single(Block(200, 60, 0x00A0FF))}, 0x402000),
                                   {"--frames", "31", "--every", "15", "--screen", "640x480x32"});
    // Frames 0, 15 and 30 are kept; 31 frames are needed to reach the last.
    ASSERT_EQ(rendered.exitCode, 0);
    ASSERT_EQ(rendered.frames.size(), 3u);
    ExpectLikeReference(rendered.frames[1], "banner32-frame-000015");
    ExpectLikeReference(rendered.frames[2], "banner32-frame-000030");
}

// Three leaders and twelve followers over 1.6 s of show time.
TEST(GoldenShow, ASwarmOfFollowersChasesItsLeaders) {
    docwriter::SwarmRecord r;
    r.leaderCount = 3;
    r.followerCount = 12;
    // All fifteen sprites use the single actor, so leaders and followers differ in the picture by
    // place and angle, not by shape.
    docwriter::SpriteSet set = KindSet(docwriter::kSwarmBehaviour, docwriter::EncodeSwarm(r),
                                       {Single(Shape(3, 16, 0x00FFFF, 0x800000))});
    testing_support::TempDir dir;
    Rendered rendered = RenderShow(dir, EncodeShow(ShowSettings(640, 480, 32, 0x402000), {set}),
                                   {"--frames", "41", "--every", "40", "--screen", "640x480x32"});
    ASSERT_EQ(rendered.exitCode, 0);
    ASSERT_EQ(rendered.frames.size(), 2u);
    ExpectLikeReference(rendered.frames[1], "swarm32-frame-000040");
}

// Three turtles in rainbow pens drawing squares and turning corners.
TEST(GoldenShow, TurtlesDrawSquaresInRainbowPens) {
    // Fills the five fields these commands use and leaves any others at their defaults; arguments
    // a command does not need are passed as 0.
    const auto op = [](int32_t opcode, int32_t x, int32_t y, int32_t angle, int32_t duration) {
        docwriter::LogoCommand c;
        c.opcode = opcode;
        c.x = x;
        c.y = y;
        c.angle = angle;
        c.duration = duration;
        return c;
    };
    docwriter::LogoRecord r;
    r.spriteCount = 3;
    // Only three of the six commands have a duration: 400, 200 and 300, or 900 in all when each is
    // run once.
    r.commands = {op(24, 3, 0, 0, 0), op(28, 1, 0, 0, 0), op(3, 120, 0, 0, 400), op(7, 0, 0, 90, 200),
                  op(29, 1, 4, 0, 0), op(8, 0, 0, 45, 300)};
    docwriter::SpriteSet set =
        KindSet(docwriter::kLogoBehaviour, docwriter::EncodeLogo(r), {Single(Block(12, 12, 0xFFFFFF))});
    testing_support::TempDir dir;
    // The longest run in these tests: frame 80 is at 3200 ms, well beyond a single pass through
    // the listed durations, so repeated drawing is in the picture.
    Rendered rendered = RenderShow(dir, EncodeShow(ShowSettings(640, 480, 32, 0x402000), {set}),
                                   {"--frames", "81", "--every", "80", "--screen", "640x480x32"});
    ASSERT_EQ(rendered.exitCode, 0);
    ASSERT_EQ(rendered.frames.size(), 2u);
    ExpectLikeReference(rendered.frames[1], "logo32-frame-000080");
}
