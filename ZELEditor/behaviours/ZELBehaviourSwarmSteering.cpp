// How the swarm's sprites turn and fly.
#include <cmath>

#include "ZELBehaviourSwarm.h"
#include "ZELSprite.h"
#include "ZELScreenCoordinate.h"
#include "ZELTruncate.h"
#include "platform/Platform.h"

namespace {

// Heading boundaries, in eighths of a turn.
constexpr double kQ1 = 0.7853981633974483;
constexpr double kQ2 = 1.5707963267948966;
constexpr double kQ3 = 2.356194490192345;
constexpr double kQ4 = 3.141592653589793;
constexpr double kQ5 = 3.9269908169872414;
constexpr double kQ6 = 4.71238898038469;
constexpr double kQ7 = 5.497787143782138;

enum Region { kTopLeft, kBottomLeft, kTopRight, kBottomRight, kLeft, kRight, kTop, kBottom, kInterior };

Region RegionOf(bool left, bool right, bool top, bool bottom) {
    // Corners come first, since a single edge test would also match there.
    if (left && top) return kTopLeft;
    if (left && bottom) return kBottomLeft;
    if (right && top) return kTopRight;
    if (right && bottom) return kBottomRight;
    if (left) return kLeft;
    if (right) return kRight;
    if (top) return kTop;
    if (bottom) return kBottom;
    return kInterior;
}

// +1 turns clockwise, -1 anticlockwise, 0 leaves the leader wandering.
int32_t TurnFor(Region region, double a) {
    switch (region) {
    // Headings from kQ2 to kQ4 already point into the screen, so 2.0 gives 0. The others turn the
    // shorter way towards them: 0.5 gives 1 and 4.0 gives -1, with the split at kQ7, opposite the
    // inward diagonal.
    case kTopLeft: return a <= kQ2 ? 1 : a < kQ4 ? 0 : a < kQ7 ? -1 : 1;
    case kBottomLeft: return a < kQ2 ? 0 : a < kQ5 ? -1 : 1;
    case kTopRight: return a < kQ1 ? -1 : a <= kQ4 ? 1 : a < kQ6 ? 0 : -1;
    case kBottomRight: return a <= kQ3 ? -1 : a <= kQ6 ? 1 : 0;
    case kLeft: return a < kQ4 ? 0 : a < kQ6 ? -1 : 1;
    case kRight: return a <= kQ2 ? -1 : a <= kQ4 ? 1 : 0;
    case kTop: return a <= kQ2 ? 1 : a < kQ6 ? 0 : -1;
    case kBottom: return a < kQ2 ? 0 : a < kQ4 ? -1 : a <= kQ6 ? 1 : 0;
    default: return 0;
    }
}

// The turn rate towards the leader, by where it is; 0 leaves the rate.
double TurnTowards(double dx, double dy, double a) {
    // The differences are follower minus leader, so both positive put the leader up and to the
    // left, between kQ6 and a full turn. Heading 1.0 then turns anticlockwise and 3.0 clockwise,
    // the shorter way round.
    if (dx >= 0 && dy >= 0) return a < kQ3 ? -2.0 : a < kQ6 ? 2.0 : 0.0;
    if (dx >= 0) return (a >= kQ6 || a < kQ1) ? -2.0 : a < kQ4 ? 2.0 : 0.0;
    if (dy >= 0) return (a >= kQ2 && a < kQ5) ? -2.0 : a >= kQ5 ? 2.0 : 0.0;
    return (a >= kQ4 && a < kQ7) ? -2.0 : (a >= kQ7 || a < kQ2) ? 2.0 : 0.0;
}

}  // namespace

void ZELBehaviourSwarm::Move(SpriteInfo& s, int32_t now) {
    s.sprite->SetFrameForTime(now, true);
    if (s.isLeader)
        SteerLeader(s);
    else
        SteerFollower(s);
    const double speed = s.isLeader ? m_settings.leaderSpeed : m_settings.followerSpeed;
    // The added 1 keeps sprites moving when two updates share a millisecond. At scale 1, speed 40
    // and a dt of 20 cover 10 pixels.
    const double dt = double(now) - m_lastUpdate + 1;
    const double k = GetScale() * dt;
    s.x += k * speed * std::sin(s.heading) * 0.0125;
    s.y -= k * speed * std::cos(s.heading) * 0.0125;
    // TurnFor and TurnTowards compare headings within one turn, so 6.5 comes back to about 0.217.
    if (s.heading >= 6.283185307179586) s.heading -= 6.2831855;
    if (s.heading < 0) s.heading += 6.2831855;
    s.sprite->SetAngle(ZELTruncate(s.heading * 180 * 0.31830987732601135), true);
    s.sprite->SetPosition(ZELScreenCoordinate(s.x), ZELScreenCoordinate(s.y), true);
}

int32_t ZELBehaviourSwarm::LeaderTurn(const SpriteInfo& s) const {
    const int32_t mx = MulDiv(m_settings.margin, m_screenWidth >> 1, 100);
    const int32_t my = MulDiv(m_settings.margin, m_screenHeight >> 1, 100);
    const Region region = RegionOf(s.x < mx, s.x > double(m_screenWidth) - mx, s.y < my,
                                   s.y > double(m_screenHeight) - my);
    return TurnFor(region, s.heading);
}

void ZELBehaviourSwarm::SteerLeader(SpriteInfo& s) const {
    const int32_t turn = LeaderTurn(s);
    const double limit = m_settings.leaderTurnLimit;
    if (turn != 0) {
        // A step of 2 reaches a small limit at once: with 0.26, a rate of 0 becomes 0.26 in one
        // update.
        s.turnRate += 2.0 * turn;
        if (s.turnRate > limit) s.turnRate = limit;
        if (s.turnRate < -limit) s.turnRate = -limit;
    } else {
        // At most 127/256, about 0.5, which may carry the rate past zero; a rate of exactly 0
        // stays, and the leader flies straight.
        const double r = (platform::crt::rand() % 128) * 0.00390625;
        if (s.turnRate > 0)
            s.turnRate -= r;
        else if (s.turnRate < 0)
            s.turnRate += r;
    }
    s.heading += s.turnRate;
}

void ZELBehaviourSwarm::SteerFollower(SpriteInfo& s) {
    if (s.leader == nullptr) s.leader = NextLeader();
    if (s.leader == nullptr) {
        // The sprite stays in the follower list, so NextLeader never hands it out, but Move gives
        // it the leaders' speed from this update on.
        s.isLeader = true;  // nobody left to follow
        SteerLeader(s);
        return;
    }
    const double turn = TurnTowards(s.x - s.leader->x, s.y - s.leader->y, s.heading);
    if (turn != 0.0) s.turnRate = turn;
    const double leaderLimit = m_settings.leaderTurnLimit;
    // With both limits near 0.26, a rate of 2 becomes 0.26. Once on course it runs 0.26, -0.74,
    // -0.26, 0.74 and round again, so the follower weaves.
    if (s.turnRate <= 0)
        s.turnRate = s.turnRate < -leaderLimit ? -m_settings.followerTurnLimit : s.turnRate + 1;
    else
        s.turnRate = s.turnRate > leaderLimit ? m_settings.followerTurnLimit : s.turnRate - 1;
    s.heading += s.turnRate;
}
