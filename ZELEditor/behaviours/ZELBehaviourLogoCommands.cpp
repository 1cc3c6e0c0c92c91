// Starting a turtle's next command: its targets, its end time and its
// sound; then the program counter moves on, wrapping at the program's end.
#include <algorithm>
#include <cmath>

#include "ZELBehaviourLogo.h"
#include "ZELInt32.h"
#include "ZELScreenCoordinate.h"
#include "ZELSprite.h"
#include "ZELTruncate.h"
#include "platform/Platform.h"

namespace {

constexpr float kFullTurn = 6.2831855f;
// Scale factors stay finite however often a program scales by a factor.
constexpr float kLargestScale = 100.0f;

float Radians(float degrees) { return degrees * 3.1415927f * 0.0055555557f; }
float Degrees(float radians) { return radians * 180.0f * 0.31830987f; }

// Corrects by a single turn, which suffices for a result less than one turn out of range: 350
// degrees plus 20 comes back as 10.
float IntoTurn(float heading) {
    if (heading >= kFullTurn) return heading - kFullTurn;
    if (heading < 0) return heading + kFullTurn;
    return heading;
}

float Bounded(float scale) { return std::clamp(scale, -kLargestScale, kLargestScale); }

// rand() % (high - low) + low; an empty range leaves low.
int32_t RandomBetween(int32_t low, int32_t high) {
    const int32_t r = platform::crt::rand();
    // Taken in 64 bits, as the difference of two 32-bit values may not fit in 32. The upper bound
    // itself is not reached: 10 and 20 give 10 to 19.
    const int64_t range = int64_t(high) - low;
    return zel32::Wrap((range == 0 ? 0 : r % range) + low);
}

bool IsMove(int32_t op) { return op == 0 || op == 1 || op == 3 || op == 4 || (op >= 10 && op <= 19) || (op >= 33 && op <= 36); }
bool IsTurn(int32_t op) { return (op >= 5 && op <= 9) || op == 20; }

}  // namespace

bool ZELBehaviourLogo::StartCommand(SpriteInfo& s, int32_t now, int32_t number) {
    // Without a program the sprite just stays where it is.
    if (m_commands.empty()) return true;
    const int32_t index = std::clamp(s.programCounter, 0, int32_t(m_commands.size()) - 1);
    // Stored back before the command runs, because the loop commands look up their table entry by
    // this index and may then replace it.
    s.programCounter = index;
    const ZELLogoCommand& c = m_commands[size_t(index)];
    // The turn and move code relies on this reset. Anticlockwise turns, for instance, never clear
    // turnIncreasing themselves.
    s.turning = s.moving = s.waiting = s.turnIncreasing = s.xDone = s.yDone = s.scaling = false;
    bool going = true;
    if (IsMove(c.opcode))
        StartMotion(s, c, now);
    else if (IsTurn(c.opcode))
        StartTurn(s, c, now);
    else
        going = StartOther(s, c, now, number);
    // Also applies after a jump back: a loop whose label is at 3 goes on with command 4. Past the
    // last command the program begins again at 0.
    s.programCounter = s.programCounter + 1 >= int32_t(m_commands.size()) ? 0 : s.programCounter + 1;
    return going;
}

void ZELBehaviourLogo::MoveTo(SpriteInfo& s, float x, float y, int32_t now, int32_t duration,
                              int32_t sound) {
    s.targetX = x;
    s.targetY = y;
    s.moving = true;
    // A duration of 0 ends the move at once, so the next Advance goes straight to the target.
    s.endTime = zel32::Add(now, duration);
    PlaySound(sound);
}

