// Runs the built zel binary the way the build and the other tests do.
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "TestBytes.h"
#include "docwriter/BehaviourKinds.h"
#include "docwriter/Document.h"
#include "docwriter/SpriteSets.h"
#include "docwriter/Layers.h"
#include "docwriter/Embed.h"
#include "docwriter/FileIo.h"
#include "docwriter/LayeredFromFile.h"
#include "docwriter/LogoRecord.h"
#include "docwriter/OscilloscopeRecord.h"
#include "docwriter/Resources.h"
#include "docwriter/ScrollRecord.h"
#include "docwriter/StarFieldRecord.h"
#include "docwriter/SwarmRecord.h"

namespace {

using docwriter::ReadFile;
using testbytes::Hex;
using Names = std::vector<std::string>;

// What one run of the tool left behind. exitCode is -1 when the command did not end by a normal
// exit. Run fills the fields by position, so their order matters.
struct Result {
    int exitCode;
    std::string err;
    std::string out;
};

// Makes one shell word of any text. Nothing is special inside single quotes but the quote itself,
// which is written by closing the string, adding an escaped quote and opening it again: it's
// becomes 'it'\''s'.
std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

class ZelTool : public TempDirTest {
protected:
    // Runs the tool through the shell and waits for it. Both streams go to files in the test's
    // folder, which Take reads and removes, so a later Entries call lists just what the test and
    // the tool wrote. Each argument is quoted, so spaces and quotes in paths reach the tool
    // unchanged.
    Result Run(const std::vector<std::string>& args, const std::string& tool = ZEL_TOOL_PATH) {
        std::string command = Quote(tool);
        for (const std::string& arg : args) command += " " + Quote(arg);
        command += " 2>" + Quote(Path("stderr.txt")) + " >" + Quote(Path("stdout.txt"));
        int status = std::system(command.c_str());
        std::string err = Take(Path("stderr.txt"));
        std::string out = Take(Path("stdout.txt"));
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, err, out};
    }

    // The text of a file, which is then removed.
    static std::string Take(const std::filesystem::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        // Copying from an empty file sets the failure flag on the string stream, but str() still
        // returns the empty text, so a silent stream reads as "".
        text << in.rdbuf();
        in.close();
        std::filesystem::remove(path);
        return text.str();
    }

    std::string WriteText(const std::string& name, const std::string& text) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the tool is started on it. The path is returned as a string because the
        // error messages are compared with it.
        std::ofstream(Path(name)) << text;
        return Path(name).string();
    }
};

