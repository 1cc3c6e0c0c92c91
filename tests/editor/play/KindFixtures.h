// Shows of the product's behaviour kinds for the play tests: sets of one
// kind with a plain random distribution and the kind's record written by
// the document writer, played with the random generator seeded with 1.
#pragma once

#include <string>
#include <vector>

#include "PlayFixtures.h"
#include "ZELSprite.h"
#include "docwriter/BehaviourKinds.h"

namespace play_test {

inline docwriter::SpriteSet KindSet(const docwriter::Guid& kind, std::vector<uint8_t> record,
                                    std::vector<docwriter::Actor> actors, bool takeOver = false) {
    docwriter::SpriteSet set;
    set.name = "kind";
    set.behaviour->classId = kind;
    set.behaviour->distributions.push_back(docwriter::Distribution{});
    set.behaviour->kindRecord = std::move(record);
    set.behaviour->takeOverPositions = takeOver;
    set.actors = std::move(actors);
    return set;
}

inline docwriter::Document Timed(std::uint8_t mode, int32_t interval = 5000) {
    docwriter::Document doc = ShowSettings(640, 480, 32);
    doc.timeline->mode = mode;
    doc.timeline->interval = interval;
    doc.timeline->repeatAfterTime = false;
    return doc;
}

// Starts at show time 0 with the generator seeded with 1.
inline void BeginSeeded(Show& show) {
    platform::crt::srand(1);
    platform::test::SetTime(0);
    show.View().Start();
}

inline ZELSprite* OnlySprite(Show& show, int set = 0) {
    const std::vector<ZELSprite*> sprites = show.View().GetSprites(set);
    EXPECT_EQ(sprites.size(), 1u);
    return sprites.empty() ? nullptr : sprites.front();
}

template <class Kind>
Kind* KindOf(Show& show, int set = 0) {
    ZELSpriteSet* s = show.Document().GetSpriteSet(set);
    return s ? dynamic_cast<Kind*>(s->GetBehaviour()) : nullptr;
}

}  // namespace play_test
