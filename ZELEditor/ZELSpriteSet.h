// One group of the scene: its actors and the one behaviour that moves them.
// The timeline starts and stops it; while it plays it knows its view.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/TQString.h"

class TQFolderFile;
class ZELActor;
class ZELBehaviour;
class ZELHandover;
class ZELScreenSaver;
class ZELScreenSaverView;

class ZELSpriteSet {
public:
    // A set holds no more actors than this; a larger stored count reads
    // this many.
    static constexpr int32_t kMaxActors = 10000;

    // The behaviour is made by the first registered factory whose name is
    // `behaviourName` (any factory for an empty name; the last one tried
    // when none matches).
    ZELSpriteSet(ZELScreenSaver* document, const char* behaviourName);
    virtual ~ZELSpriteSet();
    ZELSpriteSet(const ZELSpriteSet&) = delete;
    ZELSpriteSet& operator=(const ZELSpriteSet&) = delete;

    // Reads the set's record from the next sub-folder without a key: its
    // name, its behaviour and its actors.
    void Load(TQFolderFile& reader);

    // A set whose behaviour could not be made plays nothing.
    void Start(ZELScreenSaverView* view, int32_t startTime, int32_t endTime, int32_t now, const ZELHandover* handover);
    // The caller owns the handover returned.
    ZELHandover* Stop(ZELScreenSaverView* view, int32_t stopTime, int32_t now, bool keepPositions);
    void Update(ZELScreenSaverView* view, int32_t now);

    const TQString& GetName() const { return m_name; }
    void SetName(const char* name) { m_name.Assign(name); }
    ZELScreenSaver* GetDocument() const { return m_document; }
    // Null when the record named a kind that does not exist.
    ZELBehaviour* GetBehaviour() const { return m_behaviour.get(); }
    // Takes the behaviour and tells it its set.
    void SetBehaviour(ZELBehaviour* behaviour);
    int32_t GetActorCount() const { return int32_t(m_actors.size()); }
    // Null beyond the end.
    ZELActor* GetActor(int32_t index) const;
    // Takes the actor.
    void AddActor(ZELActor* actor);
    // The view while the set plays, else null.
    ZELScreenSaverView* GetCurrentView() const { return m_currentView; }

private:
    TQString m_name;
    std::vector<std::unique_ptr<ZELActor>> m_actors;
    std::unique_ptr<ZELBehaviour> m_behaviour;
    ZELScreenSaver* m_document;       // not owned
    ZELScreenSaverView* m_currentView = nullptr;  // not owned
};