namespace {

// Builds a frame whose width and height are both size. Fields without a parameter, such as
// starDepth, keep the defaults of Frame, and callers set them on the result where they need
// another value.
docwriter::Frame DemoShape(std::int32_t shape, std::int32_t size, std::int32_t fill, std::int32_t lineWidth,
                           std::int32_t line, std::int32_t points = 5, std::int32_t duration = 100) {
    docwriter::Frame f;
    f.shapeType = shape;
    f.width = f.height = size;
    f.fillColour = fill;
    f.lineWidth = lineWidth;
    f.lineColour = line;
    f.points = points;
    f.duration = duration;
    return f;
}

docwriter::Actor DemoActor(std::vector<docwriter::Frame> frames) {
    docwriter::Actor actor;
    actor.frames = std::move(frames);
    return actor;
}

// Builds a set with one distribution. With inTurn it gets mode 1, one repeat and a cycle of 1000,
// otherwise the defaults stay. The scroll, star field and oscilloscope sets pass an empty class id
// and record here and have their behaviour filled in afterwards by SetScroll, SetStarField or
// SetOscilloscope.
docwriter::SpriteSet DemoSet(const char* name, const docwriter::Guid& kind, std::vector<std::uint8_t> record,
                             std::vector<docwriter::Actor> actors, bool inTurn) {
    docwriter::SpriteSet set;
    set.name = name;
    set.behaviour->classId = kind;
    docwriter::Distribution distribution;
    if (inTurn) {
        distribution.mode = 1;
        distribution.repeatCount = 1;
        distribution.cycleLength = 1000;
    }
    set.behaviour->distributions = {distribution};
    set.behaviour->kindRecord = std::move(record);
    set.actors = std::move(actors);
    return set;
}

// The demo's sets, as demo/demo.json describes them.
std::vector<docwriter::SpriteSet> DemoSets() {
    // Fields not assigned in these records keep the writer's defaults. PacksTheDemoDescription
    // compares whole files, so the tool has to arrive at the same values, defaults included, and a
    // changed default can show up as a failure there.
    docwriter::BounceRecord bounce;
    bounce.spriteCount = 9;
    bounce.speed = 35;
    bounce.collide = true;
    bounce.gravity = 0.4f;
    bounce.restartDelay = 1500;
    docwriter::BlankRecord blank;
    blank.spriteCount = 4;
    blank.interval = 120;
    blank.angle = 400;
    blank.restoreOnStop = true;
    docwriter::BannerRecord banner;
    banner.y = -40;
    banner.entryDuration = 1500;
    banner.entryDirection = 90;
    banner.exitDuration = 1200;
    banner.exitDirection = 90;
    docwriter::Frame badge;
    badge.type = docwriter::kFrameImage;
    // This must be the folder into which PacksTheDemoDescription puts the badge bitmap. The
    // transparent colour is likewise the one in that folder's ImageInfo.
    badge.source.folder = 10;
    badge.source.transparentColour = 0xFF00FF;
    badge.flags = 2;
    badge.sizeX = badge.sizeY = 250;
    return {
        DemoSet("Bouncing shapes", docwriter::kBounceBehaviour, docwriter::EncodeBounce(bounce),
                {DemoActor({DemoShape(1, 56, 3381759, 3, 16777215)}),
                 [] {
                     // starDepth is not a parameter of DemoShape, so the frame is finished inside
                     // a lambda that is called on the spot, which lets it stand as one element of
                     // the initialiser list.
                     docwriter::Frame star = DemoShape(5, 70, 65535, 3, 26316);
                     star.starDepth = 60;
                     return DemoActor({star});
                 }(),
                 DemoActor({DemoShape(4, 60, 16744512, 3, 16777215, 6)})},
                true),
        DemoSet("Stamped stars", docwriter::kBlankBehaviour, docwriter::EncodeBlank(blank),
                {[] {
                     std::vector<docwriter::Frame> frames;
                     // One frame for each fill colour, in this order, since the order of frames is
                     // part of the bytes compared.
                     for (std::int32_t fill : {16776960, 8421631, 65280}) {
                         frames.push_back(DemoShape(5, 64, fill, 2, 16777215, 6, 150));
                         frames.back().starDepth = 80;
                     }
                     return DemoActor(frames);
                 }(),
                 DemoActor({DemoShape(1, 40, 33023, 2, 0, 5, 200), DemoShape(1, 48, 65535, 2, 0, 5, 200)}),
                 DemoActor({DemoShape(4, 50, 16744703, 2, 16777215, 3, 400)})},
                true),
        DemoSet("Badge banner", docwriter::kBannerBehaviour, docwriter::EncodeBanner(banner), {DemoActor({badge})},
                false),
        [] {
            docwriter::ScrollRecord scroll;
            scroll.spriteCount = 10;
            scroll.speed = {40, 20};
            scroll.direction = {160, 40};
            scroll.spin = {0, 30};
            docwriter::Frame star = DemoShape(5, 50, 65535, 2, 26316);
            star.starDepth = 60;
            docwriter::SpriteSet set = DemoSet("Drifting stars", {}, {},
                                               {DemoActor({star}), DemoActor({DemoShape(1, 36, 16776960, 2, 8388608)})},
                                               true);
            // Has to follow DemoSet, which creates the set with an empty class id and record; this
            // call is what brings the scroll settings into its behaviour.
            docwriter::SetScroll(*set.behaviour, scroll);
            return set;
        }(),
        [] {
            docwriter::StarFieldRecord field;
            field.starCount = 40;
            field.spread = 60;
            field.twist = 2;
            field.faceOutwards = true;
            docwriter::Frame star = DemoShape(5, 40, 16777215, 2, 16744448, 4);
            star.starDepth = 70;
            docwriter::SpriteSet set = DemoSet("Star field", {}, {}, {DemoActor({star})}, false);
            docwriter::SetStarField(*set.behaviour, field);
            return set;
        }(),
        [] {
            docwriter::SwarmRecord swarm;
            swarm.leaderCount = 3;
            swarm.followerCount = 18;
            docwriter::Frame star = DemoShape(5, 36, 255, 2, 16777215);
            star.starDepth = 60;
            return DemoSet("Swarm", docwriter::kSwarmBehaviour, docwriter::EncodeSwarm(swarm),
                           {DemoActor({star}), DemoActor({DemoShape(1, 20, 16776960, 2, 8388608)})}, true);
        }(),
        [] {
            // Fills five fields in the order opcode, x, y, angle, duration and leaves the rest of
            // the command at its defaults. For example, command(7, 0, 0, 144, 250) is opcode 7
            // with angle 144 and duration 250, while in command(3, 180, 0, 0, 500) the 180 is x.
            const auto command = [](std::int32_t opcode, std::int32_t x, std::int32_t y, std::int32_t angle,
                                    std::int32_t duration) {
                docwriter::LogoCommand c;
                c.opcode = opcode;
                c.x = x;
                c.y = y;
                c.angle = angle;
                c.duration = duration;
                return c;
            };
            docwriter::LogoRecord turtles;
            turtles.spriteCount = 3;
            turtles.commands = {command(14, 0, 0, 0, 600), command(24, 3, 0, 0, 0),   command(28, 1, 0, 0, 0),
                                command(3, 180, 0, 0, 500), command(7, 0, 0, 144, 250), command(29, 1, 5, 0, 0),
                                command(23, 0, 0, 0, 0),    command(8, 0, 0, 40, 300),  command(39, 0, 0, 0, 200)};
            return DemoSet("Turtles", docwriter::kLogoBehaviour, docwriter::EncodeLogo(turtles),
                           {DemoActor({DemoShape(1, 18, 16777215, 2, 0)})}, false);
        }(),
        [] {
            docwriter::OscilloscopeRecord trace;
            trace.spriteCount = 29;
            trace.introTime = 15;
            trace.outroTime = 10;
            docwriter::SpriteSet set = DemoSet(
                "Trace", {}, {}, {DemoActor({DemoShape(1, 28, 65280, 2, 16384)}), DemoActor({DemoShape(1, 28, 33023, 2, 64)})},
                true);
            docwriter::SetOscilloscope(*set.behaviour, trace);
            return set;
        }()};
}

}  // namespace

