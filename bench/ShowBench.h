// What the show benchmarks share: a headless display of a given size, the
// application the scene finds, a view on a window of its own, and shows of
// the test-only behaviour kind written with the document writer.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "GfxLib/TQGfxSession.h"
#include "TestKindRecord.h"
#include "ZELApp.h"
#include "ZELHiddenWindowView.h"
#include "ZELResourceManager.h"
#include "ZELScreenSaver.h"
#include "ZELScreenSaverView.h"
#include "ZELTestBehaviour.h"
#include "docwriter/Actors.h"
#include "docwriter/Document.h"
#include "docwriter/FileIo.h"
#include "docwriter/SpriteSets.h"
#include "foundation/TQUpdateTargetList.h"
#include "platform/Platform.h"

namespace show_bench {

// The variables are set before ReloadSettings, so that it meets the new values, and they replace
// whatever the shell had set. ZEL_DUMP is cleared because a folder left in it would have presented
// frames written out during timed steps. Call this before loading a show of the test kind, since
// it also registers that kind.
inline void UseHeadlessScreen(const std::string& screen) {
    setenv("ZEL_VIDEO", "headless", 1);
    setenv("ZEL_SCREEN", screen.c_str(), 1);
    setenv("ZEL_CLOCK", "step:40", 1);
    setenv("ZEL_AUDIO", "none", 1);
    unsetenv("ZEL_DUMP");
    unsetenv("ZEL_MODES");
    platform::ReloadSettings();
    ZELRegisterTestBehaviour();
}

// Construction registers this object as the application and destruction clears the registration,
// whoever holds it by then, so the lifetimes of two of these must not overlap.
class BenchApp : public ZELApp {
public:
    BenchApp() { TQRegisterApp(this); }
    ~BenchApp() override { TQRegisterApp(nullptr); }
    HINSTANCE GetInstance() override { return nullptr; }
    TQUpdateTargetList* GetUpdateTargets() override { return &targets; }
    TQSoundObserver* GetSoundObserver() override { return nullptr; }
    ZELScreenSaver* GetScreenSaver() override { return document.get(); }
    ZELResourceManager* GetResourceManager() override { return &manager; }
    bool Load(const std::string& path) {
        // The previous document is replaced before the file is tried, so after a false return
        // GetScreenSaver gives the document that failed to load, not null. The manager is pointed
        // at the file only once loading has succeeded.
        document = std::make_unique<ZELScreenSaver>("", "");
        if (document->Load(path.c_str(), 0, -1) != 0) return false;
        manager.SetDocumentFile(path.c_str(), 0, -1);
        return true;
    }
    // Members are destroyed in reverse order, so the document goes while the manager and the
    // targets still exist.
    TQUpdateTargetList targets;
    ZELResourceManager manager;
    std::unique_ptr<ZELScreenSaver> document;
};

class BenchView : public ZELHiddenWindowView {
public:
    BenchView() : ZELHiddenWindowView("BenchView", 800, 600) {}
};

// A circle of `side` pixels: keyed corners around its pixels.
inline docwriter::Frame Disc(int32_t side, int32_t colour, int32_t shape = 1) {
    docwriter::Frame frame;
    frame.type = docwriter::kFrameShape;
    frame.flags = 0x41;
    frame.sizeX = side;
    frame.sizeY = side;
    frame.shapeType = shape;
    frame.width = side;
    frame.height = side;
    frame.fillColour = colour;
    frame.lineWidth = 2;
    frame.lineColour = 0;
    return frame;
}

inline docwriter::SpriteSet PlacedSet(std::vector<docwriter::Actor> actors, const docwriter::TestKind& kind) {
    docwriter::SpriteSet set;
    set.behaviour->classId = docwriter::kTestBehaviour;
    set.behaviour->distributions.push_back(docwriter::Distribution{});
    set.behaviour->distributions.back().mode = 1;
    set.behaviour->distributions.back().repeatCount = 1;
    set.behaviour->distributions.back().cycleLength = 1000000;
    // The placements and speeds travel in the show as this encoded record, so the kind must be
    // complete before the call.
    set.behaviour->kindRecord = docwriter::EncodeTestKind(kind);
    set.actors = std::move(actors);
    return set;
}

// The process id keeps benchmarks that run side by side apart: "moving" in process 4321 becomes
// /tmp/zel-bench-4321-moving.scr. The same name used twice in one process gives the same path. The
// caller removes the file.
inline std::string WriteShow(const std::string& name, int width, int height, int bits,
                             const std::vector<docwriter::SpriteSet>& sets) {
    docwriter::Document doc;
    doc.settings->Width = width;
    doc.settings->Height = height;
    doc.settings->BitsPerPixel = bits;
    doc.spriteSetCount = std::nullopt;
    docwriter::Container container = docwriter::BuildDocument(doc);
    docwriter::AddSpriteSetsFolder(container, sets);
    const std::string path = std::string("/tmp/zel-bench-") + std::to_string(getpid()) + "-" + name + ".scr";
    docwriter::WriteFile(path, container.Encode());
    return path;
}

}  // namespace show_bench
