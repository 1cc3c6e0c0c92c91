/*
 * Runs one scene of moving sprites and starts it over once all of them rest. Start measures the
 * screen and creates the sprites; each Update then moves them by the time since m_lastUpdate.
 * m_settledTime switches between two modes: while it is 0 the sprites move, and once set they stay
 * as they are until the restart delay has run out. Stop deletes the sprites and can hand their
 * positions to the next behaviour. Load and Clone deal with the settings only, not with a running
 * scene.
 */
#include "ZELBehaviourBounce.h"

#include <algorithm>
#include <cmath>

#include "ZELHandover.h"
#include "ZELInt32.h"
#include "ZELRecordReader.h"
#include "ZELScreenSaverView.h"
#include "ZELSprite.h"
#include "ZELSpriteSet.h"
#include "ZELTruncate.h"
#include "platform/Platform.h"

// ToText shows these words in byte order: 0x11D2B1B6 lies in little-endian memory as B6 B1 D2 11
// and so prints as b1b6-11d2.
const ZELBehaviourId ZELBehaviourBounce::kId(0x46CD2BB0u, 0x11D2B1B6u, 0x00007D80u, 0x00000000u);

namespace {

const int32_t kEvents[] = {ZELBehaviour::kRunningSound,           ZELBehaviour::kStartSound,
                           ZELBehaviour::kStopSound,              ZELBehaviourBounce::kEdgeSound,
                           ZELBehaviourBounce::kCollisionSound,   ZELBehaviourBounce::kGravitySideSound};

// A screen size as the random placement divides by it: never 0.
int32_t Divisor(float size) { return std::max(ZELTruncate(size), 1); }

}  // namespace

ZELBehaviourBounce::ZELBehaviourBounce(const ZELBehaviourId& id) : ZELBehaviour(id) {
    SetDefaults();
    GetSounds().CreateForEvents(kEvents, int32_t(std::size(kEvents)));
}

ZELBehaviourBounce::~ZELBehaviourBounce() { DeleteSprites(); }

void ZELBehaviourBounce::SetDefaults() { m_settings = Settings{}; }

void ZELBehaviourBounce::Load(TQFolderFile& reader) {
    ZELNextFolder record(reader);
    Settings& s = m_settings;
    // A missing field takes the value older records meant by its absence,
    // not the one a new behaviour starts with.
    s.spriteCount = ReadFieldOr<int32_t>(reader, 5);
    s.speed = ReadFieldOr<int32_t>(reader, 100);
    s.collide = ReadFlagOr(reader, false);
    s.reservedFlag = ReadFlagOr(reader, false);
    s.enterFromEdges = ReadFlagOr(reader, false);
    // A record that ends before this field gets no gravity and, further down, a restart delay of
    // 0, so its scene never starts over. A new behaviour has downward gravity and 5000 ms.
    s.gravityDirection = ReadFieldOr<int32_t>(reader, kNone);
    s.gravity = ReadFieldOr<float>(reader, 20.0f);
    s.rotate = ReadFlagOr(reader, true);
    s.centreBounce = ReadFlagOr(reader, false);
    s.restartDelay = ReadFieldOr<int32_t>(reader, 0);
}

// The copy gets no sprites and no times, so it shows nothing until its own Start.
ZELBehaviour* ZELBehaviourBounce::Clone() const {
    auto* copy = new ZELBehaviourBounce(GetId());
    CopyCommonTo(*copy);
    copy->m_settings = m_settings;
    return copy;
}

std::vector<ZELBehaviourBounce::Motion> ZELBehaviourBounce::GetMotions() const {
    std::vector<Motion> motions;
    for (auto* node = m_sprites.GetFirst(); node; node = node->next) {
        const SpriteInfo& s = *node->value;
        motions.push_back(Motion{s.x, s.y, s.vx, s.vy, s.settled});
    }
    return motions;
}

void ZELBehaviourBounce::ReadScreenSize(ZELScreenSaverView* view) {
    int width = 0;
    int height = 0;
    view->GetPictureSize(&width, &height);
    m_screenWidth = float(width);
    m_screenHeight = float(height);
}

void ZELBehaviourBounce::Start(ZELScreenSaverView* view, int32_t startTime, int32_t /*endTime*/,
                               int32_t /*now*/, const ZELHandover* handover) {
    // The first Update measures its step from m_lastUpdate, so it covers exactly the time since
    // the start.
    m_startTime = m_lastUpdate = startTime;
    m_settledTime = 0;
    if (view == nullptr || GetSpriteSet() == nullptr || GetSpriteSet()->GetActorCount() == 0) return;
    UpdateScale(view);
    InitDistributions();
    // Must come before CreateSprites, since AddSprite picks its random places within these sizes.
    ReadScreenSize(view);
    CreateSprites(view, startTime, handover);
    PlaySound(view, kStartSound);
    PlaySound(view, kRunningSound);
}

// Positions from the handover are used up to their number; the remaining sprites are placed by
// AddSprite. A count of 0 or less makes none.
void ZELBehaviourBounce::CreateSprites(ZELScreenSaverView* view, int32_t time, const ZELHandover* handover) {
    const int32_t count = std::min(m_settings.spriteCount, kMaxSprites);
    for (int32_t i = 0; i < count; ++i) {
        POINT at{0, 0};
        const bool given = HandoverPosition(handover, i, at);
        AddSprite(view, time, given ? &at : nullptr);
    }
}

