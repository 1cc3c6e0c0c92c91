// Scaffolding for the actor, frame and frame-buffer tests: actor records
// written with the document writer and read back as the sprite sets read
// them, frames drawn onto DIB surfaces, and the resources they show.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "LayerFixtures.h"
#include "TQFILE/TQWin32File.h"
#include "TQFILE/ZELFile.h"
#include "ZELRecordReader.h"
#include "docwriter/Actors.h"
#include "docwriter/Container.h"
#include "scene/ZELActor.h"
#include "scene/ZELActorFrameShape.h"

// Rectangles compare and print field by field in the tests.
inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline std::ostream& operator<<(std::ostream& out, const RECT& r) {
    return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
inline bool operator==(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }
inline std::ostream& operator<<(std::ostream& out, const POINT& p) { return out << "(" << p.x << ", " << p.y << ")"; }

namespace scene_test {

using layer_test::kBlack;
using layer_test::kBlue;
using layer_test::kGreen;
using layer_test::kMagenta;
using layer_test::kRed;
using layer_test::kWhite;

// The folder the tests keep an actor record in.
inline constexpr uint32_t kActorFolder = 20;

inline docwriter::Frame ShapeFrame(int32_t shapeType, int32_t width, int32_t height, int32_t duration = 100) {
    docwriter::Frame frame;
    frame.type = docwriter::kFrameShape;
    frame.duration = duration;
    frame.shapeType = shapeType;
    frame.width = width;
    frame.height = height;
    return frame;
}

inline docwriter::Frame BlockFrame(int32_t width, int32_t height, int32_t colour, int32_t duration = 100) {
    docwriter::Frame frame = ShapeFrame(ZELActorFrameShape::kBlock, 1, 1, duration);
    frame.flags = 0x41;
    frame.sizeX = width;
    frame.sizeY = height;
    frame.fillColour = colour;
    return frame;
}

inline docwriter::Frame ImageFrame(int32_t folder, int32_t transparentColour = -1) {
    docwriter::Frame frame;
    frame.type = docwriter::kFrameImage;
    frame.source.kind = docwriter::kResourceDocumentFolder;
    frame.source.folder = folder;
    frame.source.transparentColour = transparentColour;
    return frame;
}

// A container of `version` whose folder kActorFolder holds the actor.
inline docwriter::Container ActorContainer(const docwriter::Actor& actor,
                                           uint32_t version = docwriter::kCurrentVersion) {
    docwriter::Container container;
    container.SetVersion(version);
    docwriter::AddActor(container.AddFolder(kActorFolder), actor, version);
    return container;
}

class SceneTest : public layer_test::LayerTest {
protected:
    // Reads the actor from folder kActorFolder of the written container, as
    // a sprite set reads each of its actors. Returns whether the reader let
    // no exception out.
    bool ReadActor(ZELActor& actor, const docwriter::Container& container, const std::string& name = "actor.scr") {
        const std::string path = editor_test::WriteDocument(dir, container, name);
        ZELCompileFile file(new TQWin32File(path.c_str()));
        EXPECT_TRUE(file.Open(false, false));
        bool clean = true;
        try {
            ZELKeyedFolder folder(file, int32_t(kActorFolder));
            actor.Load(file);
        } catch (const TQFileException&) {
            clean = false;
        }
        file.Close();
        return clean;
    }

    std::unique_ptr<ZELActor> Read(const docwriter::Actor& description,
                                   uint32_t version = docwriter::kCurrentVersion) {
        auto actor = std::make_unique<ZELActor>();
        EXPECT_TRUE(ReadActor(*actor, ActorContainer(description, version)));
        return actor;
    }
};

}  // namespace scene_test