// Builds the same document through the library and compares whole files, so a difference in any
// field, default or folder fails the test. Folders are added in the order base document, sprite
// sets, image. A change to the demo description needs the matching change here or in DemoSets.
TEST_F(ZelTool, PacksTheDemoDescription) {
    ASSERT_EQ(Run({"pack", ZEL_SOURCE_DIR "/demo/demo.json", Path("demo.scr")}).exitCode, 0);
    docwriter::Document expected;
    expected.settings->Name = "Demo";
    docwriter::Background pattern;
    pattern.fillKind = 3;
    pattern.patternColours = {0x400000, 0x800040, 0x0080FF};
    pattern.patternKind = 5;
    expected.background = docwriter::BackgroundLayer(pattern);
    docwriter::Foreground badge;
    badge.enabled = true;
    badge.image.folder = 10;
    badge.placementMode = 1;
    badge.anchor = 159;
    expected.foreground = docwriter::ForegroundLayer(badge);
    expected.timeline->mode = 0;
    expected.timeline->interval = 8000;
    expected.timeline->repeatAfterTime = false;
    expected.spriteSetCount = std::nullopt;  // the sets below write folder 5
    docwriter::Container container = docwriter::BuildDocument(expected);
    docwriter::AddSpriteSetsFolder(container, DemoSets());
    std::vector<std::uint8_t> bitmap = ReadFile(ZEL_SOURCE_DIR "/demo/badge.bmp");
    // A bitmap file starts with a 14-byte file header, which is dropped so that the stored image
    // begins at its info header. The 2 in ImageInfo asks for both of its fields, the transparent
    // colour and 100, to be written.
    docwriter::StoredResource image{docwriter::kFormatDib, {bitmap.begin() + 14, bitmap.end()}, {},
                                    docwriter::ImageInfo{0x00FF00FF, 100, 2}, {}};
    docwriter::AddResourceFolder(container, 10, image);
    EXPECT_EQ(ReadFile(Path("demo.scr")), container.Encode());
}

