// Actor records described in JSON and packed by the zel tool read back as
// the description says.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

#include "SceneFixtures.h"
#include "scene/ZELActorFrameImage.h"
#include "scene/ZELActorFrameText.h"

namespace scene_test {
namespace {

// Drives the zel tool from the outside: a test hands a JSON description to Pack, which runs the
// tool through the shell, and ReadPacked then loads an actor back from the file the tool wrote.
// The tool's standard error is redirected into the same folder, where Errors reads it to check
// that a refusal names the faulty JSON path. Errors speaks for the latest Pack alone, because the
// redirection truncates that file on every run.
class ActorDescriptionTest : public SceneTest {
protected:
    // Packs `json` into `name` and returns zel's exit code.
    int Pack(const std::string& json, const std::string& name) {
        const std::string description = dir.File("description.json");
        // The stream is a temporary, so the text is flushed and closed at the end of this
        // statement, before the tool opens the file.
        std::ofstream(description) << json;
        const std::string command = std::string(ZEL_TOOL_PATH) + " pack '" + description + "' '" + dir.File(name) +
                                    "' 2>'" + dir.File("stderr.txt") + "'";
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not an exit code. A shell that could not be started
        // or was ended by a signal gives -1, which matches neither the 0 nor the 1 the tests
        // expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Errors() const {
        std::ifstream in(dir.File("stderr.txt"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The actor record in `folder` of the packed file.
    bool ReadPacked(ZELActor& actor, const std::string& name, int32_t folder) {
        ZELCompileFile file(new TQWin32File(dir.File(name).c_str()));
        if (!file.Open(false, false)) return false;
        {
            // The inner block ends the folder object's life before the file is closed. A true
            // result says only that the file opened; the caller has to check what Load made of the
            // record.
            ZELKeyedFolder record(file, folder);
            actor.Load(file);
        }
        file.Close();
        return true;
    }
};

TEST_F(ActorDescriptionTest, PackedActorsReadBackAsDescribed) {
    // The flags are decimal bit masks: 65 is 0x41, 260 is 0x104 and 32 is 0x20.
    ASSERT_EQ(Pack(R"({
      "actorFolders": [
        { "folder": 20, "actor": {
            "hasLifetime": true, "fixedLifetime": 1, "lifetimeMs": 900,
            "frames": [
              { "shape": "block", "flags": 65, "sizeX": 30, "sizeY": 20, "fillColour": 255, "duration": 70 },
              { "type": "image", "image": { "folder": 40, "transparentColour": -2 }, "flags": 260, "angle": 90 },
              { "shape": "star", "points": 6, "starDepth": 50, "offset": [4, -4], "flags": 32 },
              { "type": "text", "rtf": "{\\rtf1 x}", "wrapWidth": 64 }
            ] } },
        { "folder": 22, "actor": { "libraryRef": { "folder": 20 }, "frames": [ { "shape": "circle" } ] } }
      ]
    })", "actors.scr"), 0) << Errors();
    ZELActor actor;
    ASSERT_TRUE(ReadPacked(actor, "actors.scr", 20));
    // Fatal on a mismatch, because the unchecked casts below index frames 0 to 3.
    ASSERT_EQ(actor.GetFrameCount(), 4);
    EXPECT_EQ(actor.GetLifetimeMs(), 900);
    EXPECT_TRUE(actor.HasFixedLifetime());
    auto* block = static_cast<ZELActorFrameShape*>(actor.GetFrame(0));
    EXPECT_EQ(block->shapeType, ZELActorFrameShape::kBlock);
    EXPECT_EQ(block->sizeX, 30);
    EXPECT_EQ(block->duration, 70);
    auto* image = static_cast<ZELActorFrameImage*>(actor.GetFrame(1));
    EXPECT_EQ(image->GetType(), ZELActorFrame::kImage);
    EXPECT_EQ(image->source.Folder, 40);
    EXPECT_EQ(image->source.TransparentColour, -2);
    EXPECT_EQ(image->angle, 90);
    auto* star = static_cast<ZELActorFrameShape*>(actor.GetFrame(2));
    EXPECT_EQ(star->points, 6);
    EXPECT_EQ(star->offsetY, -4);
    EXPECT_EQ(actor.GetFrame(3)->GetType(), ZELActorFrame::kText);

    ZELActor external;
    ASSERT_TRUE(ReadPacked(external, "actors.scr", 22));
    // One frame is the record's own circle; the four frames of the referenced folder 20 are not
    // taken over.
    EXPECT_EQ(external.GetFrameCount(), 1);
    EXPECT_EQ(external.GetLibraryRef().Folder, 20);
}

// Inline or from a file beside the description, the bytes are kept as
// they are: a byte above 127 stays one byte.
TEST_F(ActorDescriptionTest, TextFramesTakeTheirRtfInlineOrFromAFile) {
    {
        std::ofstream out(dir.File("title.rtf"), std::ios::binary);
        // A hex escape swallows every hex digit after it; here the backslash that follows ends it,
        // so E9 is written as one byte.
        out << "{\\rtf1\\ansi\\qc caf\xE9\\par}";
    }
    // The raw string passes both backslashes on and JSON turns them into one, so the tool sees the
    // same text as the ordinary C++ literals compared below.
    ASSERT_EQ(Pack(R"({"actorFolders": [{"folder": 20, "actor": {"frames": [
              { "type": "text", "rtf": "{\\rtf1\\ansi\\b inline}" },
              { "type": "text", "rtfFile": "title.rtf", "wrapWidth": 100 } ] } }]})",
                   "text.scr"),
              0)
        << Errors();
    ZELActor actor;
    ASSERT_TRUE(ReadPacked(actor, "text.scr", 20));
    ASSERT_EQ(actor.GetFrameCount(), 2);
    auto* inline_ = static_cast<ZELActorFrameText*>(actor.GetFrame(0));
    EXPECT_STREQ(inline_->rtfText.GetText(), "{\\rtf1\\ansi\\b inline}");
    EXPECT_TRUE(inline_->GetRichText().GetRuns().front().format->Resolved().bold);
    auto* fromFile = static_cast<ZELActorFrameText*>(actor.GetFrame(1));
    EXPECT_STREQ(fromFile->rtfText.GetText(), "{\\rtf1\\ansi\\qc caf\xE9\\par}");
    // The control words are gone from the run's text, and the closing \par has become the newline.
    EXPECT_EQ(fromFile->GetRichText().GetRuns().front().text, "caf\xE9\n");

    EXPECT_EQ(Pack(R"({"actorFolders": [{"folder": 20, "actor": {"frames": [
              { "type": "text", "rtfFile": "missing.rtf" } ] } }]})", "bad.scr"), 1);
    EXPECT_NE(Errors().find("frames[0].rtfFile"), std::string::npos) << Errors();
    // The file title.rtf exists by now, so a missing file cannot be what fails here: the frame
    // gives its text twice.
    EXPECT_EQ(Pack(R"({"actorFolders": [{"folder": 20, "actor": {"frames": [
              { "type": "text", "rtf": "x", "rtfFile": "title.rtf" } ] } }]})", "bad.scr"), 1);
}

TEST_F(ActorDescriptionTest, MistakesNameTheirPath) {
    // An unknown key is reported at the object that holds it, while a bad value, such as the shape
    // below, is reported at its own member.
    EXPECT_EQ(Pack(R"({"actorFolders": [{"folder": 20, "actor": {"frames": [{"colour": 1}]}}]})", "bad.scr"), 1);
    EXPECT_NE(Errors().find("actorFolders[0].actor.frames[0]"), std::string::npos) << Errors();
    EXPECT_EQ(Pack(R"({"actorFolders": [{"folder": 20, "actor": {"frames": [{"shape": "hexagon"}]}}]})", "bad.scr"), 1);
    EXPECT_NE(Errors().find("frames[0].shape"), std::string::npos) << Errors();
    EXPECT_EQ(Pack(R"({"actorFolders": [{"folder": 3, "actor": {}}]})", "bad.scr"), 1);
    EXPECT_NE(Errors().find("actorFolders[0].folder"), std::string::npos) << Errors();
}

}  // namespace
}  // namespace scene_test
