/*
 * Flies stars through a space with depth: each has a fixed point on a plane and a depth that
 * follows from its age, and dividing the one by the other gives its place on the screen. Update
 * launches at most one star a call, when m_nextSpawn has passed and there is room, then moves them
 * all and deletes those whose flight is over. Launch sets the time of the next launch through
 * ScheduleNextLaunch, which needs m_endTime, so Start stores the end before it launches the
 * handed-over stars.
 */
#include "ZELBehaviourStarField.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "ZELHandover.h"
#include "ZELInt32.h"
#include "ZELRecordReader.h"
#include "ZELScreenSaverView.h"
#include "ZELSprite.h"
#include "ZELSpriteSet.h"
#include "ZELTruncate.h"
#include "platform/Platform.h"

const ZELBehaviourId ZELBehaviourStarField::kId(0xDD530080u, 0x11D2DB5Au, 0x0000D380u, 0x00000000u);

namespace {

const int32_t kEvents[] = {ZELBehaviour::kRunningSound, ZELBehaviour::kStartSound, ZELBehaviour::kStopSound,
                           ZELBehaviourStarField::kLaunchSound, ZELBehaviourStarField::kLandSound};

// The plane the stars' points lie in, and the depth a flight starts at.
constexpr float kPlaneLeft = -4.0f;
constexpr float kPlaneTop = -3.0f;
constexpr float kPlaneRight = 4.0f;
constexpr float kPlaneBottom = 3.0f;
constexpr double kStartDepth = 10.0;

}  // namespace

ZELBehaviourStarField::ZELBehaviourStarField(const ZELBehaviourId& id) : ZELBehaviour(id) {
    SetDefaults();
    GetSounds().CreateForEvents(kEvents, int32_t(std::size(kEvents)));
}

ZELBehaviourStarField::~ZELBehaviourStarField() { DeleteSprites(); }

void ZELBehaviourStarField::SetDefaults() { m_settings = Settings{}; }

// The reads must keep this order, which is the record's; the second argument is what a missing
// field takes.
void ZELBehaviourStarField::Load(TQFolderFile& reader) {
    Settings& s = m_settings;
    s.starCount = ReadFieldOr<int32_t>(reader, 25);
    s.speed = ReadFieldOr<int32_t>(reader, 50);
    s.spread = ReadFieldOr<int32_t>(reader, 50);
    s.depth = ReadFieldOr<int32_t>(reader, 10);
    s.faceOutwards = ReadFlagOr(reader, false);
    s.spin = ReadFieldOr<int32_t>(reader, 0);
    s.twist = ReadFieldOr<int32_t>(reader, 0);
    s.towardsViewer = ReadFieldOr<int32_t>(reader, 1);
}

ZELBehaviour* ZELBehaviourStarField::Clone() const {
    auto* copy = new ZELBehaviourStarField(GetId());
    CopyCommonTo(*copy);
    copy->m_settings = m_settings;
    return copy;
}

std::vector<ZELBehaviourStarField::Star> ZELBehaviourStarField::GetStars() const {
    std::vector<Star> stars;
    for (auto* node = m_sprites.GetFirst(); node; node = node->next) {
        const SpriteInfo& s = *node->value;
        stars.push_back(Star{s.px, s.py, s.z, s.startTime});
    }
    return stars;
}

// The time in ms a star needs for the whole depth: depth 10 at speed 50 gives 100000 / 50 = 2000.
int32_t ZELBehaviourStarField::FlightTime() const {
    // A speed of 0 flies as 1; a flight of no time would divide the depth's
    // run by 0, so it lasts 1 ms.
    const int32_t speed = m_settings.speed == 0 ? 1 : m_settings.speed;
    const int32_t flight = zel32::Div(zel32::Mul(m_settings.depth, 10000), speed);
    return flight == 0 ? 1 : flight;
}

int32_t ZELBehaviourStarField::StarLimit() const { return std::min(m_settings.starCount, kMaxStars); }

void ZELBehaviourStarField::DeleteSprites() {
    while (!m_sprites.IsEmpty()) delete m_sprites.RemoveHead();
}