// Exercises the plain forms of a description: a count in place of a list of sprite sets, a layer
// given as raw record bytes, and folders spelled out item by item. The expected file is built with
// the matching library calls.
TEST_F(ZelTool, PacksEveryKeyOfTheDescription) {
    std::string description = WriteText("full.json", R"({
      "identifier": 2, "version": "0x2040002",
      "settings": {"useDesktopMode": true, "width": 1024, "height": 768, "bitsPerPixel": 32,
                   "reserved": 0, "sampleRate": 44100, "stereo": true, "name": "Full",
                   "flipOption": 1, "storedPath": "C:\\full.scr", "desktopFlag": 1,
                   "caption": "cap", "fields": 10},
      "timeline": {"mode": 2, "repeatTimeMs": 9000, "repeatAfterTime": false, "interval": 7,
                   "eventLists": [[{"kind": 0, "time": 0}, {"kind": 1, "time": 2500}], []]},
      "spriteSets": 2,
      "background": {"record": "01000000 ff00ff00"},
      "foreground": null,
      "folders": [{"number": 9, "key": "0900", "size": 99, "items": [
          {"data": "0a0b", "header": 2147483650},
          {"value": "0c"},
          {"raw": "0d"},
          {"subfolder": {"items": [{"subfolder": {"key": "02000000", "items": [{"data": ""}]}}]}}]}]
    })");
    ASSERT_EQ(Run({"pack", description, Path("full.scr")}).exitCode, 0);

    docwriter::Document document;
    document.identifier = docwriter::kIdentifier2;
    document.version = 0x2040002;
    document.settings = docwriter::Settings{true, 1024, 768, 32, 0, 44100, true, "Full", 1,
                                            "C:\\full.scr", 1, "cap", 10};
    // The second event list is empty and must still be written as a list of its own, so it appears
    // here as an empty element after the list with two events.
    document.timeline = docwriter::Timeline{2, 9000, false, 7, {{{0, 0}, {1, 2500}}, {}}};
    document.spriteSetCount = 2;
    document.background = docwriter::LayerFolder{Hex("01000000 ff00ff00"), {}, false};
    // A null layer in the description must give a document without that layer, which is what
    // reset() leaves.
    document.foreground.reset();
    docwriter::Container expected = docwriter::BuildDocument(document);
    // Key and size are taken from the description instead of being worked out from the items. The
    // key 0900 is two bytes long and 99 does not match the contents, so the test shows that both
    // values pass through as given.
    docwriter::Folder& raw = expected.AddFolder(9).OverrideKey(Hex("0900")).OverrideSize(99);
    // 2147483650 is 0x80000002, the data mark in the top bit plus the length 2. An item header is
    // an unsigned 32-bit value, so the description must accept numbers above the signed range
    // here.
    raw.Data(Hex("0a0b")).OverrideHeader(0x80000002);
    raw.Value(Hex("0c"));
    raw.Raw(Hex("0d"));
    // The outer sub-folder has no key, the inner one has key 2, written 02000000 in the
    // description because the bytes are little-endian. The innermost data item is empty and must
    // still be written.
    raw.SubFolder().SubFolder(docwriter::Key(2)).Data({});
    EXPECT_EQ(ReadFile(Path("full.scr")), expected.Encode());
}

// A description the tool must refuse, and the text expected after its file name in the error. The
// message is searched for, not compared whole, so it may stop early, as the one for a broken JSON
// text does.
struct BadDescription {
    const char* json;
    const char* message;
};

