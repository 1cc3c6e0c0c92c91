/*
 * Scatters sprites over the picture and plays them where they stand. When imprinting, a sprite
 * that has run for its actor's total duration is stamped into the view's background surface and
 * replaced by a new one at a random place, so the pictures build up. Start fills the list, Update
 * walks it, and Stop empties it after taking the positions for the next set. Start only adds
 * sprites, so Stop has to come between two starts.
 */
#include "ZELBehaviourBlank.h"

#include <algorithm>
#include <vector>

#include "GfxLib/TQDXBlitter.h"
#include "GfxLib/TQDXObjectSurface.h"
#include "GfxLib/TQGfxRect.h"
#include "GfxLib/TQTexMapBlitter.h"
#include "ZELActor.h"
#include "ZELHandover.h"
#include "ZELInt32.h"
#include "ZELRecordReader.h"
#include "ZELScreenSaverView.h"
#include "ZELSprite.h"
#include "ZELSpriteSet.h"
#include "ZELTruncate.h"
#include "platform/Platform.h"

const ZELBehaviourId ZELBehaviourBlank::kId(0x36994D50u, 0x11D2E1ACu, 0x0000E380u, 0x00000000u);

namespace {

const int32_t kEvents[] = {ZELBehaviour::kRunningSound, ZELBehaviour::kStartSound, ZELBehaviour::kStopSound,
                           ZELBehaviourBlank::kImprintedSound, ZELBehaviourBlank::kFreshSound};

}  // namespace

ZELBehaviourBlank::ZELBehaviourBlank(const ZELBehaviourId& id) : ZELBehaviour(id) {
    SetDefaults();
    GetSounds().CreateForEvents(kEvents, int32_t(std::size(kEvents)));
}

// The list holds plain pointers, so the records must be deleted by hand; each one then gives its
// sprite back to the view.
ZELBehaviourBlank::~ZELBehaviourBlank() { DeleteSprites(); }

void ZELBehaviourBlank::SetDefaults() { m_settings = Settings{}; }

void ZELBehaviourBlank::Load(TQFolderFile& reader) {
    ZELNextFolder record(reader);
    Settings& s = m_settings;
    s.spriteCount = ReadFieldOr<int32_t>(reader, 5);
    s.imprint = ReadFlagOr(reader, false);
    s.interval = ReadFieldOr<int32_t>(reader, 0);
    s.randomStartFrame = ReadFlagOr(reader, false);
    s.angle = ReadFieldOr<int32_t>(reader, -1);
    s.angleVariation = ReadFieldOr<int32_t>(reader, 0);
    s.restoreOnStop = ReadFlagOr(reader, false);
}

ZELBehaviour* ZELBehaviourBlank::Clone() const {
    auto* copy = new ZELBehaviourBlank(GetId());
    CopyCommonTo(*copy);
    copy->m_settings = m_settings;
    return copy;
}

void ZELBehaviourBlank::DeleteSprites() {
    while (!m_sprites.IsEmpty()) delete m_sprites.RemoveHead();
}

void ZELBehaviourBlank::Start(ZELScreenSaverView* view, int32_t startTime, int32_t /*endTime*/, int32_t /*now*/,
                              const ZELHandover* handover) {
    m_startTime = m_lastUpdate = startTime;
    m_lastPass = 0;
    UpdateScale(view);
    InitDistributions();
    if (view == nullptr || GetSpriteSet() == nullptr || GetSpriteSet()->GetActorCount() == 0) return;
    m_stamping = m_settings.imprint;
    // Imprinting starts from a fresh background, so earlier stamps do not show through.
    if (m_stamping) view->ResetBackgroundSurface();
    m_imprintStartPending = true;
    m_imprinted = false;
    // A count of zero or less adds no sprites. Sprites beyond the positions handed over get random
    // places.
    const int32_t count = std::min(m_settings.spriteCount, kMaxSprites);
    for (int32_t i = 0; i < count; ++i) {
        POINT at{0, 0};
        const bool given = HandoverPosition(handover, i, at);
        if (!AddSprite(view, startTime, given ? &at : nullptr)) break;
    }
    PlaySound(view, kStartSound);
    PlaySound(view, kRunningSound);
}

