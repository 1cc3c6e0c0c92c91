// The positions a stopping sprite set leaves to the next one, in screen
// coordinates and in the order of its sprites.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Win32.h"

class ZELHandover {
public:
    virtual ~ZELHandover() = default;

    void Add(POINT position) { m_positions.push_back(position); }
    int32_t GetCount() const { return int32_t(m_positions.size()); }
    // Null for an index past the end.
    const POINT* Get(int32_t index) const {
        return index >= 0 && index < GetCount() ? &m_positions[size_t(index)] : nullptr;
    }

private:
    std::vector<POINT> m_positions;
};

// What a stopping set hands over: where each of `sprites` (a list of sprite
// records, each with its `sprite`) is now, in their order, when the next set
// keeps their positions; null when it places its own. The caller owns it.
template <typename SpriteList>
ZELHandover* ZELHandOverPositions(const SpriteList& sprites, bool keepPositions) {
    ZELHandover* handover = keepPositions ? new ZELHandover : nullptr;
    for (auto* node = sprites.GetFirst(); node && handover; node = node->next)
        handover->Add(node->value->sprite->GetPosition());
    return handover;
}