TEST_F(ZelTool, BadDescriptionsNameTheJsonPathAndLeaveOutUntouched) {
    // The range cases sit just outside their limits: 2147483648 is one above the largest signed
    // 32-bit value, 256 one above a byte and 4294967296 one above the unsigned 32-bit range.
    // Messages give the path down to the faulty key, with list positions counted from 0.
    const BadDescription cases[] = {
        {"[1]", "top level: expected an object"},
        {R"({"colour": 1})", "colour: unknown key"},
        {R"({"settings": {"widht": 1}})", "settings.widht: unknown key"},
        {R"({"settings": {"width": "800"}})", "settings.width: expected an integer"},
        {R"({"settings": {"width": 1.5}})", "settings.width: expected an integer"},
        {R"({"settings": {"bitsPerPixel": 2147483648}})",
         "settings.bitsPerPixel: 2147483648 is out of range (-2147483648 to 2147483647)"},
        {R"({"settings": {"flipOption": 256}})",
         "settings.flipOption: 256 is out of range (0 to 255)"},
        {R"({"settings": {"stereo": 1}})", "settings.stereo: expected true or false"},
        {R"({"settings": {"name": 5}})", "settings.name: expected a string"},
        {R"({"settings": {"fields": 12}})", "settings.fields: 12 is out of range (0 to 11)"},
        {R"({"identifier": 3})", "identifier: 3 is out of range (1 to 2)"},
        {R"({"version": "2040006"})", "version: expected an integer or a \"0x\" string"},
        {R"({"version": "0x123456789"})", "version: expected an integer or a \"0x\" string"},
        {R"({"version": -1})", "version: -1 is out of range (0 to 4294967295)"},
        {R"({"timeline": {"mode": 2, "eventLists": [{"kind": 0}]}})",
         "timeline.eventLists[0]: expected an array"},
        {R"({"timeline": {"mode": 2, "eventLists": [[{"kind": 0}]]}})",
         "timeline.eventLists[0][0].time: missing"},
        {R"({"spriteSets": [{"behaviour": {"classId": "wobble"}}]})", "spriteSets[0].behaviour.classId: expected a behaviour name"},
        {R"({"spriteSets": 4294967296})",
         "spriteSets: 4294967296 is out of range (0 to 4294967295)"},
        {R"({"background": {"record": "0g"}})", "background.record: expected pairs of hex digits"},
        {R"({"folders": [{"number": 3}]})",
         "folders[0].number: folder 3 is already in the document"},
        {R"({"folders": [{"items": []}]})", "folders[0].number: missing"},
        {R"({"resources": [{"folder": 9, "format": "gif", "file": "a.gif"}]})",
         "resources[0].format: expected \"dib\", \"metafile\", \"wave\", \"midi\" or \"layered\""},
        {R"({"resources": [{"folder": 9, "format": "dib"}]})", "resources[0].file: missing"},
        {R"({"resources": [{"folder": 3, "format": "wave", "file": "bad.json"}]})",
         "resources[0].folder: folder 3 is written twice"},
        {R"({"resources": [{"folder": 9, "format": "dib", "file": "bad.json"}]})",
         "resources[0].file: not a bitmap file"},
        {R"({"foreground": {"enabled": true}})", "foreground.image: missing"},
        {R"({"background": {"fill": 2, "image": {}}})", "background.image.folder: missing"},
        {R"({"folders": [{"number": 9, "items": [{"data": "01", "value": "02"}]}]})",
         "folders[0].items[0]: expected exactly one of"},
        {R"({"folders": [{"number": 9, "items": [
              {"subfolder": {"items": [{"raw": "01", "header": 5}]}}]}]})",
         "folders[0].items[0].subfolder.items[0].header: raw bytes have no header"},
        {R"({"settings": {"width": 1)", "invalid JSON: parse error at line"},
    };
    for (const BadDescription& c : cases) {
        // The file name matters: two resource cases name bad.json as their own file. It exists
        // beside the description, so the tool reports the folder number written twice or the wrong
        // file type, and not a file that cannot be read.
        std::string description = WriteText("bad.json", c.json);
        // Written afresh for each case, so that output changed by one case cannot affect the next.
        WriteText("out.scr", "old");
        Result result = Run({"pack", description, Path("out.scr")});
        EXPECT_EQ(result.exitCode, 1) << c.json;
        EXPECT_NE(result.err.find("zel: " + description + ": " + c.message), std::string::npos)
            << c.json << "\n" << result.err;
        // 6f6c64 is the text "old": a refused description must leave an earlier output as it was.
        EXPECT_EQ(ReadFile(Path("out.scr")), Hex("6f6c64")) << c.json;
        // Run has already removed its captured streams, so a further name in this list would be a
        // file the tool left behind, such as a temporary one.
        EXPECT_EQ(Entries(), (Names{"bad.json", "out.scr"})) << c.json;
    }
}

// Resource files are found beside the description; a bitmap loses its file
// header, a metafile named .emf is marked enhanced.
TEST_F(ZelTool, PacksResourcesAndTheLayersThatShowThem) {
    std::filesystem::create_directory(Path("art"));
    // A 1 by 1 bitmap of 24 bits: an info header of 0x28, or 40, bytes, then one row of three
    // colour bytes padded to four.
    const std::vector<std::uint8_t> dib = Hex("28000000 01000000 01000000 0100 1800 00000000 04000000"
                                              "00000000 00000000 00000000 00000000 0000ff00");
    // The 14-byte file header: the letters BM, a size field left at zero, two reserved fields and
    // the offset of the pixels, 0x36. That is 54, the 14 bytes of this header plus the 40 of the
    // info header.
    std::vector<std::uint8_t> bmp = Hex("424d 00000000 0000 0000 36000000");
    bmp.insert(bmp.end(), dib.begin(), dib.end());
    docwriter::WriteFile(Path("art/dot.bmp"), bmp);
    docwriter::WriteFile(Path("art/logo.emf"), Hex("01000000 02000000"));
    std::string description = WriteText("layers.json", R"({
      "background": {"fill": 2, "image": {"folder": 11}, "imageMode": 2, "imageBackColour": 255},
      "foreground": {"image": {"folder": 10, "transparentColour": 0, "tolerance": 3}, "placementMode": 2},
      "resources": [{"folder": 10, "format": "dib", "file": "art/dot.bmp", "transparentColour": 0},
                    {"folder": 11, "format": "metafile", "file": "art/logo.emf"}]
    })");
    ASSERT_EQ(Run({"pack", description, Path("layers.scr")}).exitCode, 0);

    docwriter::Document document;
    docwriter::Background background;
    background.fillKind = 2;
    background.image.folder = 11;
    background.imageMode = 2;
    background.imageBackColour = 255;
    document.background = docwriter::BackgroundLayer(background);
    docwriter::Foreground foreground;
    // The description has no "enabled" key, so this also checks that describing a foreground image
    // is enough to have the layer enabled.
    foreground.enabled = true;
    // By position: the kind, an unused name, folder 10, -1 for the number the description does not
    // give, then the transparent colour 0 and the tolerance 3.
    foreground.image = docwriter::ResourceRef{docwriter::kResourceDocumentFolder, "", 10, -1, 0, 3};
    foreground.placementMode = 2;
    document.foreground = docwriter::ForegroundLayer(foreground);
    docwriter::Container expected = docwriter::BuildDocument(document);
    // The stored bytes are dib, without the 14 bytes in front. The description gives the
    // transparent colour 0 but not the 100, which the tool has to supply.
    docwriter::AddResourceFolder(expected, 10,
                                 docwriter::StoredResource{docwriter::kFormatDib, dib, {}, docwriter::ImageInfo{0, 100, 2}, {}});
    docwriter::AddResourceFolder(expected, 11,
                                 docwriter::StoredResource{docwriter::kFormatMetaFile, Hex("01000000 02000000"), {}, {},
                                                           docwriter::MetaFileInfo{true, 1}});
    EXPECT_EQ(ReadFile(Path("layers.scr")), expected.Encode());
}

