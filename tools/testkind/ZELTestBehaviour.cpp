/*
 * Shows a list of sprites and works out each position afresh from the time since Start, so
 * rounding does not build up from one update to the next. Load fills the placements and the
 * region, Start tries to make one sprite per placement, Update moves the live ones and drops the
 * dead, and Stop collects the positions before deleting the sprites. Each sprite's entry holds an
 * index into the placement list, so the list must not shrink while sprites exist.
 */
#include "ZELTestBehaviour.h"

#include <algorithm>

#include "ZELBehaviourFactory.h"
#include "ZELHandover.h"
#include "ZELRecordReader.h"
#include "ZELSprite.h"

const ZELBehaviourId ZELTestBehaviour::kId(0x7e57b000u, 0x40000000u, 0x00000080u, 0x0a000000u);

namespace {

const int32_t kEvents[] = {ZELBehaviour::kRunningSound, ZELBehaviour::kStartSound, ZELBehaviour::kStopSound};

ZELBehaviour* CreateTestBehaviour(const ZELBehaviourId& id) { return new ZELTestBehaviour(id); }

// The remainder in [0, size).
int64_t Wrapped(int64_t value, int64_t origin, int64_t size) {
    // An empty or inverted region turns wrapping off, which also avoids a division by zero.
    if (size <= 0) return value;
    // The C++ remainder takes the sign of the dividend: with origin 0 and size 100, -30 gives r =
    // -30, which is brought up to 70.
    int64_t r = (value - origin) % size;
    return origin + (r < 0 ? r + size : r);
}

}  // namespace

ZELTestBehaviour::ZELTestBehaviour(const ZELBehaviourId& id) : ZELBehaviour(id) {
    SetDefaults();
    // The count must match the length of kEvents.
    GetSounds().CreateForEvents(kEvents, 3);
}

ZELTestBehaviour::~ZELTestBehaviour() { DeleteSprites(); }

void ZELTestBehaviour::SetDefaults() {
    m_placements.assign(1, Placement{});
    m_region = RECT{0, 0, 0, 0};
}

void ZELTestBehaviour::DeleteSprites() {
    while (!m_sprites.IsEmpty()) delete m_sprites.RemoveHead();
}

void ZELTestBehaviour::Load(TQFolderFile& reader) {
    ZELNextFolder record(reader);
    m_region.left = ReadFieldOr<int32_t>(reader, 0);
    m_region.top = ReadFieldOr<int32_t>(reader, 0);
    m_region.right = ReadFieldOr<int32_t>(reader, 0);
    m_region.bottom = ReadFieldOr<int32_t>(reader, 0);
    // A negative count becomes 0 and one above kMaxSprites is cut to it, which bounds the list
    // whatever the record says.
    const int32_t count = std::clamp(ReadFieldOr<int32_t>(reader, 0), 0, kMaxSprites);
    m_placements.clear();
    for (int32_t i = 0; i < count; ++i) {
        Placement p;
        p.x = ReadFieldOr<int32_t>(reader, 0);
        p.y = ReadFieldOr<int32_t>(reader, 0);
        p.scale = ReadFieldOr<float>(reader, 1.0f);
        p.angle = ReadFieldOr<int32_t>(reader, 0);
        p.xSpeed = ReadFieldOr<int32_t>(reader, 0);
        p.ySpeed = ReadFieldOr<int32_t>(reader, 0);
        p.spin = ReadFieldOr<int32_t>(reader, 0);
        p.depth = ReadFieldOr<int32_t>(reader, 0);
        m_placements.push_back(p);
    }
}

