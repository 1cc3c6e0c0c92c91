// Every kind after its view changes size: each one starts on the 640 x 480
// view of a 640-wide document with the generator seeded with 1, plays a
// few frames, and is then told of one or two new sizes in turn. The new
// scale is the new width / 640; the factor is new scale / old scale, in
// single precision as the scales are held, and positions are multiplied by
// it and truncated toward zero. The expected values are worked out here
// from what the sprites and the kinds showed just before each resize.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "KindShows.h"
#include "ZELBehaviourBanner.h"
#include "ZELBehaviourBlank.h"
#include "ZELBehaviourBounce.h"
#include "ZELBehaviourOscilloscope.h"
#include "ZELBehaviourScroll.h"
#include "ZELBehaviourStarField.h"
#include "docwriter/BehaviourKinds.h"
#include "docwriter/OscilloscopeRecord.h"
#include "docwriter/ScrollRecord.h"
#include "docwriter/StarFieldRecord.h"

using namespace play_test;

namespace {

constexpr float kDesignWidth = 640.0f;

struct Size {
    LONG width, height;
};

// What the sprites and the kind showed just before a resize.
struct Before {
    std::vector<POINT> at;
    SIZE size{};  // of the newest sprite's rectangle
    std::vector<ZELBehaviourBounce::Motion> bounce;
    std::vector<ZELBehaviourScroll::Motion> scroll;
    std::vector<ZELBehaviourStarField::Star> stars;
};

// One resize as a check sees it.
struct Resize {
    Size to;
    float oldScale, newScale, factor;
};

LONG Truncated(double value) { return LONG(std::trunc(value)); }

// A position multiplied by the factor in single precision, truncated.
LONG Scaled(LONG value, float factor) { return Truncated(double(float(value) * factor)); }

using Check = std::function<void(Show&, const Before&, const Resize&, const std::string&)>;

void ExpectScale(Show& show, float scale, const std::string& where) {
    const std::vector<ZELSprite*> sprites = show.View().GetSprites(0);
    ASSERT_FALSE(sprites.empty()) << where;
    for (ZELSprite* sprite : sprites) EXPECT_EQ(ScaleOf(*sprite), scale) << where;
}

// Every sprite at its old position times the factor.
void ExpectPositionsScaled(Show& show, const Before& before, const Resize& r, const std::string& where) {
    const std::vector<ZELSprite*> sprites = show.View().GetSprites(0);
    ASSERT_EQ(sprites.size(), before.at.size()) << where;
    for (size_t i = 0; i < sprites.size(); ++i) {
        EXPECT_EQ(sprites[i]->GetPosition().x, Scaled(before.at[i].x, r.factor)) << where << " sprite " << i;
        EXPECT_EQ(sprites[i]->GetPosition().y, Scaled(before.at[i].y, r.factor)) << where << " sprite " << i;
    }
}

template <class Record>
docwriter::SpriteSet Set(const docwriter::Guid& kind, std::vector<uint8_t> (*encode)(const Record&),
                         const Record& record, int32_t width, int32_t height) {
    std::vector<uint8_t> bytes = encode(record);
    return OfKind(
        [&](docwriter::Behaviour& b) {
            b.classId = kind;
            b.kindRecord = bytes;
        },
        {BlockActor(width, height, 0x00FFFF)});
}

template <class Record>
docwriter::SpriteSet Set(void (*configure)(docwriter::Behaviour&, const Record&), const Record& record,
                         int32_t width, int32_t height) {
    return OfKind([&](docwriter::Behaviour& b) { configure(b, record); }, {BlockActor(width, height, 0x00FFFF)});
}

docwriter::SpriteSet Bouncing() {
    docwriter::BounceRecord r;
    r.spriteCount = 4;
    r.enterFromEdges = false;
    r.gravityDirection = 0;
    r.speed = 30;
    r.collide = false;
    return Set(docwriter::kBounceBehaviour, &docwriter::EncodeBounce, r, 40, 20);
}

docwriter::SpriteSet Blanking() {
    docwriter::BlankRecord r;
    r.spriteCount = 4;
    r.imprint = false;
    return Set(docwriter::kBlankBehaviour, &docwriter::EncodeBlank, r, 40, 20);
}

docwriter::SpriteSet Scrolling() {
    docwriter::ScrollRecord r;
    r.spriteCount = 4;
    r.direction.base = 135;  // down and to the right: both speeds count
    return Set(&docwriter::SetScroll, r, 10, 10);
}

docwriter::SpriteSet Banner(int32_t placement, int32_t x, int32_t y) {
    docwriter::BannerRecord r;
    r.placement = placement;
    r.x = x;
    r.y = y;
    return Set(docwriter::kBannerBehaviour, &docwriter::EncodeBanner, r, 40, 20);
}

docwriter::SpriteSet StarField() {
    return Set(&docwriter::SetStarField, docwriter::StarFieldRecord{}, 20, 20);
}

docwriter::SpriteSet Oscilloscope() {
    docwriter::OscilloscopeRecord r;
    r.spriteCount = 5;
    return Set(&docwriter::SetOscilloscope, r, 20, 20);
}

// The bouncing kind keeps its own float position: that is what is scaled
// and then truncated, not the sprite's integer one; the speeds stay.
void CheckBounce(Show& show, const Before& before, const Resize& r, const std::string& where) {
    ExpectScale(show, r.newScale, where);
    const std::vector<ZELBehaviourBounce::Motion> now = KindOf<ZELBehaviourBounce>(show)->GetMotions();
    const std::vector<ZELSprite*> sprites = show.View().GetSprites(0);
    ASSERT_EQ(now.size(), before.bounce.size()) << where;
    ASSERT_EQ(sprites.size(), now.size()) << where;
    for (size_t i = 0; i < now.size(); ++i) {
        const float x = before.bounce[i].x * r.factor;
        const float y = before.bounce[i].y * r.factor;
        EXPECT_EQ(now[i].x, x) << where << " sprite " << i;
        EXPECT_EQ(now[i].y, y) << where << " sprite " << i;
        EXPECT_EQ(now[i].vx, before.bounce[i].vx) << where << " sprite " << i;
        EXPECT_EQ(now[i].vy, before.bounce[i].vy) << where << " sprite " << i;
        EXPECT_EQ(sprites[i]->GetPosition().x, Truncated(x)) << where << " sprite " << i;
        EXPECT_EQ(sprites[i]->GetPosition().y, Truncated(y)) << where << " sprite " << i;
    }
}

void CheckScaledPositions(Show& show, const Before& before, const Resize& r, const std::string& where) {
    ExpectScale(show, r.newScale, where);
    ExpectPositionsScaled(show, before, r, where);
}

// The speeds, in 1/65536 pixel per ms, are scaled and truncated too.
void CheckScroll(Show& show, const Before& before, const Resize& r, const std::string& where) {
    CheckScaledPositions(show, before, r, where);
    const std::vector<ZELBehaviourScroll::Motion> now = KindOf<ZELBehaviourScroll>(show)->GetMotions();
    ASSERT_EQ(now.size(), before.scroll.size()) << where;
    for (size_t i = 0; i < now.size(); ++i) {
        EXPECT_EQ(now[i].vx, Scaled(before.scroll[i].vx, r.factor)) << where << " sprite " << i;
        EXPECT_EQ(now[i].vy, Scaled(before.scroll[i].vy, r.factor)) << where << " sprite " << i;
    }
}

// Centred: the sprite's rectangle at its new size lies in the middle of
// the new view (integer halves of what is left over).
void CheckCentredBanner(Show& show, const Before& before, const Resize& r, const std::string& where) {
    ExpectScale(show, r.newScale, where);
    const std::vector<ZELSprite*> sprites = show.View().GetSprites(0);
    ASSERT_EQ(sprites.size(), 1u) << where;
    const RECT b = sprites.front()->GetBounds();
    const LONG width = b.right - b.left;
    const LONG height = b.bottom - b.top;
    EXPECT_NE(width, before.size.cx) << where << ": the rectangle takes the new scale";
    EXPECT_EQ(b.left, (r.to.width - width) / 2) << where;
    EXPECT_EQ(b.top, (r.to.height - height) / 2) << where;
}

// Placed absolutely at (100, 50) design pixels: the rectangle's corner is
// at (trunc(100 s), trunc(50 s)) of the new scale, not of the old factor.
void CheckPlacedBanner(Show& show, const Before&, const Resize& r, const std::string& where) {
    ExpectScale(show, r.newScale, where);
    const std::vector<ZELSprite*> sprites = show.View().GetSprites(0);
    ASSERT_EQ(sprites.size(), 1u) << where;
    const RECT b = sprites.front()->GetBounds();
    EXPECT_EQ(b.left, Truncated(double(r.newScale * 100.0f))) << where;
    EXPECT_EQ(b.top, Truncated(double(r.newScale * 50.0f))) << where;
}

// A star's point moves out by the factor and its depth in by it, so its
// size, 2 s / z, grows by the factor twice over.
void CheckStarField(Show& show, const Before& before, const Resize& r, const std::string& where) {
    ExpectPositionsScaled(show, before, r, where);
    const std::vector<ZELBehaviourStarField::Star> now = KindOf<ZELBehaviourStarField>(show)->GetStars();
    const std::vector<ZELSprite*> sprites = show.View().GetSprites(0);
    ASSERT_EQ(now.size(), before.stars.size()) << where;
    ASSERT_EQ(sprites.size(), now.size()) << where;
    for (size_t i = 0; i < now.size(); ++i) {
        const double f = r.factor;
        EXPECT_DOUBLE_EQ(now[i].px, before.stars[i].px * f) << where << " star " << i;
        EXPECT_DOUBLE_EQ(now[i].py, before.stars[i].py * f) << where << " star " << i;
        EXPECT_DOUBLE_EQ(now[i].z, before.stars[i].z / f) << where << " star " << i;
        EXPECT_FLOAT_EQ(ScaleOf(*sprites[i]), float(2.0 * r.newScale / (before.stars[i].z / f)))
            << where << " star " << i;
    }
}

struct Case {
    const char* kind;
    std::function<docwriter::SpriteSet()> set;
    DWORD played;  // ms of frames before the first resize
    Check check;
};

}  // namespace

