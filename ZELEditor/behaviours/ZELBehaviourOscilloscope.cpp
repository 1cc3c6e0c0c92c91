/*
 * Moves sprites along a curve made of two summed sines across and two summed cosines down, with
 * each sprite shifted along it by its index. Each update works the position out afresh from the
 * time since Start, so a missed update does not shift the course. PhaseAt decides whether the set
 * flies in, follows the curve or flies out; PlaceSprite takes the point from CurvePoint and,
 * during a flight, mixes it with the one from FarPoint. Start must run first, as it sets the times
 * and creates the sprites.
 */
#include "ZELBehaviourOscilloscope.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "ZELHandover.h"
#include "ZELInt32.h"
#include "ZELRecordReader.h"
#include "ZELScreenSaverView.h"
#include "ZELSprite.h"
#include "ZELScreenCoordinate.h"
#include "ZELTruncate.h"
#include "platform/Platform.h"

const ZELBehaviourId ZELBehaviourOscilloscope::kId(0xA023D430u, 0x11D2E1A5u, 0x0000E380u, 0x00000000u);

namespace {

const int32_t kEvents[] = {ZELBehaviour::kRunningSound, ZELBehaviour::kStartSound, ZELBehaviour::kStopSound,
                           ZELBehaviourOscilloscope::kIntroSound, ZELBehaviourOscilloscope::kOutroSound};

// Weight 0 gives `from` and 1 gives `to`: between 0 and 200 a weight of 0.25 is 50. The weight is
// not limited here.
int32_t Towards(int32_t from, int32_t to, double w) { return ZELTruncate((1 - w) * from + w * to); }

}  // namespace

ZELBehaviourOscilloscope::ZELBehaviourOscilloscope(const ZELBehaviourId& id) : ZELBehaviour(id) {
    SetDefaults();
    GetSounds().CreateForEvents(kEvents, int32_t(std::size(kEvents)));
}

ZELBehaviourOscilloscope::~ZELBehaviourOscilloscope() { DeleteSprites(); }

void ZELBehaviourOscilloscope::SetDefaults() { m_settings = Settings{}; }

void ZELBehaviourOscilloscope::Load(TQFolderFile& reader) {
    ZELNextFolder record(reader);
    Settings& s = m_settings;
    // A missing field takes the value older records meant by its absence.
    s.spriteCount = ReadFieldOr<int32_t>(reader, 10);
    // The record holds the second set of factors before the first, so the reads must stay in this
    // order.
    s.xTime2 = ReadFieldOr<int32_t>(reader, 30);
    s.yTime2 = ReadFieldOr<int32_t>(reader, 30);
    s.xPlace2 = ReadFieldOr<int32_t>(reader, 10);
    s.yPlace2 = ReadFieldOr<int32_t>(reader, 10);
    s.xTime1 = ReadFieldOr<int32_t>(reader, 0);
    s.yTime1 = ReadFieldOr<int32_t>(reader, 0);
    s.xPlace1 = ReadFieldOr<int32_t>(reader, 30);
    s.yPlace1 = ReadFieldOr<int32_t>(reader, 30);
    s.introTime = ReadFieldOr<int32_t>(reader, 0);
    s.outroTime = ReadFieldOr<int32_t>(reader, 0);
}

// Only settings are copied; the sprites and the running times stay with the original.
ZELBehaviour* ZELBehaviourOscilloscope::Clone() const {
    auto* copy = new ZELBehaviourOscilloscope(GetId());
    CopyCommonTo(*copy);
    copy->m_settings = m_settings;
    return copy;
}

// A count of zero or less passes through and makes the loop in Start add nothing.
int32_t ZELBehaviourOscilloscope::SpriteLimit() const { return std::min(m_settings.spriteCount, kMaxSprites); }

void ZELBehaviourOscilloscope::DeleteSprites() {
    while (!m_sprites.IsEmpty()) delete m_sprites.RemoveHead();
}

