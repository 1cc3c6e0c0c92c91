/*
 * Moves one sprite through entering, holding, exiting and done. Start creates the sprite and
 * ComputePositions fixes its home, entry and exit points; after that Move works out the place
 * afresh from the time given, so uneven frames do not add up to drift. m_phaseStart marks the
 * start of the whole cycle, not of the current phase, and the later phases add the earlier
 * durations to it. Move tests the phases in order, so one call can pass through several of them.
 */
#include "ZELBehaviourBanner.h"

#include "ZELInt32.h"
#include "ZELRecordReader.h"
#include "ZELScreenCoordinate.h"
#include "ZELScreenSaverView.h"
#include "ZELSprite.h"
#include "ZELTruncate.h"

const ZELBehaviourId ZELBehaviourBanner::kId(0xA15BAC50u, 0x11D2C2EDu, 0x00009080u, 0x00000000u);

namespace {

const int32_t kEvents[] = {ZELBehaviour::kRunningSound,     ZELBehaviour::kStartSound,
                           ZELBehaviour::kStopSound,        ZELBehaviourBanner::kEntrySound,
                           ZELBehaviourBanner::kHomeSound,  ZELBehaviourBanner::kExitSound};

using zel32::Add;
using zel32::Div;
using zel32::Mul;
using zel32::Sub;

// (a * wa + b * wb) / total: a point between two others, in the stored
// records' 32-bit arithmetic.
int32_t Between(int32_t a, int32_t wa, int32_t b, int32_t wb, int32_t total) {
    // A weighted mean whose weights add up to `total`, which callers keep from being zero. With a
    // = 100, wa = 250, b = 0, wb = 750 and total = 1000 the result is 25.
    return Div(Add(Mul(a, wa), Mul(b, wb)), total);
}

}  // namespace

ZELBehaviourBanner::ZELBehaviourBanner(const ZELBehaviourId& id) : ZELBehaviour(id) {
    SetDefaults();
    GetSounds().CreateForEvents(kEvents, int32_t(std::size(kEvents)));
}

ZELBehaviourBanner::~ZELBehaviourBanner() = default;

void ZELBehaviourBanner::SetDefaults() { m_settings = Settings{}; }

void ZELBehaviourBanner::Load(TQFolderFile& reader) {
    ZELNextFolder record(reader);
    Settings& s = m_settings;
    s.placement = ReadFieldOr<int32_t>(reader, kAbsolute);
    s.x = ReadFieldOr<int32_t>(reader, 0);
    s.y = ReadFieldOr<int32_t>(reader, 0);
    s.entryDuration = ReadFieldOr<int32_t>(reader, 0);
    // The direction is read only after a non-zero duration, so this test decides which stored
    // field the next read takes. Otherwise the direction keeps the value it had.
    if (s.entryDuration != 0) s.entryDirection = ReadFieldOr<int32_t>(reader, 90);
    s.delayEntry = ReadFlagOr(reader, false);
    s.entryDelay = ReadFieldOr<int32_t>(reader, 0);
    s.exitDuration = ReadFieldOr<int32_t>(reader, 0);
    if (s.exitDuration != 0) s.exitDirection = ReadFieldOr<int32_t>(reader, 90);
    s.exitAfterHold = ReadFlagOr(reader, false);
    s.holdTime = ReadFieldOr<int32_t>(reader, 0);
}

ZELBehaviour* ZELBehaviourBanner::Clone() const {
    auto* copy = new ZELBehaviourBanner(GetId());
    CopyCommonTo(*copy);
    copy->m_settings = m_settings;
    return copy;
}

void ZELBehaviourBanner::Start(ZELScreenSaverView* view, int32_t startTime, int32_t endTime, int32_t /*now*/,
                               const ZELHandover* /*handover*/) {
    m_phaseStart = m_lastUpdate = startTime;
    m_endTime = endTime;
    // The scale and the distributions must be ready before MakeSprite, which uses both through
    // NewSprite.
    UpdateScale(view);
    InitDistributions();
    MakeSprite(view, startTime);
    PlaySound(view, kStartSound);
    PlaySound(view, kRunningSound);
}

