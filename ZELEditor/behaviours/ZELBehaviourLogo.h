// Drives its sprites with a small turtle program that every sprite runs on
// its own: moves, turns, jumps, pens, scaling, waits, loops and stops, each
// command taking its own time. A sprite with its pen down leaves a line on
// the view's background surface. At most one command starts per sprite
// and update, so a command that takes no time still holds its sprite for
// one update.
//
// Positions, headings and scales are single-precision floats; headings
// are radians in [0, 2 pi), 0 up and growing clockwise.
#pragma once

#include <cstdint>
#include <vector>

#include "ZELBehaviour.h"
#include "ZELLogoCommand.h"
#include "ZELLogoLoopTable.h"
#include "foundation/TQList.h"

class TQGfxSurface;

class ZELBehaviourLogo : public ZELBehaviour {
public:
    static const ZELBehaviourId kId;
    static constexpr int32_t kForwardSound = 325;
    static constexpr int32_t kBackSound = 326;
    static constexpr int32_t kMoveSound = 327;
    static constexpr int32_t kJumpSound = 328;
    static constexpr int32_t kTurnSound = 329;
    static constexpr int32_t kPenDownSound = 330;
    static constexpr int32_t kPenUpSound = 331;
    static constexpr int32_t kHaltSound = 332;
    static constexpr int32_t kWaitSound = 333;
    static constexpr int32_t kEndSound = 334;
    // Larger programs and sprite counts are cut to these, whatever the record says.
    static constexpr int32_t kMaxCommands = 4096;
    static constexpr int32_t kMaxSprites = 10000;

    // What a test may see of one sprite's turtle.
    struct Turtle {
        float x, y, heading, scaleX, scaleY;
        bool penDown, halted;
        uint32_t penColour;
        int32_t penWidth;
        int32_t programCounter;
    };

    explicit ZELBehaviourLogo(const ZELBehaviourId& id);
    ~ZELBehaviourLogo() override;

    void SetDefaults() override;
    void Start(ZELScreenSaverView* view, int32_t startTime, int32_t endTime, int32_t now,
               const ZELHandover* handover) override;
    ZELHandover* Stop(ZELScreenSaverView* view, int32_t stopTime, int32_t now, bool keepPositions) override;
    void Update(ZELScreenSaverView* view, int32_t now) override;
    void ViewResized(ZELScreenSaverView* view) override;
    ZELBehaviour* Clone() const override;
    bool SupportsHandover() const override { return true; }
    void Load(TQFolderFile& reader) override;

    int32_t GetSpriteCount() const { return m_spriteCount; }
    void SetSpriteCount(int32_t count) { m_spriteCount = count; }
    const std::vector<ZELLogoCommand>& GetCommands() const { return m_commands; }
    void SetCommands(std::vector<ZELLogoCommand> commands);
    const ZELLogoLoopTable& GetLoopTable() const { return m_loops; }
    std::vector<Turtle> GetTurtles() const;

    // The pen colour of sprite number k of `spriteCount` by the rainbow.
    static uint32_t RainbowColour(int32_t k, int32_t spriteCount);

private:
    class SpriteInfo : public ZELBehaviour::SpriteInfo {
    public:
        explicit SpriteInfo(ZELSprite* sprite) : ZELBehaviour::SpriteInfo(sprite) {}
        float x = 0.0f;
        float y = 0.0f;
        float heading = 0.0f;
        float scaleX = 1.0f;
        float scaleY = 1.0f;
        uint32_t penColour = 0;
        int32_t penWidth = 0;
        float targetX = 0.0f;
        float targetY = 0.0f;
        float targetHeading = 0.0f;
        int32_t endTime = 0;
        bool turning = false;
        bool moving = false;
        bool turnIncreasing = false;
        bool headingWraps = false;
        bool xDone = false;
        bool yDone = false;
        bool penDown = false;
        bool halted = false;
        bool waiting = false;
        bool scaling = false;
        int32_t programCounter = 0;
        int32_t lastX = 0;
        int32_t lastY = 0;
        std::vector<int32_t> loopCounts;  // this sprite's counts of the shared loop table
    };

    void ReadScreenSize(ZELScreenSaverView* view);
    bool AddSprite(ZELScreenSaverView* view, int32_t now, const POINT* at);
    void DeleteSprites();
    // False when the sprite reached the end of the program.
    bool Run(SpriteInfo& s, int32_t now, int32_t number);
    void ShowChanges(SpriteInfo& s) const;

    // ZELBehaviourLogoRun.cpp: the running command.
    // True while it is still going.
    bool Advance(SpriteInfo& s, int32_t now);
    bool AdvanceMove(SpriteInfo& s, float elapsed, float remaining);
    bool AdvanceTurn(SpriteInfo& s, float elapsed, float remaining) const;
    void DrawPen(const SpriteInfo& s, POINT from, POINT to);

    // ZELBehaviourLogoCommands.cpp: starting the next command. False when
    // it was the end of the program.
    bool StartCommand(SpriteInfo& s, int32_t now, int32_t number);
    void StartTurn(SpriteInfo& s, const ZELLogoCommand& c, int32_t now);
    void StartMotion(SpriteInfo& s, const ZELLogoCommand& c, int32_t now);
    bool StartOther(SpriteInfo& s, const ZELLogoCommand& c, int32_t now, int32_t number);
    void MoveTo(SpriteInfo& s, float x, float y, int32_t now, int32_t duration, int32_t sound);
    void JumpTo(SpriteInfo& s, float x, float y) const;
    static void TurnTo(SpriteInfo& s, float targetDegrees);
    void Repeat(SpriteInfo& s, const ZELLogoCommand& c, int32_t index) const;
    void Anchor(SpriteInfo& s, int32_t opcode, float& ax, float& ay) const;

    int32_t m_spriteCount = 1;
    std::vector<ZELLogoCommand> m_commands;
    TQList<SpriteInfo*> m_sprites;  // owned, in creation order
    ZELLogoLoopTable m_loops;
    int32_t m_width = 0;
    int32_t m_height = 0;
    float m_widthF = 0.0f;
    float m_heightF = 0.0f;
    TQGfxSurface* m_background = nullptr;  // not owned
    int32_t m_startTime = 0;
    int32_t m_lastUpdate = 0;
};
