/*
 * Holds what the kinds share: choosing actors, scaling sprites, looking up sounds and finding
 * where a path meets an edge. A kind has to call UpdateScale and InitDistributions before it asks
 * for sprites, because NewSprite draws from distribution 0 and applies the scale stored at that
 * moment. The kind then wraps the sprite in a SpriteInfo, whose destructor gives it back to its
 * view.
 */
#include "ZELBehaviour.h"

#include <cmath>

#include "ZELHandover.h"
#include "ZELScreenSaver.h"
#include "ZELScreenSaverView.h"
#include "ZELSprite.h"
#include "ZELSpriteSet.h"
#include "ZELTruncate.h"

namespace {
// Degrees to radians as the edge search has always worked them out.
constexpr double kEdgeRadiansPerDegree = 0.017453292516666667;
}  // namespace

// The sprite is dereferenced to find its view, so the record has to go while the sprite still
// exists.
ZELBehaviour::SpriteInfo::~SpriteInfo() {
    if (sprite != nullptr && sprite->GetView() != nullptr) sprite->GetView()->DestroySprite(sprite);
}

ZELBehaviour::ZELBehaviour(const ZELBehaviourId& id) : m_id(id) {
    m_distributions.push_back(std::make_unique<ZELActorDistribution>());
}

ZELBehaviour::~ZELBehaviour() = default;

void ZELBehaviour::CopyCommonTo(ZELBehaviour& copy) const {
    copy.m_id = m_id;
    copy.m_takeOverPositions = m_takeOverPositions;
    copy.m_scale = m_scale;
    copy.m_sounds = m_sounds;
    // The copy's constructor has already made a default distribution; without this the clone would
    // hold one too many, with the default at index 0. The sprite set is not copied, so a clone has
    // none until SetSpriteSet.
    copy.m_distributions.clear();
    for (const auto& distribution : m_distributions)
        copy.m_distributions.push_back(std::make_unique<ZELActorDistribution>(*distribution));
}

void ZELBehaviour::AddDistribution(std::unique_ptr<ZELActorDistribution> distribution) {
    m_distributions.push_back(std::move(distribution));
}

ZELActorDistribution* ZELBehaviour::GetDistribution(int32_t index) const {
    if (index < 0 || index >= GetDistributionCount()) return nullptr;
    return m_distributions[size_t(index)].get();
}

void ZELBehaviour::InitDistributions() {
    for (const auto& distribution : m_distributions) distribution->Init(m_spriteSet);
}

void ZELBehaviour::UpdateScale(ZELScreenSaverView* view) {
    // Without a view or document the previous scale stays in force. A picture 800 wide over a
    // design width of 640 gives 1.25.
    if (view == nullptr || view->GetDocument() == nullptr) return;
    int width = 0;
    view->GetPictureSize(&width, nullptr);
    int designWidth = 0;
    view->GetDocument()->GetDisplaySize(&designWidth, nullptr);
    // A document without a design width is shown at its own size.
    m_scale = designWidth > 0 ? float(width) / float(designWidth) : 1.0f;
}

bool ZELBehaviour::IsAlive(const ZELSprite* sprite, int32_t now) const {
    const int32_t lifetime = sprite->GetLifetime();
    // Worked out in 64 bits so the difference cannot overflow. The last moment still counts:
    // started at 1000 with a lifetime of 5000, a sprite is alive at 6000 and dead at 6001.
    return lifetime < 0 || int64_t(lifetime) >= int64_t(now) - sprite->GetAnimationStart();
}

void ZELBehaviour::PlaySound(int32_t eventId) {
    ZELScreenSaverView* view = m_spriteSet ? m_spriteSet->GetCurrentView() : nullptr;
    if (view == nullptr) return;  // "No view in ZELBehaviour::PlaySound(UINT)"
    view->PlaySound(m_sounds.Find(eventId));
}

void ZELBehaviour::PlaySound(ZELScreenSaverView* view, int32_t eventId) {
    ZELBehaviourSoundsDataItem* entry = m_sounds.Find(eventId);
    // Set on the entry before the view is checked, so it happens even when nothing can sound.
    if (entry != nullptr && eventId == kRunningSound) entry->loopCount = -1;
    if (view == nullptr) return;  // "No view in ZELBehaviour::PlaySound(ZELScreenSaverView*, UINT)"
    view->PlaySound(entry);
}

void ZELBehaviour::StopSound(ZELScreenSaverView* view, int32_t eventId) {
    if (view == nullptr) return;  // "No view in ZELBehaviour::StopSound(ZELScreenSaverView*, UINT)"
    view->StopSound(m_sounds.Find(eventId));
}

void ZELBehaviour::EdgePoint(POINT& out, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t x,
                             int32_t y, int32_t angle) {
    // Straight right and left are settled first because the tangent used below has no finite value
    // there.
    if (angle == 90) {
        out = POINT{right, y};
        return;
    }
    if (angle == 270) {
        out = POINT{left, y};
        return;
    }
    const double k = std::tan(angle * kEdgeRadiansPerDegree);
    LONG row = 0;
    LONG px = 0;
    if (angle <= 90 || angle >= 270) {
        row = top;
        px = ZELTruncate(x - k * (double(top) - y));
    } else {
        row = bottom;
        px = ZELTruncate(x + k * (double(y) - bottom));
    }
    // The top or bottom row is tried first, and a side is used only when the ray misses that row.
    // From (50, 50) in a square of 0 to 100, 30 degrees meets the top near x = 78.9; 60 degrees
    // would need x = 136.6, so it ends on the right side near y = 21.1.
    if (left <= px && px < right) {
        out = POINT{px, row};
        return;
    }
    // The left edge is measured from the right one, as the kinds expect.
    if (angle >= 180)
        out = POINT{left, ZELTruncate(y + std::tan((angle - 270) * kEdgeRadiansPerDegree) * (double(x) - right))};
    else
        out = POINT{right, ZELTruncate(y + std::tan((angle - 90) * kEdgeRadiansPerDegree) * (double(right) - x))};
}

// The caller has to put the result in a SpriteInfo, or nothing here will hand it back to the view.
ZELSprite* ZELBehaviour::NewSprite(ZELScreenSaverView* view) {
    ZELActorDistribution* distribution = GetDistribution(0);
    if (view == nullptr || distribution == nullptr) return nullptr;  // nothing picks actors
    ZELActor* actor = distribution->GetNext();
    if (actor == nullptr) return nullptr;
    ZELSprite* sprite = view->CreateSprite(actor);
    if (sprite == nullptr) return nullptr;
    sprite->SetScale(m_scale, true);
    return sprite;
}

ZELSprite* ZELBehaviour::CreateSprite(ZELScreenSaverView* view, int32_t now, POINT at) {
    ZELSprite* sprite = NewSprite(view);
    if (sprite == nullptr) return nullptr;
    sprite->SetPosition(at.x, at.y, true);
    sprite->StartAnimation(now, true);
    return sprite;
}

bool ZELBehaviour::HandoverPosition(const ZELHandover* handover, int32_t index, POINT& at) {
    const POINT* position = handover ? handover->Get(index) : nullptr;
    // On failure `at` keeps the caller's value.
    if (position == nullptr) return false;
    at = *position;
    return true;
}