void ZELBehaviourBanner::MakeSprite(ZELScreenSaverView* view, int32_t time) {
    m_sprite.reset();
    ZELSprite* sprite = NewSprite(view);
    if (sprite == nullptr) return;
    m_sprite = std::make_unique<ZELBehaviour::SpriteInfo>(sprite);
    // Needs the record just made and the sprite already scaled, since the points depend on its
    // bounds. Move at the end then puts the sprite in place without waiting for the first Update.
    ComputePositions(view);
    sprite->StartAnimation(time, true);
    m_visible = true;
    m_phaseStart = time;
    m_phase = kEntering;
    Move(time);
}

void ZELBehaviourBanner::ComputePositions(ZELScreenSaverView* view) {
    if (!m_sprite || view == nullptr) return;
    ZELSprite& sprite = *m_sprite->sprite;
    const RECT bounds = sprite.GetBounds();
    const POINT at = sprite.GetPosition();
    // The bounds relative to the sprite's position, which need not be its top left corner. Taking
    // rel.left away from x puts the visible left edge, not the position, at x.
    const RECT rel{Sub(bounds.left, at.x), Sub(bounds.top, at.y), Sub(bounds.right, at.x), Sub(bounds.bottom, at.y)};
    int w = 0;
    int h = 0;
    view->GetPictureSize(&w, &h);
    const int32_t x = ZELTruncate(double(GetScale() * float(m_settings.x)));
    const int32_t y = ZELTruncate(double(GetScale() * float(m_settings.y)));
    const int32_t placement = m_settings.placement;
    if (placement == kAbsolute) {
        m_home = POINT{Sub(x, rel.left), Sub(y, rel.top)};
    } else {
        const int32_t across = placement & kHorizontalBits;
        const int32_t down = placement & kVerticalBits;
        // For a sprite reaching 20 to each side in a picture 640 wide, with x = 0, centre gives
        // 300 + 20 = 320 and right gives 640 - 20 = 620, so its right edge touches 640.
        m_home.x = across == 0x08   ? Add(Div(w + rel.left - rel.right, 2), Sub(x, rel.left))
                   : across == 0x10 ? Sub(Add(x, w), rel.right)
                                    : Sub(x, rel.left);
        m_home.y = down == 0x02   ? Add(Div(h + rel.top - rel.bottom, 2), Sub(y, rel.top))
                   : down == 0x04 ? Sub(Add(y, h), rel.bottom)
                                  : Sub(y, rel.top);
    }
    // The range for the position, wider than the picture by the sprite's reach. With 20 to each
    // side and a width of 640 it runs from -20 to 660, where the sprite is just out of view.
    const RECT travel{rel.left, rel.top, Add(rel.right, w), Add(rel.bottom, h)};
    m_start = m_home;
    // The entry direction is the way the sprite travels, so its start is sought the opposite way:
    // moving right (90) looks along 270 and starts at the left. The exit direction is used as it
    // is.
    if (m_settings.entryDuration != 0)
        EdgePoint(m_start, travel.left, travel.top, travel.right, travel.bottom, m_home.x, m_home.y,
                  Add(m_settings.entryDirection, 180) % 360);
    m_end = m_home;
    if (m_settings.exitDuration != 0)
        EdgePoint(m_end, travel.left, travel.top, travel.right, travel.bottom, m_home.x, m_home.y,
                  m_settings.exitDirection);
}

void ZELBehaviourBanner::Update(ZELScreenSaverView* /*view*/, int32_t now) {
    Move(now);
    m_lastUpdate = now;
}

void ZELBehaviourBanner::Place(int32_t x, int32_t y) {
    m_sprite->sprite->SetPosition(ZELScreenCoordinate(x), ZELScreenCoordinate(y), true);
}

void ZELBehaviourBanner::Move(int32_t now) {
    if (!m_sprite) return;
    m_sprite->sprite->SetFrameForTime(now, true);
    // Plain tests rather than a switch: a phase that ends here lets the next one place the sprite
    // in the same call.
    if (m_phase == kEntering && !Enter(now)) return;
    if (m_phase == kHolding) Hold(now);
    if (m_phase == kExiting) Exit(now);
    if (m_phase == kDone) Finish(now);
}