void ZELBehaviourStarField::Start(ZELScreenSaverView* view, int32_t startTime, int32_t endTime, int32_t /*now*/,
                                  const ZELHandover* handover) {
    // With nothing handed over, the first star is due at the first Update later than startTime.
    m_startTime = m_lastUpdate = m_nextSpawn = startTime;
    m_endTime = endTime;
    UpdateScale(view);
    InitDistributions();
    if (view == nullptr || GetSpriteSet() == nullptr || GetSpriteSet()->GetActorCount() == 0) return;
    const int32_t handed = handover ? std::min(handover->GetCount(), StarLimit()) : 0;
    for (int32_t i = 0; i < handed; ++i) Launch(view, startTime, handover->Get(i));
    PlaySound(view, kStartSound);
    PlaySound(view, kRunningSound);
}

bool ZELBehaviourStarField::Launch(ZELScreenSaverView* view, int32_t time, const POINT* at) {
    ZELSprite* sprite = NewSprite(view);
    if (sprite == nullptr) return false;
    auto* s = new SpriteInfo(sprite, time);
    if (at != nullptr) {
        int width = 0;
        int height = 0;
        view->GetPictureSize(&width, &height);
        // Maps a pixel to the plane: x 600 in a picture 800 wide gives 600 * 8 / 800 - 4 = 2. The
        // lower bound of 1 avoids dividing by an empty picture's size.
        s->px = double(at->x) * (kPlaneRight - kPlaneLeft) / std::max(width, 1) + kPlaneLeft;
        s->py = double(at->y) * (kPlaneBottom - kPlaneTop) / std::max(height, 1) + kPlaneTop;
        s->z = kStartDepth * 0.1;
        sprite->SetPosition(at->x, at->y, true);
    } else {
        const int32_t x = platform::crt::rand() % 1000;
        const int32_t y = platform::crt::rand() % 1000;
        // Spreads the 1000 steps over the plane, from -4 to just under 4 across and from -3 to
        // just under 3 down.
        s->px = x * 0.008 - 4;
        s->py = y * 0.006 - 3;
        s->z = kStartDepth;
    }
    sprite->StartAnimation(time, true);
    m_sprites.AddHead(s);
    ScheduleNextLaunch(time);
    return true;
}

// Spaces starCount launches over one flight: 2000 ms and 25 stars give 80 ms. If the end is at
// 10000, a launch due at 8050 could not finish, so it is put off to 12000, past the end.
void ZELBehaviourStarField::ScheduleNextLaunch(int32_t time) {
    const int32_t flight = FlightTime();
    // With no stars to fly nothing is launched, and the interval is moot.
    m_nextSpawn = zel32::Add(time, zel32::Div(flight, m_settings.starCount));
    // None is launched that could not finish its flight before the end.
    if (m_endTime != -1 && zel32::Sub(m_endTime, flight) < m_nextSpawn) m_nextSpawn = zel32::Add(m_endTime, flight);
}

void ZELBehaviourStarField::Update(ZELScreenSaverView* view, int32_t now) {
    if (view == nullptr) return;
    // Launch stands last, so a star is made only when one is due and there is room. It then passes
    // through the loop below in the same call, where Move gives it its first scale and depth.
    if (m_nextSpawn < now && m_sprites.GetCount() < StarLimit() && Launch(view, now, nullptr))
        PlaySound(kLaunchSound);
    for (auto* node = m_sprites.GetFirst(); node;) {
        auto* next = node->next;
        SpriteInfo* s = node->value;
        if (!Move(view, *s, now)) {
            m_sprites.RemoveNode(node);
            delete s;
            PlaySound(kLandSound);
        }
        node = next;
    }
    m_lastUpdate = now;
}

// Towards the viewer, depth 10 and a flight of 2000 give 7.5 at 500 ms, and the star ends when z
// reaches 0 at 2000 ms. Away from the viewer z grows instead, and the added 1 keeps it off 0 at
// the start, because Move divides by it.
bool ZELBehaviourStarField::DepthAt(int32_t b, int32_t flight, double& z) const {
    const double depth = m_settings.depth;
    if (m_settings.towardsViewer != 0) {
        z = (1 - double(b) / flight) * depth;
        return z > 0;
    }
    z = (double(b) + 1) / flight * depth;
    return z < depth;
}

