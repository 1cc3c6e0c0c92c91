// The base of the software blitters that composite by masks and keys. The
// effect and the level choose a special composition; every blitter of this
// library is made with both 0, which is plain composition, and keeps them.
#pragma once

#include <cstdint>

#include "GfxLib/TQGfxBlitter.h"

class TQEffectBlitter : public TQGfxBlitter {
public:
    using TQGfxBlitter::TQGfxBlitter;

    bool CanBlit() override { return true; }
    bool IsSoftwareBlitter() override { return true; }

    int32_t GetEffect() const { return m_effect; }
    int32_t GetLevel() const { return m_level; }

protected:
    int32_t m_effect = 0;
    int32_t m_level = 0;
};
