// Shows for the play tests: documents of sprite sets driven by the
// test-only behaviour, with block-shape actors, written with the document
// writer; and a loaded show on a headless display with the step clock.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EditorFixtures.h"
#include "ViewFixtures.h"
#include "ZELActor.h"
#include "ZELBehaviourFactory.h"
#include "ZELApp.h"
#include "ZELBehaviourFactory.h"
#include "ZELBehaviourSoundsDataItem.h"
#include "ZELResourceManager.h"
#include "ZELScreenSaver.h"
#include "ZELSpriteSet.h"
#include "ZELTestBehaviour.h"
#include "docwriter/Actors.h"
#include "docwriter/Document.h"
#include "docwriter/SpriteSets.h"
#include "foundation/TQUpdateTargetList.h"
#include "platform/Platform.h"
#include "TestKindRecord.h"

namespace play_test {

// A block shape of one colour and size, shown `duration` ms.
inline docwriter::Frame Block(int32_t width, int32_t height, int32_t colour, int32_t duration = 100) {
    docwriter::Frame frame;
    frame.type = docwriter::kFrameShape;
    frame.duration = duration;
    frame.flags = 0x41;  // a fixed size, drawn directly
    frame.sizeX = width;
    frame.sizeY = height;
    frame.shapeType = 0;
    frame.width = 1;
    frame.height = 1;
    frame.fillColour = colour;
    frame.lineWidth = 0;
    frame.lineColour = colour;
    return frame;
}

inline docwriter::Actor BlockActor(int32_t width, int32_t height, int32_t colour) {
    docwriter::Actor actor;
    actor.frames.push_back(Block(width, height, colour));
    return actor;
}

// A set of the test kind placing `placements` sprites of `actors`.
inline docwriter::SpriteSet TestSet(const std::string& name, std::vector<docwriter::Actor> actors,
                                    const docwriter::TestKind& kind, bool takeOver = false) {
    docwriter::SpriteSet set;
    set.name = name;
    set.behaviour->classId = docwriter::kTestBehaviour;
    set.behaviour->distributions.push_back(docwriter::Distribution{});
    set.behaviour->distributions.back().mode = 1;  // in order
    set.behaviour->distributions.back().repeatCount = 1;
    set.behaviour->distributions.back().cycleLength = 1000000;
    set.behaviour->kindRecord = docwriter::EncodeTestKind(kind);
    set.behaviour->takeOverPositions = takeOver;
    set.actors = std::move(actors);
    return set;
}

inline docwriter::TestKind Placed(std::vector<docwriter::TestPlacement> placements) {
    docwriter::TestKind kind;
    kind.placements = std::move(placements);
    return kind;
}

inline docwriter::Document ShowSettings(int width, int height, int bits, uint32_t background = 0) {
    docwriter::Document doc;
    doc.settings->Width = width;
    doc.settings->Height = height;
    doc.settings->BitsPerPixel = bits;
    docwriter::Background fill;
    fill.colour = background;
    doc.background = docwriter::BackgroundLayer(fill);
    doc.spriteSetCount = std::nullopt;
    return doc;
}

inline std::vector<uint8_t> EncodeShow(const docwriter::Document& doc, const std::vector<docwriter::SpriteSet>& sets) {
    docwriter::Container container = docwriter::BuildDocument(doc);
    docwriter::AddSpriteSetsFolder(container, sets);
    return container.Encode();
}

// The application the scene finds through ZELGetApp, with the test kind
// registered.
class PlayApp : public ZELApp {
public:
    PlayApp() {
        ZELRegisterBehaviourKinds();
        ZELRegisterTestBehaviour();
        TQRegisterApp(this);
    }
    ~PlayApp() override { TQRegisterApp(nullptr); }
    HINSTANCE GetInstance() override { return nullptr; }
    TQUpdateTargetList* GetUpdateTargets() override { return &targets; }
    TQSoundObserver* GetSoundObserver() override { return nullptr; }
    ZELScreenSaver* GetScreenSaver() override { return document.get(); }
    ZELResourceManager* GetResourceManager() override { return &manager; }
    bool Load(const std::string& path) {
        document = std::make_unique<ZELScreenSaver>("", "");
        if (document->Load(path.c_str(), 0, -1) != 0) return false;
        manager.SetDocumentFile(path.c_str(), 0, -1);
        return true;
    }

    TQUpdateTargetList targets;
    ZELResourceManager manager;
    std::unique_ptr<ZELScreenSaver> document;
};

// A view that hears the sounds the behaviours ask for: "play 312",
// "stop 198", in order, for every entry of a table (events without an
// entry reach no view entry point with anything to play).
class RecordingView : public editor_test::TestView {
public:
    void PlaySound(ZELBehaviourSoundsDataItem* entry) override {
        if (entry != nullptr) sounds.push_back("play " + std::to_string(entry->eventId));
        editor_test::TestView::PlaySound(entry);
    }
    void StopSound(ZELBehaviourSoundsDataItem* entry) override {
        if (entry != nullptr) sounds.push_back("stop " + std::to_string(entry->eventId));
        editor_test::TestView::StopSound(entry);
    }
    // From now on the scene reports this size, as if its window had been
    // resized; the display behind it keeps its own.
    void ReportSize(LONG width, LONG height) { m_reported = RECT{0, 0, width, height}; }
    RECT GetPictureRect() const override {
        return m_reported.right > 0 ? m_reported : editor_test::TestView::GetPictureRect();
    }
    std::vector<std::string> sounds;

private:
    RECT m_reported{0, 0, 0, 0};
};

// A show loaded and attached to a view on a headless display, with the
// step clock set by the test.
class Show {
public:
    Show(const docwriter::Document& doc, const std::vector<docwriter::SpriteSet>& sets,
         const std::string& screen = "640x480x32")
        : m_display(screen, "") {
        const std::string path = m_display.Dir().File("show.scr");
        testing_support::WriteBytes(path, EncodeShow(doc, sets));
        m_loaded = m_app.Load(path);
        if (m_loaded) m_attached = m_view.Attach(m_app.GetScreenSaver());
    }
    bool Ready() const { return m_loaded && m_attached; }
    editor_test::TestView& View() { return m_view; }
    void ReportSize(LONG width, LONG height) { m_view.ReportSize(width, height); }
    // What the behaviours asked to play and stop so far.
    std::vector<std::string>& Sounds() { return m_view.sounds; }
    ZELScreenSaver& Document() { return *m_app.document; }
    ZELTestBehaviour* Kind(int32_t set) {
        ZELSpriteSet* s = m_app.document->GetSpriteSet(set);
        return s ? dynamic_cast<ZELTestBehaviour*>(s->GetBehaviour()) : nullptr;
    }
    // Plays one frame with the clock at `ms`.
    void FrameAt(DWORD ms) {
        platform::test::SetTime(ms);
        m_view.FrameStep(false);
    }
    const editor_test::Display& Screen() const { return m_display; }

private:
    editor_test::Display m_display;
    PlayApp m_app;
    RecordingView m_view;
    bool m_loaded = false;
    bool m_attached = false;
};

}  // namespace play_test
