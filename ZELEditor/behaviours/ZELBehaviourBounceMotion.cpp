// The bouncing sprites' motion: a step along the velocity, the screen's
// edges, gravity and coming to rest, and bouncing off one another.
#include <algorithm>
#include <cmath>

#include "ZELBehaviourBounce.h"
#include "ZELInt32.h"
#include "ZELScreenCoordinate.h"
#include "ZELSprite.h"
#include "ZELTruncate.h"

namespace {

bool Finite(float a, float b, float c) { return std::isfinite(a) && std::isfinite(b) && std::isfinite(c); }

}  // namespace

void ZELBehaviourBounce::PlaceSprite(SpriteInfo& s) const {
    s.ix = ZELScreenCoordinate(double(s.x));
    s.iy = ZELScreenCoordinate(double(s.y));
    s.sprite->SetPosition(s.ix, s.iy, true);
}

void ZELBehaviourBounce::Move(SpriteInfo& s, int32_t now) {
    if (s.settled) return;
    s.sprite->SetFrameForTime(now, false);
    const float k = float(GetScale() * 0.02);
    const int32_t dt = zel32::Sub(now, m_lastUpdate);
    s.x += k * float(dt) * s.vx;
    s.y += k * float(dt) * s.vy;
    if (TestEdges(s)) TestSettled(s);
    if (!s.settled) {
        if (m_settings.collide && Collide(s))
            PlaySound(kCollisionSound);
        else
            ApplyGravity(s);
    }
    if (!s.settled) {
        s.angle = std::atan2(s.vx, -s.vy);
        if (m_settings.rotate) s.sprite->SetAngle(ZELTruncate(double(s.angle) * 57.29577791868204173), false);
    }
    PlaceSprite(s);
}

bool ZELBehaviourBounce::TestEdges(SpriteInfo& s) {
    const RECT r = s.sprite->GetBounds();
    const float w = m_screenWidth;
    const float h = m_screenHeight;
    float mx = 0.0f;
    float my = 0.0f;
    if (!m_settings.centreBounce) {
        mx = float((r.right - r.left) / 2);
        my = float((r.bottom - r.top) / 2);
        // Too big to bounce between the edges: held at the middle.
        if (float(r.right - r.left) > w) {
            s.vx = 0.0f;
            s.x = w / 2;
        }
        if (float(r.bottom - r.top) > h) {
            s.vy = 0.0f;
            s.y = h / 2;
        }
    }
    if ((s.vx < 0 && s.x < mx) || (s.vx > 0 && s.x >= w - mx)) {
        const int32_t side = s.vx < 0 ? kLeft : kRight;
        s.vx = -s.vx;
        if (m_settings.gravityDirection == side) {
            PlaySound(kGravitySideSound);
            return true;
        }
        PlaySound(kEdgeSound);
    }
    if ((s.vy < 0 && s.y < my) || (s.vy > 0 && s.y >= h - my)) {
        const int32_t side = s.vy < 0 ? kUp : kDown;
        s.vy = -s.vy;
        if (m_settings.gravityDirection == side) {
            PlaySound(kGravitySideSound);
            return true;
        }
        PlaySound(kEdgeSound);
    }
    return false;
}

void ZELBehaviourBounce::TestSettled(SpriteInfo& s) const {
    const int32_t direction = m_settings.gravityDirection;
    if (direction < kDown || direction > kRight) return;
    const float v = direction == kLeft || direction == kRight ? s.vx : s.vy;
    if (m_settings.gravity * 3 > std::fabs(v)) {
        s.vx = s.vy = 0.0f;
        s.settled = true;
    }
}

// Not scaled by time: each update adds the same pull. Moving away from the
// pulling side is slowed a little more than moving towards it is sped up.
void ZELBehaviourBounce::ApplyGravity(SpriteInfo& s) const {
    const float g = m_settings.gravity;
    switch (m_settings.gravityDirection) {
    case kDown:
        if (s.vy > 0) s.vy += g;
        else if (s.vy < 0) s.vy = float(s.vy + 1.1 * g);
        break;
    case kLeft:
        if (s.vx > 0) s.vx -= g;
        else if (s.vx < 0) s.vx = float(s.vx - 0.9 * g);
        break;
    case kUp:
        if (s.vy > 0) s.vy -= g;
        else if (s.vy < 0) s.vy = float(s.vy - 0.9 * g);
        break;
    case kRight:
        if (s.vx > 0) s.vx += g;
        else if (s.vx < 0) s.vx = float(s.vx + 1.1 * g);
        break;
    default: break;
    }
}

bool ZELBehaviourBounce::Collide(SpriteInfo& s) {
    if (s.vx == 0 && s.vy == 0) return false;
    SpriteInfo* partner = FindPartner(s);
    if (partner == nullptr) return false;
    if (partner->settled) {
        RestOnSettled(s);
        if (s.settled) return true;
    }
    Separate(s, *partner);
    if (m_settings.gravityDirection != kNone) {
        s.vx = float(s.vx * 0.8);
        s.vy = float(s.vy * 0.8);
    }
    return true;
}

