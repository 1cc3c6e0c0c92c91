/*
 * Runs a set of drifting sprites between Start and Stop: with a view at hand, Update tops the list
 * up to its limit, then moves each sprite and drops those that have died or left the screen.
 * AddSprite draws a sprite's motion once, places it and turns speed and direction into a velocity;
 * after that Move carries it along, and Turn bends its direction first where it has a turn rate.
 * Steps are measured from m_lastUpdate, so Start sets it before the first Update, and Update
 * writes it only after the last Move.
 */
#include "ZELBehaviourScroll.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "ZELHandover.h"
#include "ZELRecordReader.h"
#include "ZELScreenSaverView.h"
#include "ZELSprite.h"
#include "ZELSpriteSet.h"
#include "ZELScreenCoordinate.h"
#include "ZELTruncate.h"
#include "platform/Platform.h"

const ZELBehaviourId ZELBehaviourScroll::kId(0x9037EB70u, 0x11D2DC20u, 0x0000D580u, 0x00000000u);

namespace {

const int32_t kEvents[] = {ZELBehaviour::kRunningSound, ZELBehaviour::kStartSound, ZELBehaviour::kStopSound,
                           ZELBehaviourScroll::kEnterSound, ZELBehaviourScroll::kLeaveSound};

// What a field of an older, shorter record stands for.
const ZELVaryingParameter kMissingSpeed{50, 0, 5000, 0};
const ZELVaryingParameter kMissingDirection{180, 0, 5000, 0};
const ZELVaryingParameter kMissingTurn{0, 0, 5000, 0};

// The direction a sprite enters from: the opposite of its travel. A
// direction below -180 is brought into 0 to 359 here only, where the edge
// search needs it in range.
int32_t BehindDirection(int32_t direction) {
    // Travel 180 (down) gives 360 % 360 = 0, the top. Travel -270 gives -90, because % keeps the
    // sign, and the next line lifts that to 270.
    const int32_t behind = (direction + 180) % 360;
    return behind < 0 ? behind + 360 : behind;
}

}  // namespace

ZELBehaviourScroll::ZELBehaviourScroll(const ZELBehaviourId& id) : ZELBehaviour(id) {
    SetDefaults();
    GetSounds().CreateForEvents(kEvents, int32_t(std::size(kEvents)));
}

ZELBehaviourScroll::~ZELBehaviourScroll() { DeleteSprites(); }

void ZELBehaviourScroll::SetDefaults() { m_settings = Settings{}; }

void ZELBehaviourScroll::Load(TQFolderFile& reader) {
    Settings& s = m_settings;
    s.spriteCount = ReadFieldOr<int16_t>(reader, 15);
    s.speed.Load(reader, kMissingSpeed);
    s.direction.Load(reader, kMissingDirection);
    s.spin.Load(reader, kMissingTurn);
    s.turn.Load(reader, kMissingTurn);
    s.rotateWithDirection = ReadFlagOr(reader, false);
}

ZELBehaviour* ZELBehaviourScroll::Clone() const {
    // Only the settings and the common part are copied. The copy has no sprites and no run state
    // until its own Start; the caller owns it.
    auto* copy = new ZELBehaviourScroll(GetId());
    CopyCommonTo(*copy);
    copy->m_settings = m_settings;
    return copy;
}

std::vector<ZELBehaviourScroll::Motion> ZELBehaviourScroll::GetMotions() const {
    std::vector<Motion> motions;
    for (auto* node = m_sprites.GetFirst(); node; node = node->next) {
        const SpriteInfo& s = *node->value;
        motions.push_back(Motion{s.speed, s.direction, s.spin, s.turn, s.vx, s.vy});
    }
    return motions;
}

// A spriteCount of 0 or less passes through unchanged. No list count lies below it, so Update adds
// nothing and Start takes nothing from a handover.
int32_t ZELBehaviourScroll::SpriteLimit() const { return std::min<int32_t>(m_settings.spriteCount, kMaxSprites); }

void ZELBehaviourScroll::DeleteSprites() {
    while (!m_sprites.IsEmpty()) delete m_sprites.RemoveHead();
}