void ZELBehaviourOscilloscope::Start(ZELScreenSaverView* view, int32_t startTime, int32_t endTime, int32_t /*now*/,
                                     const ZELHandover* handover) {
    m_startTime = m_lastUpdate = startTime;
    m_endTime = endTime;
    UpdateScale(view);
    m_introSoundPending = m_outroSoundPending = true;
    InitDistributions();
    for (int32_t i = 0; i < SpriteLimit(); ++i) {
        POINT at{0, 0};
        const bool given = HandoverPosition(handover, i, at);
        // Ends at the first sprite that cannot be made, so the indices of those that exist have no
        // gaps.
        if (!AddSprite(view, startTime, given ? &at : nullptr)) break;
    }
    PlaySound(view, kStartSound);
    PlaySound(view, kRunningSound);
}

bool ZELBehaviourOscilloscope::AddSprite(ZELScreenSaverView* view, int32_t time, const POINT* at) {
    ZELSprite* sprite = NewSprite(view);
    if (sprite == nullptr) return false;
    // The count before insertion serves as index: 0, 1, 2 and so on. It stays with the sprite for
    // life and sets its place on the curve, its flight angle and its depth, even when other
    // sprites go.
    auto* s = new SpriteInfo(sprite, time, m_sprites.GetCount());
    sprite->SetSortDepth(s->index);
    if (at != nullptr) {
        // One handed-over position switches the whole set to its stored start points in FarPoint.
        // Sprites beyond the handed-over ones then fly from the random point chosen below.
        m_fromHandover = true;
        s->startX = at->x;
        s->startY = at->y;
        sprite->SetPosition(at->x, at->y, true);
    } else {
        int width = 0;
        int height = 0;
        view->GetPictureSize(&width, &height);
        s->startY = platform::crt::rand() % ZELScreenDivisor(height);
        s->startX = platform::crt::rand() % ZELScreenDivisor(width);
    }
    sprite->StartAnimation(time, true);
    // The newest sprite comes first in the list; places on the curve follow the index and not this
    // order.
    m_sprites.AddHead(s);
    return true;
}

void ZELBehaviourOscilloscope::Update(ZELScreenSaverView* view, int32_t now) {
    for (auto* node = m_sprites.GetFirst(); node;) {
        auto* next = node->next;
        SpriteInfo* s = node->value;
        // A count below 1 has to remove the sprites before they are placed, because CurvePoint and
        // FarPoint divide by it.
        if (view == nullptr || m_settings.spriteCount < 1 || !IsAlive(s->sprite, now)) {
            m_sprites.RemoveNode(node);
            delete s;
        } else {
            PlaceSprite(view, *s, now);
        }
        node = next;
    }
    m_lastUpdate = now;
}

ZELBehaviourOscilloscope::Phase ZELBehaviourOscilloscope::PhaseAt(int32_t now) {
    const int32_t e = zel32::Sub(now, m_startTime);
    // The settings hold the flight times in hundreds of the clock's units, so 20 means 2000.
    const int32_t intro = zel32::Mul(m_settings.introTime, 100);
    const int32_t outro = zel32::Mul(m_settings.outroTime, 100);
    Phase phase;
    // Before the start a set without a fly-in time is already on the curve.
    if (e < intro && intro != 0) {
        if (m_introSoundPending) {
            PlaySound(kIntroSound);
            m_outroSoundPending = true;
        }
        // Grows from 0 to 1 over the fly-in: 500 of 2000 gives 0.25. With f at 0, the sprites head
        // for the point where the curve begins.
        phase.w = double(e) / intro;
        phase.moving = true;
        phase.f = 0;
    } else if (m_endTime == -1 || zel32::Sub(m_endTime, outro) >= now || outro == 0) {
        // Without a fly-out time the sprites stay on the curve to the end.
        phase.f = zel32::Sub(e, intro);
    } else {
        if (m_outroSoundPending) {
            PlaySound(kOutroSound);
            m_introSoundPending = true;
        }
        const int32_t both = zel32::Mul(zel32::Add(m_settings.outroTime, m_settings.introTime), 100);
        // Freezes the curve at the moment the fly-out begins. With start 0, end 10000, fly-in 2000
        // and fly-out 1000, f stays at 7000, the value reached at 9000; the weight then falls from
        // 1 at 9000 to 0 at 10000.
        phase.f = zel32::Sub(zel32::Sub(m_endTime, both), m_startTime);
        phase.w = 1 - (double(e) - phase.f - intro) / outro;
        phase.moving = true;
    }
    return phase;
}