void ZELBehaviourLogo::StartMotion(SpriteInfo& s, const ZELLogoCommand& c, int32_t now) {
    const float scale = GetScale();
    // Program coordinates are in unscaled units and are brought to the size of the view here.
    const float px = float(c.x) * scale;
    const float py = float(c.y) * scale;
    const int32_t d = c.duration;
    switch (c.opcode) {
    case 0: MoveTo(s, px, py, now, d, kMoveSound); return;
    case 1: MoveTo(s, s.x + px, s.y + py, now, d, kMoveSound); return;
    case 3:
    case 4: {
        const float distance = c.opcode == 3 ? px : -px;
        // Heading 0 points up and y grows downwards, hence sine for x and minus cosine for y. At
        // 90 degrees a distance of 50 adds 50 to x and leaves y alone.
        MoveTo(s, s.x + distance * std::sin(s.heading), s.y - distance * std::cos(s.heading), now, d,
               c.opcode == 3 ? kForwardSound : kBackSound);
        return;
    }
    case 19: {
        // The lower bound of 1 avoids a division by zero when no picture size is known.
        const int32_t x = platform::crt::rand() % std::max(m_width, 1);
        const int32_t y = platform::crt::rand() % std::max(m_height, 1);
        MoveTo(s, float(x), float(y), now, d, kMoveSound);
        return;
    }
    // These four take their distance from the command's x, the vertical ones included.
    case 33: MoveTo(s, s.x + px, s.y, now, d, kMoveSound); return;
    case 34: MoveTo(s, s.x - px, s.y, now, d, kMoveSound); return;
    case 35: MoveTo(s, s.x, s.y - px, now, d, kMoveSound); return;
    case 36: MoveTo(s, s.x, s.y + px, now, d, kMoveSound); return;
    default: {  // 10 to 18: an anchor of the view
        float ax = 0.0f;
        float ay = 0.0f;
        Anchor(s, c.opcode, ax, ay);
        MoveTo(s, ax + px, ay + py, now, d, kMoveSound);
        return;
    }
    }
}

// Reads the opcode as a cell in a grid of three by three, row by row from the top left. Opcode 14
// gives 4, so column 1 and row 1, the middle of the view. Outer cells keep half the sprite's
// extent away from the edge.
void ZELBehaviourLogo::Anchor(SpriteInfo& s, int32_t opcode, float& ax, float& ay) const {
    const RECT r = s.sprite->GetBounds();
    // Both edges count as part of the sprite, so 0 to 31 is 32 wide and its half is 16.
    const float hw = float(int64_t(r.right) - r.left + 1) * 0.5f;
    const float hh = float(int64_t(r.bottom) - r.top + 1) * 0.5f;
    const float w = m_widthF;
    const float h = m_heightF;
    const int32_t column = (opcode - 10) % 3;
    const int32_t row = (opcode - 10) / 3;
    ax = column == 0 ? hw : column == 1 ? w * 0.5f : w - hw;
    ay = row == 0 ? hh : row == 1 ? h * 0.5f : h - hh + 1;
    if (opcode == 18) ax = w - hw + 1;
}

// Turns the shorter way round by comparing whole degrees. From 350 to 10 the shifted values are
// about 170 and -170; they lie more than 180 apart, so the turn passes through 0 and the direction
// flips to increasing.
void ZELBehaviourLogo::TurnTo(SpriteInfo& s, float targetDegrees) {
    s.targetHeading = Radians(targetDegrees);
    const int32_t h0 = ZELTruncate(Degrees(s.heading) - 180);
    const int32_t h1 = ZELTruncate(targetDegrees - 180);
    s.turnIncreasing = h0 < h1;
    if (std::llabs(int64_t(h0) - h1) > 180) {
        s.headingWraps = true;
        s.turnIncreasing = h0 >= h1;
    }
}

void ZELBehaviourLogo::StartTurn(SpriteInfo& s, const ZELLogoCommand& c, int32_t now) {
    const float angle = Radians(float(c.angle));
    switch (c.opcode) {
    case 5:
        // Clockwise to a fixed angle. A target below the present heading, such as 30 from 300, can
        // only be reached by passing the full turn.
        s.targetHeading = angle;
        s.turnIncreasing = true;
        s.headingWraps = s.targetHeading < s.heading;
        break;
    case 6:
        // The same anticlockwise, so here a target above the heading is the one that wraps.
        s.targetHeading = angle;
        s.headingWraps = s.heading < s.targetHeading;
        break;
    case 7:
        // Relative turns bring the target back into one turn first, and then find the wrap by
        // comparing it with the heading.
        s.targetHeading = IntoTurn(s.heading + angle);
        s.turnIncreasing = true;
        s.headingWraps = s.targetHeading < s.heading;
        break;
    case 8:
        s.targetHeading = IntoTurn(s.heading - angle);
        s.headingWraps = s.targetHeading > s.heading;
        break;
    case 9: TurnTo(s, float(c.angle)); break;
    default: TurnTo(s, float(RandomBetween(c.x, c.y))); break;  // 20
    }
    s.turning = true;
    s.endTime = zel32::Add(now, c.duration);
    PlaySound(kTurnSound);
}

// Moves the sprite itself, because the moving flag stays clear and ShowChanges would not do it.
// The pen draws nothing for a jump.
void ZELBehaviourLogo::JumpTo(SpriteInfo& s, float x, float y) const {
    s.x = x;
    s.y = y;
    s.lastX = ZELScreenCoordinate(x);
    s.lastY = ZELScreenCoordinate(y);
    s.sprite->SetPosition(s.lastX, s.lastY, true);
}