void ZELTestBehaviour::Start(ZELScreenSaverView* view, int32_t startTime, int32_t endTime, int32_t now,
                             const ZELHandover* handover) {
    ++m_starts;
    m_lastStartTime = startTime;
    m_lastEndTime = endTime;
    // Motion is measured from now; startTime is only kept for its getter.
    m_startTime = now;
    UpdateScale(view);
    InitDistributions();
    for (size_t i = 0; i < m_placements.size(); ++i) {
        const Placement& p = m_placements[i];
        POINT at{p.x, p.y};
        // Whatever at holds after this call is both where the sprite is created and where its
        // motion begins.
        HandoverPosition(handover, int32_t(i), at);
        ZELSprite* sprite = CreateSprite(view, now, at);
        if (sprite == nullptr) continue;
        sprite->SetScale(GetScale() * p.scale, false);
        sprite->SetSortDepth(p.depth);
        sprite->SetAngle(p.angle, true);
        // The placement index is stored because a sprite that could not be made is skipped, so
        // places in the two lists may differ.
        m_sprites.AddTail(new SpriteInfo(sprite, i, at));
    }
    PlaySound(view, kStartSound);
    PlaySound(view, kRunningSound);
}

POINT ZELTestBehaviour::Moved(const SpriteInfo& info, int32_t elapsed) const {
    const Placement& p = m_placements[info.placement];
    // 50 pixels per second over 1500 ms gives 75 pixels. In 32 bits the product would overflow
    // after about 36 minutes at 1000 pixels per second.
    const int64_t x = info.start.x + int64_t(p.xSpeed) * elapsed / 1000;
    const int64_t y = info.start.y + int64_t(p.ySpeed) * elapsed / 1000;
    return POINT{LONG(Wrapped(x, m_region.left, m_region.right - m_region.left)),
                 LONG(Wrapped(y, m_region.top, m_region.bottom - m_region.top))};
}

void ZELTestBehaviour::Update(ZELScreenSaverView* /*view*/, int32_t now) {
    const int32_t elapsed = now - m_startTime;
    for (auto* node = m_sprites.GetFirst(); node;) {
        // Read before the node can be removed below.
        auto* next = node->next;
        SpriteInfo* info = node->value;
        if (!IsAlive(info->sprite, now)) {
            m_sprites.RemoveNode(node);
            delete info;
        } else {
            const Placement& p = m_placements[info->placement];
            const POINT at = Moved(*info, elapsed);
            info->sprite->SetFrameForTime(now, false);
            // Angle 350 with a spin of 90 is 530 after two seconds and is set as 170. A negative
            // spin can give a negative angle.
            info->sprite->SetAngle(int32_t((p.angle + int64_t(p.spin) * elapsed / 1000) % 360), false);
            info->sprite->SetPosition(at.x, at.y, true);
        }
        node = next;
    }
}

ZELHandover* ZELTestBehaviour::Stop(ZELScreenSaverView* view, int32_t stopTime, int32_t /*now*/,
                                    bool keepPositions) {
    ++m_stops;
    m_lastStopTime = stopTime;
    ZELHandover* handover = ZELHandOverPositions(m_sprites, keepPositions);
    DeleteSprites();
    PlaySound(view, kStopSound);
    StopSound(view, kRunningSound);
    return handover;
}

void ZELTestBehaviour::ViewResized(ZELScreenSaverView* view) {
    UpdateScale(view);
    for (auto* node = m_sprites.GetFirst(); node; node = node->next)
        node->value->sprite->SetScale(GetScale() * m_placements[node->value->placement].scale, true);
}

ZELBehaviour* ZELTestBehaviour::Clone() const {
    // The copy takes the settings but no sprites, and its start and stop counts begin at zero.
    auto* copy = new ZELTestBehaviour(GetId());
    CopyCommonTo(*copy);
    copy->m_placements = m_placements;
    copy->m_region = m_region;
    return copy;
}

void ZELRegisterTestBehaviour() {
    // Static, so that the address given to Register stays valid after this function returns.
    static ZELBehaviourFactory factory(ZELTestBehaviour::kId, 0, CreateTestBehaviour);
    ZELBehaviourFactory::Register(&factory);
}
