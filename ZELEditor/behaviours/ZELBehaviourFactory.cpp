/*
 * Keeps the process-wide list of behaviour factories and builds behaviours from stored records.
 * CreateFromReader reads a class identifier, looks up its factory in the list, lets it make a
 * default behaviour and then fills that from the rest of the record. Constructing a factory does
 * not list it: Register must be called before a record of its kind is read, while the destructor
 * takes it off the list.
 */
#include "ZELBehaviourFactory.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "ZELBehaviour.h"
#include "ZELRecordReader.h"

namespace {

// Never destroyed: factories that are static objects leave it as they go,
// in whatever order the program ends.
std::vector<ZELBehaviourFactory*>& Factories() {
    // Made on first use, so factories in other source files can register during static
    // initialisation, whatever the order.
    static auto* factories = new std::vector<ZELBehaviourFactory*>;
    return *factories;
}

// Each unknown identifier is reported once per process: a show loads its
// sets once, but tests and tools load many documents.
void ReportUnknown(const ZELBehaviourId& id) {
    static std::vector<ZELBehaviourId> reported;
    if (std::find(reported.begin(), reported.end(), id) != reported.end()) return;
    reported.push_back(id);
    std::fprintf(stderr, "zelplayer: no behaviour has the class identifier %s; its sprite set plays nothing\n",
                 id.ToText().c_str());
}

ZELBehaviourId ReadId(TQFolderFile& reader) {
    ZELNextFolder record(reader);
    uint8_t bytes[16];
    reader.Read(bytes, sizeof bytes);
    TQString unused;
    ReadString(reader, unused);
    return ZELBehaviourId::FromBytes(bytes);
}

}  // namespace

ZELBehaviourFactory::ZELBehaviourFactory(const ZELBehaviourId& id, int32_t nameNumber, CreateFunction create)
    : m_id(id), m_nameNumber(nameNumber), m_create(create) {
    // Create passes this identifier on, so the new behaviour receives one that points back to its
    // factory. Identifiers read from a record have no factory set.
    m_id.SetFactory(this);
}

ZELBehaviourFactory::~ZELBehaviourFactory() { Unregister(this); }

ZELBehaviour* ZELBehaviourFactory::Create() { return m_create(m_id); }

void ZELBehaviourFactory::Register(ZELBehaviourFactory* factory) {
    std::vector<ZELBehaviourFactory*>& list = Factories();
    if (std::find(list.begin(), list.end(), factory) == list.end()) list.push_back(factory);
}

void ZELBehaviourFactory::Unregister(ZELBehaviourFactory* factory) {
    std::vector<ZELBehaviourFactory*>& list = Factories();
    list.erase(std::remove(list.begin(), list.end(), factory), list.end());
}

// This is the live list, not a copy: registering or unregistering while walking it invalidates the
// iterators.
const std::vector<ZELBehaviourFactory*>& ZELBehaviourFactory::GetFactories() { return Factories(); }

ZELBehaviourFactory* ZELBehaviourFactory::Find(const ZELBehaviourId& id) {
    for (ZELBehaviourFactory* factory : Factories())
        if (factory->GetId() == id) return factory;
    return nullptr;
}

ZELBehaviour* ZELBehaviourFactory::CreateFromReader(TQFolderFile& reader) {
    ZELNextFolder record(reader);
    const ZELBehaviourId id = ReadId(reader);
    ZELBehaviourFactory* factory = Find(id);
    if (factory == nullptr) {
        // Leaving the sub-folder skips whatever the unknown kind stored.
        ReportUnknown(id);
        return nullptr;
    }
    std::unique_ptr<ZELBehaviour> behaviour(factory->Create());
    // The reads follow the order of the record: distributions, sounds, the kind's own settings,
    // then the take-over flag. A missing count means no distributions, and the cleared list stays
    // empty.
    const int32_t distributionCount = ReadFieldOr<int32_t>(reader, 0);
    behaviour->ClearDistributions();
    for (int32_t i = 0; i < distributionCount; ++i) {
        auto distribution = std::make_unique<ZELActorDistribution>();
        distribution->Load(reader);
        behaviour->AddDistribution(std::move(distribution));
    }
    behaviour->GetSounds().Load(reader);
    behaviour->Load(reader);
    behaviour->SetTakeOverPositions(ReadFlagOr(reader, false));
    // Until here the unique_ptr frees the half-loaded behaviour if a read throws.
    return behaviour.release();
}