// A packed DIB file has no file header to drop: it is stored as it is.
TEST_F(ZelTool, PacksAPackedDibFileAsItIs) {
    // This header is the short 12-byte kind, with 16-bit width, height, planes and bit count,
    // followed by one padded row. There is no BM at the start by which a file header could be
    // recognised.
    const std::vector<std::uint8_t> dib = Hex("0c000000 0100 0100 0100 1800 0000ff00");
    docwriter::WriteFile(Path("dot.dib"), dib);
    std::string description = WriteText("dib.json", R"({"resources": [{"folder": 10, "format": "dib", "file": "dot.dib"}]})");
    ASSERT_EQ(Run({"pack", description, Path("dib.scr")}).exitCode, 0);
    docwriter::Container expected = docwriter::BuildDocument(docwriter::Document());
    // No transparent colour is given in the description, and the tool must then write -1 for it,
    // not 0, which is a colour a description can ask for.
    docwriter::AddResourceFolder(expected, 10,
                                 docwriter::StoredResource{docwriter::kFormatDib, dib, {}, docwriter::ImageInfo{-1, 100, 2}, {}});
    EXPECT_EQ(ReadFile(Path("dib.scr")), expected.Encode());
}

// A JPEG file is stored as a layered image of one JPEG chunk; one that the
// player could not show (four components) is refused, naming the file.
TEST_F(ZelTool, PacksAJpegFileAsALayeredImage) {
    const std::string jpegs = ZEL_SOURCE_DIR "/../shared/realdata/jpeg/";
    // The sample images lie outside the demo folder and may be absent. The test is then skipped,
    // not failed, so a skip means that JPEG packing was not checked in that run.
    if (!std::filesystem::is_directory(jpegs)) GTEST_SKIP() << "no real samples at " << jpegs;
    // The raw string is closed and opened again to insert the folder. The path goes into the JSON
    // text unescaped, so it must not hold quotes or backslashes.
    const std::string description = WriteText("jpeg.json", R"({"resources": [{"folder": 10, "format": "layered", "file": ")" +
                                                              jpegs + R"(qbs-examples__cheese.jpg", "transparentColour": 255}]})");
    ASSERT_EQ(Run({"pack", description, Path("jpeg.scr")}).exitCode, 0);
    docwriter::Container expected = docwriter::BuildDocument(docwriter::Document());
    docwriter::LayeredResource layered;
    // The expected image comes from the library's own JPEG conversion, so this compares what the
    // tool does with the file, not the conversion itself.
    layered.image = docwriter::EncodeLayeredImage(
        docwriter::LayeredImageOfJpeg(docwriter::ReadFile(jpegs + "qbs-examples__cheese.jpg")));
    layered.imageInfo = docwriter::ImageInfo{255, 100, 2};
    docwriter::AddResourceFolder(expected, 10, layered);
    EXPECT_EQ(ReadFile(Path("jpeg.scr")), expected.Encode());

    const std::string cmyk = WriteText("cmyk.json", R"({"resources": [{"folder": 10, "format": "layered", "file": ")" +
                                                        jpegs + R"(golang-1.19-src__video-001.cmyk.jpeg"}]})");
    const Result refused = Run({"pack", cmyk, Path("cmyk.scr")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("resources[0].file: JPEG images of 4 components cannot be shown"), std::string::npos)
        << refused.err;
}