bool ZELBehaviourBanner::Enter(int32_t now) {
    if (m_firstEntrySound) {
        PlaySound(kEntrySound);
        m_firstEntrySound = false;
    }
    const int32_t d = m_settings.entryDuration;
    int32_t e = Sub(now, m_phaseStart);
    // Goes straight to holding, which also keeps a zero duration out of the division below.
    if (d == 0) {
        m_phase = kHolding;
        PlaySound(kHomeSound);
        return true;
    }
    if (m_settings.delayEntry) {
        if (e < m_settings.entryDelay) {
            if (m_visible) {
                m_sprite->sprite->Hide(true);
                m_visible = false;
            }
            return false;
        }
        // Shown again by restarting its animation at the moment the delay ends, so it enters from
        // its first frames.
        if (!m_visible) {
            m_sprite->sprite->StartAnimation(now, true);
            m_visible = true;
        }
        // From here e counts movement only. With a delay of 500 and a duration of 1000, 750 ms
        // into the cycle gives e = 250, a quarter of the way home.
        e = Sub(e, m_settings.entryDelay);
    }
    if (d < e) {
        m_phase = kHolding;
        PlaySound(kHomeSound);
        return true;
    }
    Place(Between(m_home.x, e, m_start.x, Sub(d, e), d), Between(m_home.y, e, m_start.y, Sub(d, e), d));
    return true;
}

void ZELBehaviourBanner::Hold(int32_t now) {
    const int32_t exit = m_settings.exitDuration;
    if (exit != 0 && m_settings.exitAfterHold) {
        // With a cycle begun at 1000, an entry of 1000, a delay of 500 and a hold of 3000, the
        // sprite leaves once the time is past 5500.
        const int32_t leaveAt = Add(Add(Add(m_settings.entryDuration, m_phaseStart), Delay()), m_settings.holdTime);
        if (leaveAt < now) {
            m_phase = kExiting;
            PlaySound(kExitSound);
        }
    } else if (m_endTime != -1 && Sub(m_endTime, exit) < now) {
        // The exit is timed to finish at the set's end: an end of 10000 and an exit of 1000 start
        // it after 9000. An open end (-1) keeps the sprite at home.
        m_phase = kExiting;
        PlaySound(kExitSound);
    }
    if (m_phase == kHolding) Place(m_home.x, m_home.y);
}

void ZELBehaviourBanner::Exit(int32_t now) {
    const int32_t x = m_settings.exitDuration;
    if (x == 0) {
        m_phase = kDone;
        return;
    }
    if (m_settings.exitAfterHold) {
        // Time since the hold ended, using the same sum as leaveAt in Hold; the two must stay in
        // step or the sprite jumps when it starts to leave.
        const int32_t d = Sub(Sub(Sub(Sub(now, m_phaseStart), Delay()), m_settings.entryDuration), m_settings.holdTime);
        if (x < d) {
            m_phase = kDone;
            return;
        }
        Place(Add(m_home.x, Div(Mul(Sub(m_end.x, m_home.x), d), x)),
              Add(m_home.y, Div(Mul(d, Sub(m_end.y, m_home.y)), x)));
        return;
    }
    if (m_endTime < now || m_endTime == -1) {
        m_phase = kDone;
        return;
    }
    // d and left add up to x, as Between needs. With an end of 10000 and x = 1000, a time of 9250
    // gives 250 and 750, a quarter of the way out.
    const int32_t d = Add(x, Sub(now, m_endTime));
    const int32_t left = Sub(m_endTime, now);
    Place(Between(m_end.x, d, m_home.x, left, x), Between(m_end.y, d, m_home.y, left, x));
}

void ZELBehaviourBanner::Finish(int32_t now) {
    if (m_settings.delayEntry && m_settings.exitAfterHold) {
        // Moves a positive end time on by the length of the cycle just finished, before
        // m_phaseStart is overwritten.
        if (m_endTime > 0) m_endTime = Add(m_endTime, Sub(now, m_phaseStart));
        m_phaseStart = now;
        m_phase = kEntering;
        PlaySound(kEntrySound);
    }
    // A repeating sprite waits at its exit point until the next Move; otherwise the phase stays
    // done and it is put here on each call.
    Place(m_end.x, m_end.y);
}

ZELHandover* ZELBehaviourBanner::Stop(ZELScreenSaverView* view, int32_t /*stopTime*/, int32_t /*now*/,
                                      bool /*keepPositions*/) {
    m_sprite.reset();
    PlaySound(view, kStopSound);
    StopSound(view, kRunningSound);
    return nullptr;
}

void ZELBehaviourBanner::ViewResized(ZELScreenSaverView* view) {
    UpdateScale(view);
    if (!m_sprite) return;
    // Scaled before the points are worked out again, since they come from its bounds. Replaying
    // the last update's time then puts it at the same stage of its path.
    m_sprite->sprite->SetScale(GetScale(), true);
    ComputePositions(view);
    Move(m_lastUpdate);
}
