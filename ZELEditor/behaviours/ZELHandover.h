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
