// Shows of one product behaviour kind for the motion tests: a set of the
// kind with a plain random distribution over block actors, its record
// written by the document writer, played from show time 0 with the random
// generator seeded with 1.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "PlayFixtures.h"
#include "ZELSprite.h"

namespace play_test {

// `configure` gives the behaviour its kind and record.
inline docwriter::SpriteSet OfKind(const std::function<void(docwriter::Behaviour&)>& configure,
                                   std::vector<docwriter::Actor> actors, bool takeOver = false) {
    docwriter::SpriteSet set;
    set.name = "kind";
    set.behaviour->distributions.push_back(docwriter::Distribution{});
    configure(*set.behaviour);
    set.behaviour->takeOverPositions = takeOver;
    set.actors = std::move(actors);
    return set;
}

inline docwriter::Document Sequenced(std::uint8_t mode, int32_t interval = 5000, int width = 640, int height = 480) {
    docwriter::Document doc = ShowSettings(width, height, 32);
    doc.timeline->mode = mode;
    doc.timeline->interval = interval;
    doc.timeline->repeatAfterTime = false;
    return doc;
}

// Starts at show time 0 with the generator seeded with 1.
inline void StartSeeded(Show& show) {
    platform::crt::srand(1);
    platform::test::SetTime(0);
    show.View().Start();
}

// Frames from `from` (exclusive) to `to`, `step` ms apart (the last one
// shorter), so that the show clock is never clamped.
inline void PlayTo(Show& show, DWORD from, DWORD to, DWORD step) {
    for (DWORD t = from; t < to;) {
        t = std::min(t + step, to);
        show.FrameAt(t);
    }
}

template <class Kind>
Kind* KindOf(Show& show, int set = 0) {
    ZELSpriteSet* s = show.Document().GetSpriteSet(set);
    return s ? dynamic_cast<Kind*>(s->GetBehaviour()) : nullptr;
}

// The sprite of set 0 whose sort depth is `depth`, or null.
inline ZELSprite* SpriteAtDepth(Show& show, int32_t depth) {
    for (ZELSprite* sprite : show.View().GetSprites(0))
        if ((sprite->GetSortKey() & 0xFFFF) == depth) return sprite;
    return nullptr;
}

inline float ScaleOf(const ZELSprite& sprite) {
    float x = 0.0f;
    float y = 0.0f;
    sprite.GetScale(x, y);
    return x;
}

}  // namespace play_test