POINT ZELBehaviourOscilloscope::CurvePoint(int32_t index, int32_t f, int32_t width, int32_t height) const {
    const Settings& s = m_settings;
    // A time factor of 1 completes one cycle in 50000 units of f, a factor of 30 thirty of them.
    // As the factors are whole numbers, the course repeats after 50000.
    const double m = f * 6.2831855 * 0.00002;
    // Spreads the set over 0.8 pi, which the place factors then multiply. The sprite count must
    // not be zero.
    const double o = index * 2.5132742 / s.spriteCount;
    // The two sines add up to -2 to 2, so x stays between 0.1 and 0.9 of the width: 100 to 900 for
    // a width of 1000.
    const double x = ((std::sin(m * s.xTime1 + o * s.xPlace1) + std::sin(m * s.xTime2 + o * s.xPlace2)) * 0.2 + 0.5) * width;
    const double y = ((std::cos(m * s.yTime1 + o * s.yPlace1) + std::cos(m * s.yTime2 + o * s.yPlace2)) * 0.2 + 0.5) * height;
    return POINT{ZELTruncate(x), ZELTruncate(y)};
}

POINT ZELBehaviourOscilloscope::FarPoint(const SpriteInfo& s, POINT onCurve, int32_t width, int32_t height) const {
    if (m_fromHandover) return POINT{s.startX, s.startY};
    // The screen grown by the sprite's extent around its position.
    const RECT bounds = s.sprite->GetBounds();
    const POINT at = s.sprite->GetPosition();
    // Gives each sprite its own direction: index 3 of 10 flies at 108 degrees. Multiplied in 64
    // bits, as a large index times 360 might not fit in 32.
    const int32_t angle = int32_t(int64_t(s.index) * 360 / m_settings.spriteCount);
    POINT far{0, 0};
    // With bounds from 90 to 110 around a position of 100, the area runs from -10 to width + 10,
    // so a sprite on its edge is just out of view.
    EdgePoint(far, bounds.left - at.x, bounds.top - at.y, width + (bounds.right - at.x), height + (bounds.bottom - at.y),
              onCurve.x, onCurve.y, angle);
    return far;
}

void ZELBehaviourOscilloscope::PlaceSprite(ZELScreenSaverView* view, SpriteInfo& s, int32_t now) {
    int width = 0;
    int height = 0;
    view->GetPictureSize(&width, &height);
    s.sprite->SetFrameForTime(now, false);
    const Phase phase = PhaseAt(now);
    POINT at = CurvePoint(s.index, phase.f, width, height);
    if (phase.moving) {
        const POINT far = FarPoint(s, at, width, height);
        // The far point always has weight 0 and the curve weight 1, so one formula serves both
        // flights; the fly-out merely lets the weight fall.
        at = POINT{Towards(far.x, at.x, phase.w), Towards(far.y, at.y, phase.w)};
    }
    s.sprite->SetPosition(at.x, at.y, true);
}

ZELHandover* ZELBehaviourOscilloscope::Stop(ZELScreenSaverView* view, int32_t /*stopTime*/, int32_t /*now*/,
                                            bool keepPositions) {
    // Must come before DeleteSprites, since the positions are taken from the living sprites.
    ZELHandover* handover = ZELHandOverPositions(m_sprites, keepPositions);
    DeleteSprites();
    PlaySound(view, kStopSound);
    StopSound(view, kRunningSound);
    return handover;
}

void ZELBehaviourOscilloscope::ViewResized(ZELScreenSaverView* view) {
    const float oldScale = GetScale();
    UpdateScale(view);
    // The quotient of the two single-precision scales, not widened first.
    const float factor = oldScale != 0.0f ? GetScale() / oldScale : 1.0f;
    for (auto* node = m_sprites.GetFirst(); node; node = node->next) {
        ZELSprite* sprite = node->value->sprite;
        sprite->SetScale(GetScale(), false);
        const POINT at = sprite->GetPosition();
        // Holds only until the next Update, which places the sprites anew from the picture size.
        sprite->SetPosition(ZELTruncate(at.x * factor), ZELTruncate(at.y * factor), true);
    }
}
