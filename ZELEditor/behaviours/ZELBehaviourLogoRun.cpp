// The running command of a turtle: its share of the move or turn for the
// time since the last update, and the pen's line.
#include <algorithm>

#include "GfxLib/TQGfxDC.h"
#include "GfxLib/TQGfxSurface.h"
#include "GfxLib/TQSurfaceDC.h"
#include "ZELBehaviourLogo.h"
#include "ZELTruncate.h"

namespace {

constexpr float kFullTurn = 6.2831855f;

}  // namespace

bool ZELBehaviourLogo::Advance(SpriteInfo& s, int32_t now) {
    if (m_commands.empty()) return true;
    // Set by commands that need no time, or by a move that reached its target on both axes before
    // its end time.
    if (s.xDone && s.yDone) return false;  // nothing left to animate
    const auto remaining = float(int64_t(s.endTime) - now);
    // The added 1 keeps the share above zero when two updates fall on the same time.
    const auto elapsed = float(int64_t(now) - m_lastUpdate + 1);
    if (remaining > 0) {
        if (s.waiting) return true;
        if (s.moving) return AdvanceMove(s, elapsed, remaining);
        if (s.turning) return AdvanceTurn(s, elapsed, remaining);
        return false;
    }
    // Time is up, so the exact target is taken, whatever rounding the steps left behind, and the
    // pen draws the last piece.
    if (s.turning) {
        s.heading = s.targetHeading;
    } else if (s.moving) {
        const POINT from{ZELTruncate(s.x), ZELTruncate(s.y)};
        s.x = s.targetX;
        s.y = s.targetY;
        if (s.penDown) DrawPen(s, from, POINT{ZELTruncate(s.x), ZELTruncate(s.y)});
    }
    return false;
}

bool ZELBehaviourLogo::AdvanceMove(SpriteInfo& s, float elapsed, float remaining) {
    const POINT from{ZELTruncate(s.x), ZELTruncate(s.y)};
    if (!s.xDone) {
        // Takes the elapsed share of the way still left: with 100 to go, 11 elapsed and 44
        // remaining, the step is 25.
        const float dx = (s.targetX - s.x) * elapsed / remaining;
        s.x += dx;
        // Catches a step past the target. An axis with no way to go has dx = 0 and is done at
        // once.
        if ((dx >= 0 && s.x >= s.targetX) || (dx < 0 && s.x <= s.targetX)) {
            s.x = s.targetX;
            s.xDone = true;
        }
    }
    if (!s.yDone) {
        const float dy = (s.targetY - s.y) * elapsed / remaining;
        s.y += dy;
        if ((dy >= 0 && s.y >= s.targetY) || (dy < 0 && s.y <= s.targetY)) {
            s.y = s.targetY;
            s.yDone = true;
        }
    }
    if (s.penDown) DrawPen(s, from, POINT{ZELTruncate(s.x), ZELTruncate(s.y)});
    // Still true when both axes have just arrived; the next update then ends the command.
    return true;
}

bool ZELBehaviourLogo::AdvanceTurn(SpriteInfo& s, float elapsed, float remaining) const {
    float target = s.targetHeading;
    // Unrolls the target past the full turn, so that going up from 350 to 10 degrees aims at 370.
    if (s.headingWraps) target += s.turnIncreasing ? kFullTurn : -kFullTurn;
    s.heading += (target - s.heading) * elapsed / remaining;
    bool done = false;
    // While a wrap is pending this test would succeed at once, as 350 is already above 10.
    if (!s.headingWraps &&
        (s.turnIncreasing ? s.heading >= s.targetHeading : s.heading <= s.targetHeading)) {
        s.heading = s.targetHeading;
        done = true;
    }
    // Once the full turn is crossed, the rest of the way is an ordinary turn to the target.
    if (s.heading > kFullTurn) {
        s.heading -= kFullTurn;
        s.headingWraps = false;
    } else if (s.heading < 0) {
        s.heading += kFullTurn;
        s.headingWraps = false;
    }
    return !done;
}

// The line leaves out its last pixel, so that the next one starts there.
void ZELBehaviourLogo::DrawPen(const SpriteInfo& s, POINT from, POINT to) {
    if (m_background == nullptr) return;
    TQSurfaceDC scope(*m_background);
    TQGfxDC* dc = scope.GetDC();
    if (dc == nullptr) return;
    dc->SetPen(s.penWidth, s.penColour, PS_SOLID);
    dc->Line(from.x, from.y, to.x, to.y);
    // The surface shows what was drawn once its area is repainted.
    const int64_t reach = std::clamp<int64_t>(s.penWidth, 1, 1 << 20) / 2 + 1;
    // Keeps the edges well inside the 32-bit range for turtles far off screen.
    const auto edge = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); };
    const RECT area{edge(std::min(from.x, to.x) - reach), edge(std::min(from.y, to.y) - reach),
                    edge(std::max(from.x, to.x) + reach + 1), edge(std::max(from.y, to.y) + reach + 1)};
    m_background->Invalidate(area);
}
