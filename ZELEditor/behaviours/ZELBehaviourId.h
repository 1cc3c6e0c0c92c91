// The class identifier of a behaviour kind: the 16 bytes of a GUID in its
// stored form (the first three groups little-endian), compared as four
// 32-bit words, and the factory that makes the kind.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/TQString.h"

class ZELBehaviourFactory;

class ZELBehaviourId {
public:
    ZELBehaviourId() = default;
    ZELBehaviourId(uint32_t a, uint32_t b, uint32_t c, uint32_t d, ZELBehaviourFactory* factory = nullptr)
        : m_words{a, b, c, d}, m_factory(factory) {}
    virtual ~ZELBehaviourId() = default;
    ZELBehaviourId(const ZELBehaviourId&) = default;
    ZELBehaviourId& operator=(const ZELBehaviourId&) = default;

    // From the 16 stored bytes.
    static ZELBehaviourId FromBytes(const uint8_t bytes[16]);
    // The usual text form, such as "46cd2bb0-b1b6-11d2-807d-000000000000".
    std::string ToText() const;

    bool operator==(const ZELBehaviourId& other) const;
    bool operator!=(const ZELBehaviourId& other) const { return !(*this == other); }

    const uint32_t* GetWords() const { return m_words; }
    const TQString& GetName() const { return m_name; }
    void SetName(const char* name) { m_name.Assign(name); }
    ZELBehaviourFactory* GetFactory() const { return m_factory; }
    void SetFactory(ZELBehaviourFactory* factory) { m_factory = factory; }

private:
    TQString m_name;
    uint32_t m_words[4] = {0, 0, 0, 0};
    ZELBehaviourFactory* m_factory = nullptr;  // not owned
};