// Place, scale and angle are worked out from the star's age and point, not from the last frame, so
// uneven frames add no error. False tells Update to delete the star.
bool ZELBehaviourStarField::Move(ZELScreenSaverView* view, SpriteInfo& s, int32_t now) const {
    ZELSprite* sprite = s.sprite;
    if (!IsAlive(sprite, now)) return false;
    int width = 0;
    int height = 0;
    view->GetPictureSize(&width, &height);
    // Pixels per unit of the plane at depth 1: spread 50 at scale 1 gives about 167, so a star at
    // px 2 lies about 67 pixels from the centre at depth 5 and 333 at depth 1.
    const double k = m_settings.spread * double(GetScale()) * 3.3333333333333335;
    sprite->SetFrameForTime(now, false);
    const int32_t b = zel32::Sub(now, s.startTime);
    if (!DepthAt(b, FlightTime(), s.z)) return false;
    // In degrees: spin 5 after 1000 ms gives 50. The product is formed in 64 bits so that a long
    // flight does not overflow it.
    const double spinAngle = double(int64_t(m_settings.spin) * b) * 0.01;

    // Nearer stars get the higher number: depth 10 gives 0 and depth 5 gives 500.
    sprite->SetSortDepth(ZELTruncate((1 - s.z / kStartDepth) * 1000));
    sprite->SetScale(float(double(GetScale()) * 2 / s.z), false);

    double x = k * s.px / s.z;
    double y = k * s.py / s.z;
    // Turns the place about the picture's centre by an angle in radians: twist 10 after 1000 ms is
    // 1 radian. This comes before the facing angle below, which has to follow the turned place.
    if (m_settings.twist != 0) {
        const double theta = double(int64_t(b) * m_settings.twist) * 0.0001;
        const double turnedX = std::cos(theta) * x - std::sin(theta) * y;
        const double turnedY = std::cos(theta) * y + std::sin(theta) * x;
        x = turnedX;
        y = turnedY;
    }
    double angle = spinAngle;
    // The 90 turns atan2's zero, which points right, into a sprite angle whose zero points up: a
    // star to the right of the centre gets 90, one below it 180. At the centre itself there is no
    // outward way, so the spin alone counts.
    if (m_settings.faceOutwards && (x != 0 || y != 0)) angle = spinAngle + std::atan2(y, x) * 57.29577791868205 + 90;
    sprite->SetAngle(ZELTruncate(angle), false);
    sprite->SetPosition(zel32::Add(width / 2, ZELTruncate(x)), zel32::Add(height / 2, ZELTruncate(y)), true);
    return true;
}

ZELHandover* ZELBehaviourStarField::Stop(ZELScreenSaverView* view, int32_t /*stopTime*/, int32_t /*now*/,
                                         bool keepPositions) {
    // The positions must be collected before the sprites are deleted.
    ZELHandover* handover = ZELHandOverPositions(m_sprites, keepPositions);
    DeleteSprites();
    PlaySound(view, kStopSound);
    StopSound(view, kRunningSound);
    return handover;
}

void ZELBehaviourStarField::ViewResized(ZELScreenSaverView* view) {
    // Read before UpdateScale replaces it. If it is 0 the quotient is infinite or not a number,
    // and the test below turns both away, since a NaN is not greater than 0 either.
    const float oldScale = GetScale();
    UpdateScale(view);
    // The quotient of the two single-precision scales, not widened first.
    const float factor = GetScale() / oldScale;
    // A view of no width would leave the stars no depth.
    if (!(factor > 0) || !std::isfinite(factor)) return;
    for (auto* node = m_sprites.GetFirst(); node; node = node->next) {
        SpriteInfo& s = *node->value;
        const POINT at = s.sprite->GetPosition();
        s.sprite->SetPosition(ZELTruncate(at.x * factor), ZELTruncate(at.y * factor), false);
        s.px *= factor;
        s.py *= factor;
        s.z /= factor;
        s.sprite->SetScale(float(2 * double(GetScale()) / s.z), true);
    }
}