void ZELBehaviourLogo::Repeat(SpriteInfo& s, const ZELLogoCommand& c, int32_t index) const {
    // A repeat count below 1 lets the program run on without looping.
    if (c.y < 1) return;
    const int32_t entry = m_loops.EntryOf(index);
    if (entry < 0) return;
    int32_t& count = s.loopCounts[size_t(entry)];
    // The last pass reloads the count, so that an enclosing loop finds it fresh. Starting from 3,
    // the command jumps back at 3 and at 2, then reloads at 1 and goes on: the body runs three
    // times.
    if (count < 2) {
        count = c.y;
        return;
    }
    --count;
    s.programCounter = m_loops.GetEntries()[size_t(entry)].labelIndex;
}

bool ZELBehaviourLogo::StartOther(SpriteInfo& s, const ZELLogoCommand& c, int32_t now, int32_t number) {
    const float scale = GetScale();
    // Marks commands that are complete as soon as they start; the done flags set at the end let
    // the next Advance finish them whatever their end time.
    bool instant = true;
    switch (c.opcode) {
    case 2:
        JumpTo(s, float(c.x) * scale, float(c.y) * scale);
        PlaySound(kJumpSound);
        break;
    case 21: {
        const int32_t x = platform::crt::rand() % std::max(m_width, 1);
        const int32_t y = platform::crt::rand() % std::max(m_height, 1);
        JumpTo(s, float(x), float(y));
        PlaySound(kJumpSound);
        break;
    }
    case 31:
        JumpTo(s, s.x + float(c.x) * scale, s.y + float(c.y) * scale);
        PlaySound(kJumpSound);
        break;
    case 22:
    case 24:
    case 25:
        if (c.opcode == 22) {
            s.penColour = c.colour;
        } else if (c.opcode == 24) {
            s.penColour = RainbowColour(number, m_spriteCount);
        } else {
            // The channels are drawn in the order blue, green, red, which decides the colour a
            // given random sequence yields.
            const uint32_t blue = uint32_t(platform::crt::rand()) & 0xFF;
            const uint32_t green = uint32_t(platform::crt::rand()) & 0xFF;
            const uint32_t red = uint32_t(platform::crt::rand()) & 0xFF;
            s.penColour = red | green << 8 | blue << 16;
        }
        s.penWidth = c.x;
        s.penDown = true;
        PlaySound(kPenDownSound);
        break;
    case 23:
        s.penDown = false;
        PlaySound(kPenUpSound);
        break;
    case 29: Repeat(s, c, s.programCounter); break;
    case 30: {
        const int32_t entry = m_loops.EntryOf(s.programCounter);
        // Jumps back without counting, so this loop has no end of its own. Without a table entry
        // the program runs on.
        if (entry >= 0) s.programCounter = m_loops.GetEntries()[size_t(entry)].labelIndex;
        break;
    }
    case 32: return false;  // the update removes the sprite with its sound
    case 37:
        // Nothing clears this again, so the sprite's program ends here while the sprite remains.
        s.halted = true;
        PlaySound(kHaltSound);
        break;
    case 38:
    case 39:
        s.waiting = true;
        instant = false;
        // Opcode 39 waits a fixed time, 38 a random one from x up to but not including y: 100 and
        // 300 give 100 to 299.
        if (c.opcode == 39)
            s.endTime = zel32::Add(now, c.duration);
        else
            s.endTime = zel32::Add(zel32::Add(now, c.x), RandomBetween(0, zel32::Sub(c.y, c.x)));
        PlaySound(kWaitSound);
        break;
    case 40:
    case 41:
        // Scales are in percent. With x at 50, opcode 40 sets 0.5, while 41 halves the present
        // scale.
        s.scaleX = Bounded(c.opcode == 40 ? float(c.x) * 0.01f : s.scaleX * (float(c.x) * 0.01f));
        s.scaleY = Bounded(c.opcode == 40 ? float(c.y) * 0.01f : s.scaleY * (float(c.y) * 0.01f));
        s.scaling = true;
        break;
    default: instant = false; break;  // 26, 27, 28 and unknown opcodes: no action
    }
    // Unknown opcodes leave the flags clear, but Advance ends them too, as they neither move, turn
    // nor wait.
    if (instant || c.opcode == 26 || c.opcode == 27 || c.opcode == 28) s.xDone = s.yDone = true;
    return true;
}