// The first sprite whose centre lies inside this one's rectangle, or else
// the overlapping one that is nearest by reach.
ZELBehaviourBounce::SpriteInfo* ZELBehaviourBounce::FindPartner(SpriteInfo& s) const {
    POINT centre{0, 0};
    int32_t radius = 0;
    s.sprite->GetCentre(centre, radius);
    const RECT r = s.sprite->GetBounds();
    const POINT p{ZELTruncate(s.x), ZELTruncate(s.y)};
    SpriteInfo* candidate = nullptr;
    double best = 0x0FFFFFFF;
    for (auto* node = m_sprites.GetFirst(); node; node = node->next) {
        SpriteInfo* o = node->value;
        if (o == &s) continue;
        POINT c{0, 0};
        int32_t otherRadius = 0;
        o->sprite->GetCentre(c, otherRadius);
        const int64_t reach = int64_t(radius) + 2 * int64_t(otherRadius);
        const double limit = double(reach) * double(reach);
        const int64_t dx = int64_t(p.x) - c.x;
        const int64_t dy = int64_t(p.y) - c.y;
        // Squares in double: far-off sprites square past 64 bits, and
        // on-screen distances are exact either way.
        if (double(dx) * double(dx) + double(dy) * double(dy) >= limit) continue;
        if (c.x >= r.left && c.x < r.right && c.y >= r.top && c.y < r.bottom) return o;
        const RECT o2 = o->sprite->GetBounds();
        const bool overlaps = std::min(o2.right, r.right) > std::max(o2.left, r.left) &&
                              std::min(o2.bottom, r.bottom) > std::max(o2.top, r.top);
        if (overlaps && limit < best) {
            best = limit;
            candidate = o;
        }
    }
    return candidate;
}

// Landing on a sprite that already rests: it may rest too; otherwise its
// speed across the pull is held to the throw speed and along it to gravity.
void ZELBehaviourBounce::RestOnSettled(SpriteInfo& s) const {
    TestSettled(s);
    if (s.settled) return;
    const float g = m_settings.gravity;
    const float speed = float(m_settings.speed);
    switch (m_settings.gravityDirection) {
    case kLeft:
    case kRight:
        if (s.vx > speed + g) s.vx = g;
        if (s.vx < -(speed + g)) s.vx = -g;
        if (s.vy < speed) s.vy = -speed;
        if (s.vy > speed) s.vy = speed;
        s.vx = float(s.vx * 0.8);
        break;
    case kDown:
    case kUp:
        s.vx = std::clamp(s.vx, -speed, speed);
        if (s.vy > speed + g) s.vy = g;
        if (s.vy < -(speed + g)) s.vy = -g;
        s.vy = float(s.vy * 0.8);
        break;
    default: break;
    }
}

void ZELBehaviourBounce::PushApartVertically(SpriteInfo& s, const SpriteInfo& partner, const RECT& r1,
                                             const RECT& r2) const {
    const float py = float(partner.sprite->GetPosition().y);
    const int32_t h = ((r2.bottom - r2.top) >> 1) + ((r1.bottom - r1.top) >> 1);
    s.y = s.y >= py ? py + float(h) : py - float(h);
}

// Moves the sprite along the line through both positions until the two
// rectangles just touch, and mirrors its direction about that line.
void ZELBehaviourBounce::Separate(SpriteInfo& s, SpriteInfo& partner) const {
    const POINT at = partner.sprite->GetPosition();
    const float px = float(at.x);
    const float py = float(at.y);
    const float sx = s.x;
    const float sy = s.y;
    RECT r1{0, 0, 0, 0};
    RECT r2{0, 0, 0, 0};
    s.sprite->GetFrameCorners(r1, nullptr, -1);
    partner.sprite->GetFrameCorners(r2, nullptr, -1);
    const float m = px - sx == 0 ? 0.0f : (py - sy) / (px - sx);
    // A level line has no crossing to solve for with the horizontal edges:
    // it is pushed apart as a vertical one is.
    if (m == 0) {
        PushApartVertically(s, partner, r1, r2);
        return;
    }
    const float c = sy - m * sx;
    float x1 = float(px > sx ? r1.left : r1.right);
    float y1 = m * x1 + c;
    if (y1 < float(r1.top) || y1 > float(r1.bottom)) {
        y1 = float(py > sy ? r1.top : r1.bottom);
        x1 = (y1 - c) / m;
    }
    float x2 = float(sx <= px ? r2.right : r2.left);
    float y2 = m * x2 + c;
    if (y2 < float(r2.top) || y2 > float(r2.bottom)) {
        y2 = float(sy <= py ? r2.bottom : r2.top);
        x2 = (y2 - c) / m;
    }
    const float nx = px - (x2 - px) + (x1 - sx);
    const float ny = py - (y2 - py) + (y1 - sy);
    float angle = float(2 * (std::atan(m) + 3.1415927410125732) - s.angle);
    if (!Finite(nx, ny, angle)) {
        PushApartVertically(s, partner, r1, r2);
        return;
    }
    while (angle < 0) angle = float(angle + 6.2831855);
    while (angle > 6.2831855) angle = float(angle - 6.2831855);
    s.x = nx;
    s.y = ny;
    s.angle = angle;
    const float speed = float(m_settings.speed);
    s.vx = std::sin(angle) * speed;
    s.vy = std::cos(angle) * speed;
}