int32_t ZELBehaviourBlank::ChooseAngle() const {
    int32_t a = m_settings.angle;
    // A negative setting means upright and 360 or more means a random angle from 0 to 358; values
    // between are used as they are.
    if (a < 0)
        a = 0;
    else if (a >= 360)
        a = platform::crt::rand() % 359;
    const int32_t variation = m_settings.angleVariation;
    if (variation > 0) {
        // The spread runs from -variation to variation - 1. With an angle of 10 and a variation of
        // 30 the result lies between -20 and 39, and -20 becomes 340.
        const int32_t spread = platform::crt::rand() % zel32::Mul(2, variation);
        a = zel32::Add(a, zel32::Sub(spread, variation));
        if (a < 0) a += 360;
    }
    return a;
}

bool ZELBehaviourBlank::AddSprite(ZELScreenSaverView* view, int32_t time, const POINT* at) {
    // Scaled first: a sprite is measured, and can be turned, only once its
    // geometry has been worked out on its parent.
    ZELSprite* sprite = NewSprite(view);
    if (sprite == nullptr) return false;
    auto* s = new SpriteInfo(sprite, time);
    sprite->SetAngle(ChooseAngle(), true);
    // An actor that takes no time has no point to start at but its first.
    const int32_t duration = sprite->GetActor()->GetTotalDuration();
    // The offset shifts only which frame is shown, not the sprite's age. A duration of 800 gives
    // offsets from 0 to 799.
    if (m_settings.randomStartFrame && duration != 0) s->timeOffset = platform::crt::rand() % duration;
    POINT position{0, 0};
    if (at != nullptr) {
        position = *at;
    } else {
        int width = 0;
        int height = 0;
        view->GetPictureSize(&width, &height);
        // The lower limit of 1 avoids a remainder by zero when the picture has no size.
        position.x = platform::crt::rand() % std::max(width, 1);
        position.y = platform::crt::rand() % std::max(height, 1);
    }
    sprite->SetPosition(position.x, position.y, true);
    sprite->StartAnimation(time, true);
    // Added at the head so that Update, which walks towards the tail, does not meet a replacement
    // in the pass that made it.
    m_sprites.AddHead(s);
    return true;
}

void ZELBehaviourBlank::ShowFrames(int32_t now) {
    for (auto* node = m_sprites.GetFirst(); node; node = node->next)
        node->value->sprite->SetFrameForTime(zel32::Add(now, node->value->timeOffset), true);
}

void ZELBehaviourBlank::Update(ZELScreenSaverView* view, int32_t now) {
    if (m_settings.imprint) {
        if (m_imprintStartPending) {
            PlaySound(kFreshSound);
            m_imprintStartPending = false;
        }
        const int32_t elapsed = zel32::Sub(now, m_startTime);
        // Between passes only the frames move on; nothing is removed or stamped. With an interval
        // of 200 and the last pass at 1000, an update at 1150 stops here and one at 1200 goes on.
        // Without imprinting each update is a full pass.
        if (elapsed < zel32::Add(m_settings.interval, m_lastPass)) {
            ShowFrames(now);
            m_lastUpdate = now;
            return;
        }
        m_lastPass = elapsed;
    }
    for (auto* node = m_sprites.GetFirst(); node;) {
        // Read before the node can be removed, so the walk does not depend on a node that has left
        // the list.
        auto* next = node->next;
        SpriteInfo* s = node->value;
        // Tested before imprinting, so a sprite whose lifetime is over goes without a stamp and
        // without a replacement.
        if (!IsAlive(s->sprite, now)) {
            m_sprites.RemoveNode(node);
            delete s;
        } else if (Imprinted(view, *s, now)) {
            m_sprites.RemoveNode(node);
            delete s;
            // m_lastUpdate still holds the previous update's time here, so the replacement's age
            // counts from then.
            AddSprite(view, m_lastUpdate, nullptr);
        }
        node = next;
    }
    // Sounded once for the pass, however many sprites were stamped in it.
    if (m_imprinted) {
        PlaySound(kImprintedSound);
        m_imprinted = false;
    }
    m_lastUpdate = now;
}