void ZELBehaviourScroll::Start(ZELScreenSaverView* view, int32_t startTime, int32_t /*endTime*/, int32_t /*now*/,
                               const ZELHandover* handover) {
    m_startTime = m_lastUpdate = startTime;
    // This many placements without a given point are scattered over the screen; once they are used
    // up, new sprites come in from an edge.
    m_initialPlacements = m_settings.spriteCount;
    UpdateScale(view);
    InitDistributions();
    if (view == nullptr || GetSpriteSet() == nullptr || GetSpriteSet()->GetActorCount() == 0) return;
    view->GetPictureSize(&m_width, &m_height);
    const int32_t handed = handover ? std::min(handover->GetCount(), SpriteLimit()) : 0;
    for (int32_t i = 0; i < handed; ++i) AddSprite(view, startTime, handover->Get(i));
    PlaySound(view, kStartSound);
    PlaySound(view, kRunningSound);
}

bool ZELBehaviourScroll::AddSprite(ZELScreenSaverView* view, int32_t time, const POINT* at) {
    ZELSprite* sprite = NewSprite(view);
    if (sprite == nullptr) return false;
    auto* s = new SpriteInfo(sprite, time);
    // The order matters: Place needs the drawn direction to choose an edge, and SetVelocity needs
    // both speed and direction.
    DrawMotion(*s, time);
    Place(view, *s, time, at);
    SetVelocity(*s);
    if (m_settings.rotateWithDirection) sprite->SetAngle(s->direction, true);
    m_sprites.AddHead(s);
    PlaySound(kCreatedSound);
    return true;
}

void ZELBehaviourScroll::DrawMotion(SpriteInfo& s, int32_t time) const {
    // The subtraction is unsigned so that a time counter that wraps round still yields the right
    // difference. The parameters are read at the time since Start, so sprites made later in a run
    // may draw other values.
    const int32_t elapsed = int32_t(uint32_t(time) - uint32_t(m_startTime));
    const int32_t speed = m_settings.speed.ValueAt(elapsed);
    // A negative speed loses its sign, leaving the way of travel to the direction alone, and 0
    // becomes 1 so that the sprite does not stand still.
    s.speed = int16_t(uint16_t(speed < 0 ? -speed : speed == 0 ? 1 : speed));
    s.direction = int16_t(m_settings.direction.ValueAt(elapsed) % 360);
    s.spin = m_settings.spin.ValueAt(elapsed);
    s.turn = m_settings.turn.ValueAt(elapsed);
}

void ZELBehaviourScroll::Place(ZELScreenSaverView* view, SpriteInfo& s, int32_t time, const POINT* at) {
    ZELSprite* sprite = s.sprite;
    if (at != nullptr) {
        sprite->SetPosition(at->x, at->y, true);
        sprite->StartAnimation(time, true);
        return;
    }
    view->GetPictureSize(&m_width, &m_height);
    // Both numbers are drawn before the cases part: a scattered sprite uses them as its position,
    // an entering one as the point from which EdgePoint looks for the edge.
    const int32_t x = platform::crt::rand() % ZELScreenDivisor(m_width);
    const int32_t y = platform::crt::rand() % ZELScreenDivisor(m_height);
    if (m_initialPlacements > 0) {
        // Scattered over the screen, its animation left where it was.
        sprite->SetPosition(x, y, true);
        --m_initialPlacements;
        return;
    }
    // The sprite still sits at (0, 0): its rectangle is relative to its centre.
    const RECT r = sprite->GetBounds();
    // The limits leave one pixel of the sprite on the screen, so that Move does not drop it at
    // once. With a half width of 20 and a picture 640 wide, x runs from -19, where the right side
    // is at 1, to 659, where the left side is at 639.
    POINT edge{0, 0};
    EdgePoint(edge, 1 - r.right, 1 - r.bottom, r.right + m_width - 1, r.bottom + m_height - 1, x, y,
              BehindDirection(s.direction));
    sprite->SetPosition(edge.x, edge.y, true);
    sprite->StartAnimation(time, true);
}

void ZELBehaviourScroll::SetVelocity(SpriteInfo& s) const {
    // In 1/65536 pixel per ms: speed 15 at scale 1 gives 12000, about 0.18 pixel per ms. Direction
    // 0 is up and y grows downwards, hence sine for x and negated cosine for y.
    const double v = s.speed * double(GetScale()) * 800;
    const double angle = s.direction * 3.1415927 * 0.005555555555555556;
    s.vx = ZELTruncate(v * std::sin(angle));
    s.vy = ZELTruncate(-v * std::cos(angle));
}