TEST(ViewResized, EveryKindScalesItsSpritesToTheNewSize) {
    const Case kinds[] = {
        {"bounce", Bouncing, 100, CheckBounce},
        {"blank", Blanking, 100, CheckScaledPositions},
        {"scroll", Scrolling, 100, CheckScroll},
        {"centred banner", [] { return Banner(10, 0, 0); }, 100, CheckCentredBanner},
        {"placed banner", [] { return Banner(1, 100, 50); }, 100, CheckPlacedBanner},
        {"star field", StarField, 400, CheckStarField},
        {"oscilloscope", Oscilloscope, 100, CheckScaledPositions},
    };
    // Scales 1.5625, 0.625, and 1.25 then 1.6 (a factor of 1.28 from a
    // scale that is not 1).
    const std::vector<std::vector<Size>> resizes = {
        {{1000, 750}}, {{400, 300}}, {{800, 600}, {1024, 768}}};
    for (const Case& c : kinds) {
        for (const std::vector<Size>& sizes : resizes) {
            Show show(Sequenced(1), {c.set()});
            ASSERT_TRUE(show.Ready()) << c.kind;
            StartSeeded(show);
            PlayTo(show, 0, c.played, 20);
            ZELBehaviour* kind = show.Document().GetSpriteSet(0)->GetBehaviour();
            float scale = 1.0f;
            for (const Size& size : sizes) {
                const std::string where = std::string(c.kind) + " to " + std::to_string(size.width);
                Before before;
                for (ZELSprite* sprite : show.View().GetSprites(0)) before.at.push_back(sprite->GetPosition());
                ASSERT_FALSE(before.at.empty()) << where;
                const RECT newest = show.View().GetSprites(0).front()->GetBounds();
                before.size = SIZE{newest.right - newest.left, newest.bottom - newest.top};
                if (auto* b = KindOf<ZELBehaviourBounce>(show)) before.bounce = b->GetMotions();
                if (auto* s = KindOf<ZELBehaviourScroll>(show)) before.scroll = s->GetMotions();
                if (auto* s = KindOf<ZELBehaviourStarField>(show)) before.stars = s->GetStars();
                show.ReportSize(size.width, size.height);
                kind->ViewResized(&show.View());
                const float newScale = float(size.width) / kDesignWidth;
                c.check(show, before, Resize{size, scale, newScale, newScale / scale}, where);
                scale = newScale;
            }
        }
    }
}
