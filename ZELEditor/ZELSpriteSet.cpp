/*
 * Ties a behaviour to the actors it moves and passes the timeline's calls on to it. The set owns
 * both, and the behaviour gets a pointer back to its set. Start and Stop also keep the current
 * view; without a behaviour they do nothing more.
 */
#include "ZELSpriteSet.h"

#include <cstring>

#include "ZELActor.h"
#include "ZELBehaviour.h"
#include "ZELBehaviourFactory.h"
#include "ZELHandover.h"
#include "ZELRecordReader.h"

namespace {

// `chosen` stays on the factory where the loop breaks, or on the last one when no name matches.
// With no factory registered the result is null.
ZELBehaviour* CreateByName(const char* name) {
    ZELBehaviourFactory* chosen = nullptr;
    for (ZELBehaviourFactory* factory : ZELBehaviourFactory::GetFactories()) {
        chosen = factory;
        if (name == nullptr || *name == '\0' || std::strcmp(factory->GetId().GetName().GetText(), name) == 0) break;
    }
    return chosen ? chosen->Create() : nullptr;
}

}  // namespace

ZELSpriteSet::ZELSpriteSet(ZELScreenSaver* document, const char* behaviourName) : m_document(document) {
    SetBehaviour(CreateByName(behaviourName));
}

// Defined here because the header only declares ZELActor and ZELBehaviour, and unique_ptr needs
// the whole type to delete them.
ZELSpriteSet::~ZELSpriteSet() = default;

void ZELSpriteSet::SetBehaviour(ZELBehaviour* behaviour) {
    m_behaviour.reset(behaviour);
    if (m_behaviour) m_behaviour->SetSpriteSet(this);
}

void ZELSpriteSet::Load(TQFolderFile& reader) {
    ZELNextFolder record(reader);
    ReadString(reader, m_name);
    m_behaviour.reset();
    m_behaviour.reset(ZELBehaviourFactory::CreateFromReader(reader));
    m_actors.clear();
    int32_t count = ReadFieldOr<int32_t>(reader, 0);
    // A negative count needs no check: the loop then runs zero times.
    if (count > kMaxActors) count = kMaxActors;
    for (int32_t i = 0; i < count; ++i) {
        auto actor = std::make_unique<ZELActor>();
        actor->Load(reader);
        m_actors.push_back(std::move(actor));
    }
    // Told only now, so that the behaviour meets its set with the actors already loaded.
    if (m_behaviour) m_behaviour->SetSpriteSet(this);
}

void ZELSpriteSet::Start(ZELScreenSaverView* view, int32_t startTime, int32_t endTime, int32_t now,
                         const ZELHandover* handover) {
    m_currentView = view;
    if (m_behaviour) m_behaviour->Start(view, startTime, endTime, now, handover);
}

ZELHandover* ZELSpriteSet::Stop(ZELScreenSaverView* view, int32_t stopTime, int32_t now, bool keepPositions) {
    m_currentView = nullptr;
    return m_behaviour ? m_behaviour->Stop(view, stopTime, now, keepPositions) : nullptr;
}

void ZELSpriteSet::Update(ZELScreenSaverView* view, int32_t now) {
    if (m_behaviour) m_behaviour->Update(view, now);
}

ZELActor* ZELSpriteSet::GetActor(int32_t index) const {
    if (index < 0 || index >= GetActorCount()) return nullptr;
    return m_actors[size_t(index)].get();
}

void ZELSpriteSet::AddActor(ZELActor* actor) { m_actors.emplace_back(actor); }