void ZELBehaviourScroll::Update(ZELScreenSaverView* view, int32_t now) {
    if (view != nullptr) view->GetPictureSize(&m_width, &m_height);
    while (view != nullptr && m_sprites.GetCount() < SpriteLimit()) {
        // Leaving the loop on failure is needed, since the count would not grow and the loop would
        // never end.
        if (!AddSprite(view, now, nullptr)) break;
        PlaySound(kEnterSound);
    }
    for (auto* node = m_sprites.GetFirst(); node;) {
        // The successor is fetched first because the node may be removed below. A sprite that is
        // no longer alive goes silently; only one that leaves the screen sounds kLeaveSound.
        auto* next = node->next;
        SpriteInfo* s = node->value;
        if (!IsAlive(s->sprite, now)) {
            m_sprites.RemoveNode(node);
            delete s;
        } else if (!Move(*s, now)) {
            m_sprites.RemoveNode(node);
            delete s;
            PlaySound(kLeaveSound);
        }
        node = next;
    }
    m_lastUpdate = now;
}

// Works in 1/65536 degree and carries the remainder over. With turn 2, speed 15 and 20 ms,
// direction 180 stays 180 and the fraction grows by 600; slow turns would otherwise be lost to
// rounding. The velocity is derived anew because it depends on the direction.
void ZELBehaviourScroll::Turn(SpriteInfo& s, int32_t dt) const {
    // In 64 bits: the product of three 16- and 32-bit numbers overflows 32.
    const int64_t d = int64_t(dt) * s.turn * s.speed + int64_t(s.direction) * 65536 + s.directionFraction;
    s.directionFraction = uint16_t(uint64_t(d));
    s.direction = int16_t(uint16_t(uint64_t(d >> 16)));
    SetVelocity(s);
    if (m_settings.rotateWithDirection) s.sprite->SetAngle(s.direction, false);
}

bool ZELBehaviourScroll::Move(SpriteInfo& s, int32_t now) {
    ZELSprite* sprite = s.sprite;
    const int32_t dt = int32_t(uint32_t(now) - uint32_t(m_lastUpdate));
    sprite->SetFrameForTime(now, false);
    if (s.turn != 0) Turn(s, dt);
    if (!m_settings.rotateWithDirection && s.spin != 0) {
        // Taken from the sprite's whole age, so rounding does not add up from frame to frame: spin
        // 5 after 2000 ms is 100 degrees, added to the direction.
        const int64_t spun = (int64_t(now) - s.startTime) * s.spin / 100;
        sprite->SetAngle(int32_t((s.direction + spun) % 360), false);
    }
    const POINT at = sprite->GetPosition();
    // Whole pixels and the kept fraction form one 16.16 number. From x 100 with vx 12000 and 10 ms
    // it is 6673600, which splits into pixel 101 and fraction 54464 for the next step.
    const int64_t x = int64_t(dt) * s.vx + int64_t(at.x) * 65536 + s.xFraction;
    const int64_t y = int64_t(dt) * s.vy + int64_t(at.y) * 65536 + s.yFraction;
    s.xFraction = uint16_t(uint64_t(x));
    s.yFraction = uint16_t(uint64_t(y));
    sprite->SetPosition(int32_t(uint32_t(uint64_t(x >> 16))), int32_t(uint32_t(uint64_t(y >> 16))), true);
    const RECT r = sprite->GetBounds();
    return r.right >= 0 && r.bottom >= 0 && r.left <= m_width && r.top <= m_height;
}

ZELHandover* ZELBehaviourScroll::Stop(ZELScreenSaverView* view, int32_t /*stopTime*/, int32_t /*now*/,
                                      bool keepPositions) {
    // The positions must be collected before the sprites are deleted.
    ZELHandover* handover = ZELHandOverPositions(m_sprites, keepPositions);
    DeleteSprites();
    PlaySound(view, kStopSound);
    StopSound(view, kRunningSound);
    return handover;
}

void ZELBehaviourScroll::ViewResized(ZELScreenSaverView* view) {
    const float oldScale = GetScale();
    UpdateScale(view);
    // The quotient of the two single-precision scales, not widened first.
    const float factor = oldScale != 0.0f ? GetScale() / oldScale : 1.0f;
    for (auto* node = m_sprites.GetFirst(); node; node = node->next) {
        SpriteInfo& s = *node->value;
        s.sprite->SetScale(GetScale(), false);
        const POINT at = s.sprite->GetPosition();
        s.sprite->SetPosition(ZELTruncate(at.x * factor), ZELTruncate(at.y * factor), true);
        // Velocities scale along with the positions, so a sprite still needs the same time to
        // cross the picture: going from scale 1 to 2, x 100 becomes 200 and vx 12000 becomes
        // 24000.
        s.vx = ZELTruncate(s.vx * factor);
        s.vy = ZELTruncate(s.vy * factor);
    }
}