// The file name in the description is relative, and the error must show it resolved against the
// folder of the description, which is not the folder the tool is started from.
TEST_F(ZelTool, AMissingResourceFileFails) {
    std::string description = WriteText("d.json", R"({"resources": [{"folder": 9, "format": "wave", "file": "no.wav"}]})");
    Result result = Run({"pack", description, Path("out.scr")});
    EXPECT_EQ(result.exitCode, 1);
    // The JSON path of the name, then the path it was looked for at.
    EXPECT_EQ(result.err, "zel: " + description + ": resources[0].file: cannot read " + Path("no.wav").string() +
                              ": " + std::strerror(ENOENT) + "\n");
    EXPECT_FALSE(std::filesystem::exists(Path("out.scr")));
}

// The temporary file beside the output is the tool's business: a failure
// names the output the user gave.
TEST_F(ZelTool, AWriteErrorNamesTheOutputFile) {
    std::string out = Path("missing/out.scr").string();
    Result result = Run({"pack", ZEL_SOURCE_DIR "/demo/demo.json", out});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "zel: cannot write " + out + ": " + std::strerror(ENOENT) + "\n");
    // The comparison above already fixes the text; this check makes the cause plain when a
    // temporary name has slipped into the message.
    EXPECT_EQ(result.err.find(".tmp."), std::string::npos);
}

TEST_F(ZelTool, HelpAndVersionGoToStandardOutput) {
    for (const char* help : {"--help", "-h", "help"}) {
        SCOPED_TRACE(help);
        Result result = Run({help});
        EXPECT_EQ(result.exitCode, 0);
        // rfind with position 0 can match at the start alone, so this asks whether the output
        // begins with the usage line. The later find calls accept their text at any position, with
        // a leading line break where it must open a line.
        EXPECT_EQ(result.out.rfind("usage: zel pack DESCRIPTION.json OUT\n", 0), 0u) << result.out;
        EXPECT_NE(result.out.find("zel embed DOC OUT"), std::string::npos);
        EXPECT_NE(result.out.find("\n       zel render DOC --out DIR"), std::string::npos) << result.out;
        EXPECT_NE(result.out.find("\n       zel play DOC [--window WxH | --fullscreen]"), std::string::npos)
            << result.out;
        EXPECT_NE(result.out.find("\nrender plays DOC"), std::string::npos) << result.out;
        EXPECT_NE(result.out.find("\nplay   plays DOC"), std::string::npos) << result.out;
        EXPECT_EQ(result.err, "");
    }
    Result version = Run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("zel ", 0), 0u) << version.out;
    // "zel " and the final line break make five characters, so more than five means that some
    // version text stands between them.
    EXPECT_GT(version.out.size(), 5u);
    EXPECT_EQ(version.out.back(), '\n');
    EXPECT_EQ(version.err, "");
}