// One random number gives both the distance from the edge (0 to 99 pixels) and the place along it.
// With q = 5678, side 1, a sprite 60 wide and a screen of 800 by 600, d is 78, x is 78 + 60 + 800
// = 938 and y is 5678 % 600 = 278. Adding the sprite's full size keeps it wholly outside at first.
POINT ZELBehaviourBounce::EdgeEntry(const RECT& r) const {
    const int32_t q = platform::crt::rand();
    const int32_t d = q % 100;
    const int32_t side = platform::crt::rand() % 4;
    const int32_t w = Divisor(m_screenWidth);
    const int32_t h = Divisor(m_screenHeight);
    switch (side) {
    case 0: return POINT{q % w, r.top - r.bottom - d};                      // above the top edge
    case 1: return POINT{d + (r.right - r.left + w), q % h};                // right of the right edge
    case 2: return POINT{q % w, r.bottom - r.top + h + d};                  // below the bottom edge
    default: return POINT{r.left - r.right - d, q % h};                     // left of the left edge
    }
}

bool ZELBehaviourBounce::AddSprite(ZELScreenSaverView* view, int32_t time, const POINT* at) {
    ZELSprite* sprite = NewSprite(view);
    if (sprite == nullptr) return false;
    auto* s = new SpriteInfo(sprite);
    POINT position{0, 0};
    if (at != nullptr) {
        position = *at;
    } else if (m_settings.enterFromEdges) {
        position = EdgeEntry(sprite->GetBounds());
    } else {
        position.x = platform::crt::rand() % Divisor(m_screenWidth);
        position.y = platform::crt::rand() % Divisor(m_screenHeight);
    }
    s->x = float(position.x);
    s->y = float(position.y);
    s->ix = position.x;
    s->iy = position.y;
    sprite->SetPosition(position.x, position.y, true);

    const int32_t degrees = platform::crt::rand() % 360;
    // Degrees to radians. Here 0 points down the screen and 90 to the right: at speed 30, 90
    // degrees gives vx = 30 and vy of about 0, which Move turns into 0.6 pixels per ms at scale 1.
    s->angle = float(degrees) * 3.1415927f * float(0.005555555555555556);
    const float speed = float(m_settings.speed);
    s->vx = std::sin(s->angle) * speed;
    s->vy = std::cos(s->angle) * speed;
    s->settled = false;

    sprite->StartAnimation(time, true);
    m_sprites.AddHead(s);
    PlaySound(kCreatedSound);
    return true;
}

void ZELBehaviourBounce::DeleteSprites() {
    while (!m_sprites.IsEmpty()) delete m_sprites.RemoveHead();
}

void ZELBehaviourBounce::Update(ZELScreenSaverView* view, int32_t now) {
    if (m_settledTime != 0) {
        // With rest noted at 20000 and a delay of 5000, the restart comes at the first update
        // later than 25000. The old sprites go first, or the new ones would add to them.
        if (m_settings.restartDelay != 0 && zel32::Add(m_settledTime, m_settings.restartDelay) < now) {
            DeleteSprites();
            CreateSprites(view, now, nullptr);
            m_settledTime = 0;
        }
    } else if (!m_sprites.IsEmpty()) {
        UpdateSprites(now);
    } else {
        // Reached when every sprite has died or none was made; an empty scene waits out the delay
        // like a resting one.
        m_settledTime = now;
    }
    // Set only after the sprites have moved, because Move subtracts it from now to get the length
    // of the step.
    m_lastUpdate = now;
}

void ZELBehaviourBounce::UpdateSprites(int32_t now) {
    bool allSettled = true;
    for (auto* node = m_sprites.GetFirst(); node;) {
        auto* next = node->next;
        SpriteInfo* s = node->value;
        // Read before Move, so a sprite that comes to rest in this pass counts from the next one
        // on. A sprite that dies while moving likewise delays the rest by a pass.
        allSettled = allSettled && s->settled;
        if (IsAlive(s->sprite, now)) {
            Move(*s, now);
        } else {
            m_sprites.RemoveNode(node);
            delete s;
            PlaySound(kDiedSound);
        }
        node = next;
    }
    if (allSettled) m_settledTime = now;
}

ZELHandover* ZELBehaviourBounce::Stop(ZELScreenSaverView* view, int32_t /*stopTime*/, int32_t /*now*/,
                                      bool keepPositions) {
    // The caller owns the handover. Positions go in newest first and must be taken before the
    // sprites are deleted.
    ZELHandover* handover = keepPositions ? new ZELHandover : nullptr;
    for (auto* node = m_sprites.GetFirst(); node && handover; node = node->next)
        handover->Add(POINT{node->value->ix, node->value->iy});
    DeleteSprites();
    PlaySound(view, kStopSound);
    StopSound(view, kRunningSound);
    return handover;
}

void ZELBehaviourBounce::ViewResized(ZELScreenSaverView* view) {
    if (view == nullptr) return;
    const float oldScale = GetScale();
    UpdateScale(view);
    // The old scale has to be read before UpdateScale. Going from 1 to 0.5 moves a sprite from x =
    // 400 to 200; velocities stay as they are, since Move applies the scale itself.
    const float factor = GetScale() / oldScale;
    for (auto* node = m_sprites.GetFirst(); node; node = node->next) {
        SpriteInfo& s = *node->value;
        s.sprite->SetScale(GetScale(), true);
        s.x *= factor;
        s.y *= factor;
        PlaceSprite(s);
    }
    ReadScreenSize(view);
}
