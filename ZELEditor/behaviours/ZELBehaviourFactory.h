// Makes behaviours of one kind. The product's factories are listed in a
// fixed order (ZELRegisterBehaviourKinds), which is the order a class
// identifier or a name is looked up in.
#pragma once

#include <cstdint>
#include <vector>

#include "ZELBehaviourId.h"

class TQFolderFile;
class ZELBehaviour;

class ZELBehaviourFactory {
public:
    using CreateFunction = ZELBehaviour* (*)(const ZELBehaviourId& id);

    ZELBehaviourFactory(const ZELBehaviourId& id, int32_t nameNumber, CreateFunction create);
    // Leaves the list.
    virtual ~ZELBehaviourFactory();
    ZELBehaviourFactory(const ZELBehaviourFactory&) = delete;
    ZELBehaviourFactory& operator=(const ZELBehaviourFactory&) = delete;

    // A new behaviour of the kind; the caller owns it.
    ZELBehaviour* Create();
    const ZELBehaviourId& GetId() const { return m_id; }
    int32_t GetNameNumber() const { return m_nameNumber; }

    // Appends to the list of registered factories (once).
    static void Register(ZELBehaviourFactory* factory);
    static void Unregister(ZELBehaviourFactory* factory);
    static const std::vector<ZELBehaviourFactory*>& GetFactories();
    // The first registered factory with this identifier, or null.
    static ZELBehaviourFactory* Find(const ZELBehaviourId& id);

    // The behaviour record from the next sub-folder without a key; the
    // caller owns the result. Null when its class identifier has no
    // factory: the rest of the record is then skipped.
    static ZELBehaviour* CreateFromReader(TQFolderFile& reader);

private:
    ZELBehaviourId m_id;
    int32_t m_nameNumber;
    CreateFunction m_create;
};

// Registers the product's behaviour kinds, in the order of their table.
void ZELRegisterBehaviourKinds();