bool ZELBehaviourBlank::Imprinted(ZELScreenSaverView* view, SpriteInfo& s, int32_t now) {
    // Done before any of the tests, because on a full pass this is what advances the animation,
    // with or without imprinting.
    s.sprite->SetFrameForTime(zel32::Add(now, s.timeOffset), true);
    TQDXObjectSurface* background = m_stamping && view ? view->GetBackgroundSurface() : nullptr;
    if (!m_settings.imprint || background == nullptr) return false;
    // Age counts from the record's start time and leaves out the random offset, so a sprite
    // starting mid-animation still stays for the full duration. One whose actor takes no time is
    // stamped on its first pass.
    if (int64_t(now) - s.startTime < s.sprite->GetActor()->GetTotalDuration()) return false;
    Stamp(*s.sprite, *background);
    m_imprinted = true;
    // Makes the next update play the fresh sound for the replacement.
    m_imprintStartPending = true;
    return true;
}

// The sprite's picture as it is shown now: turned ones through their own
// texture mapping, the others (scaled or not) blitted at their shown size,
// centred on the sprite's position.
void ZELBehaviourBlank::Stamp(ZELSprite& sprite, TQGfxSurface& background) {
    if (auto* mapper = dynamic_cast<TQTexMapBlitter*>(sprite.GetBlitter())) {
        const TQTexMapData& shape = mapper->GetTexMapData();
        if (!shape.HasPolygon()) return;
        // The corners are copied so the stamp draws the same turned shape with a blitter of its
        // own, aimed at the background instead of the screen.
        std::vector<POINT> source;
        std::vector<POINT> destination;
        for (int32_t i = 0; i < shape.GetCount(); ++i) {
            source.push_back(shape.SourcePoint(i));
            destination.push_back(shape.DestPoint(i));
        }
        TQTexMapBlitter stamp(&sprite, &background);
        // The stamp's polygon must not move the sprite's own place.
        stamp.GetTexMapData().SetParent(nullptr);
        stamp.GetTexMapData().SetPolygon(shape.GetCount(), source.data(), destination.data());
        RECT frame{0, 0, 0, 0};
        sprite.GetActor()->GetFrameRect(sprite.GetFrameIndex(), frame);
        // Cut to the background, so a shape wholly outside it draws nothing and one partly outside
        // invalidates only what it covers.
        const RECT area = TQIntersectRects(stamp.GetTexMapData().GetBounds(), background.GetRect());
        if (TQIsRectEmpty(area)) return;
        stamp.BlitRects(frame, area, area);
        background.Invalidate(area);
        return;
    }
    const RECT shown = sprite.GetClipRect();
    const LONG width = shown.right - shown.left;
    const LONG height = shown.bottom - shown.top;
    const POINT at = sprite.GetPosition();
    // The far edges add the full width and height to the near ones, so an odd size loses no pixel:
    // a width of 41 at x = 100 covers 80 to 121.
    const RECT place{at.x - width / 2, at.y - height / 2, at.x - width / 2 + width, at.y - height / 2 + height};
    TQDXBlitter stamp(&sprite, &background);
    stamp.BlitRects(sprite.GetRect(), place, background.GetRect());
    background.Invalidate(TQIntersectRects(place, background.GetRect()));
}

ZELHandover* ZELBehaviourBlank::Stop(ZELScreenSaverView* view, int32_t /*stopTime*/, int32_t /*now*/,
                                     bool keepPositions) {
    // Without this setting the stamped pictures stay in the background after the set stops.
    if (m_settings.restoreOnStop && view != nullptr) view->ResetBackgroundSurface();
    // Must come before DeleteSprites, which empties the list the positions are taken from.
    ZELHandover* handover = ZELHandOverPositions(m_sprites, keepPositions);
    DeleteSprites();
    m_stamping = false;
    PlaySound(view, kStopSound);
    StopSound(view, kRunningSound);
    return handover;
}

void ZELBehaviourBlank::ViewResized(ZELScreenSaverView* view) {
    // Kept before UpdateScale overwrites it. The places were random, so they cannot be worked out
    // again and are moved in proportion: from scale 1.0 to 1.25, x = 200 becomes 250.
    const float oldScale = GetScale();
    UpdateScale(view);
    const float factor = GetScale() / oldScale;
    for (auto* node = m_sprites.GetFirst(); node; node = node->next) {
        ZELSprite& sprite = *node->value->sprite;
        sprite.SetScale(GetScale(), true);
        const POINT at = sprite.GetPosition();
        sprite.SetPosition(ZELTruncate(at.x * factor), ZELTruncate(at.y * factor), true);
    }
}