// Wrong usage ends with exit code 2, while a well-formed command that fails, such as packing a bad
// description, ends with 1. Scripts can tell the two apart, so new errors should keep to this
// split.
TEST_F(ZelTool, AnUnknownCommandIsNamedBeforeTheUsage) {
    Result result = Run({"frobnicate", "a", "b"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err.rfind("zel: unknown command frobnicate\nusage: zel pack", 0), 0u) << result.err;
    EXPECT_EQ(result.out, "");
}

// The player's reason, once, in the render tool's own name.
TEST_F(ZelTool, RenderSaysInItsOwnNameWhyAFileIsNoDocument) {
    const std::string notes = WriteText("notes.txt", "not a show\n");
    Result result = Run({"render", notes, "--out", Path("frames").string()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err.rfind("zel render: " + notes + ": holds no document behind a trailer", 0), 0u)
        << result.err;
    // One line break means one message: a reason reported by both the player and the render tool
    // would give two.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_EQ(result.err.find("zelplayer"), std::string::npos) << result.err;
}

TEST_F(ZelTool, UnreadableDescriptionFails) {
    Result result = Run({"pack", Path("missing.json"), Path("out.scr")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("cannot read " + Path("missing.json").string()), std::string::npos);
    // The captured streams are already gone, so an empty folder shows that neither out.scr nor a
    // temporary file was left.
    EXPECT_EQ(Entries(), Names{});
}

TEST_F(ZelTool, WrongArgumentsPrintUsage) {
    // Covers no command at all, too few and too many arguments, --player without a value and
    // --player given twice. None of the named files exist, and exit code 2 instead of 1 shows that
    // arguments are judged before files are read.
    const std::vector<std::vector<std::string>> cases = {
        {}, {"pack"}, {"pack", "a"}, {"pack", "a", "b", "c"}, {"frobnicate", "a", "b"},
        {"embed", "a"}, {"embed", "a", "b", "c"}, {"embed", "a", "b", "--player"},
        {"embed", "a", "b", "--player", "p", "--player", "q"},
    };
    for (const auto& args : cases) {
        Result result = Run(args);
        EXPECT_EQ(result.exitCode, 2) << args.size();
        EXPECT_NE(result.err.find("usage: zel pack"), std::string::npos);
    }
}

// Adds a compiled default document and a small player file to the test's folder. The document's
// bytes are kept in memory too, as the reference for Expected and as the source of damaged copies.
class ZelEmbed : public ZelTool {
protected:
    void SetUp() override {
        // The base class creates the folder that the files below are written into, so it has to
        // run first.
        ZelTool::SetUp();
        document_ = docwriter::BuildDocument(docwriter::Document{}).Encode();
        docwriter::WriteFile(Path("doc.scr"), document_);
        // Six bytes that begin with the ELF magic. They cannot run as a program, which is enough
        // here because the tests look at the joined bytes and do not start the result.
        docwriter::WriteFile(Path("player"), Hex("7f454c46 0102"));
    }

    // What the tool should write for a given player in front of document_. It comes from the
    // library's Embed, so the comparison covers how the tool uses it; the layout itself is not
    // worked out a second time here.
    std::vector<std::uint8_t> Expected(const std::vector<std::uint8_t>& player) const {
        return docwriter::Embed(player, document_);
    }

    std::vector<std::uint8_t> document_;
};

TEST_F(ZelEmbed, WritesPlayerDocumentAndTrailerAsAnExecutable) {
    // The shell and the tool inherit this mask. It would cut 0755 down to 0700, so finding 0755
    // below proves that the mode is set exactly. The mask is restored before the first ASSERT,
    // which could leave the test early and pass it on to later tests.
    mode_t previous = umask(077);
    Result result = Run({"embed", Path("doc.scr"), Path("saver"), "--player", Path("player")});
    umask(previous);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::vector<std::uint8_t> bytes = ReadFile(Path("saver"));
    EXPECT_EQ(bytes, Expected(Hex("7f454c46 0102")));
    // An independent look at the trailer: the 32-bit little-endian number that starts 20 bytes
    // before the end is the length of the document.
    EXPECT_EQ(testbytes::U32At(bytes, bytes.size() - 20), document_.size());
    struct stat st {};
    ASSERT_EQ(stat(Path("saver").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u);
}

TEST_F(ZelEmbed, DefaultPlayerIsTheOneBesideZel) {
    std::filesystem::create_directory(Path("bin"));
    // The tool is copied so that the test controls what lies beside it. The player is looked for
    // in the folder of the running program, here bin, and not in the test's folder, where another
    // file named player lies.
    std::filesystem::copy_file(ZEL_TOOL_PATH, Path("bin/zel"));
    std::filesystem::permissions(Path("bin/zel"), std::filesystem::perms::owner_all);
    // These bytes differ from those of the fixture's player, so the comparison below shows which
    // of the two was used.
    docwriter::WriteFile(Path("bin/zelplayer"), Hex("4d5a"));
    Result result = Run({"embed", Path("doc.scr"), Path("saver")}, Path("bin/zel").string());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(ReadFile(Path("saver")), Expected(Hex("4d5a")));

    // Without a player beside the tool there is no other place to fall back on: the command fails
    // and names the path it tried.
    std::filesystem::remove(Path("bin/zelplayer"));
    result = Run({"embed", Path("doc.scr"), Path("saver2")}, Path("bin/zel").string());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("cannot read " + Path("bin/zelplayer").string()), std::string::npos)
        << result.err;
}

TEST_F(ZelEmbed, RefusesFilesThatAreNotDocuments) {
    std::vector<std::uint8_t> wrongMagic = document_;
    // Damages one byte near the start and leaves the length as it was, so the refusal has to come
    // from the contents.
    wrongMagic[19] = '1';
    std::vector<std::uint8_t> wrongIdentifier = document_;
    // Flipping all eight bits is sure to change the first byte, whatever it held before.
    wrongIdentifier[0] ^= 0xFF;
    // The last entry is just four bytes long and ends well before byte 19, so the check must also
    // cope with a file too short to hold what it looks for.
    for (const auto& bytes : {wrongMagic, wrongIdentifier, Hex("d0d961cc")}) {
        docwriter::WriteFile(Path("not.scr"), bytes);
        Result result = Run({"embed", Path("not.scr"), Path("saver"), "--player", Path("player")});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find("not a compiled document"), std::string::npos) << result.err;
        // The refusal has to come before any output is made. Since no round creates the file, one
        // found here was written in the round that fails.
        EXPECT_FALSE(std::filesystem::exists(Path("saver")));
    }
}

}  // namespace
