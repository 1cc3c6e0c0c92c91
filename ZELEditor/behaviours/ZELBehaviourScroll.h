// Keeps a number of sprites drifting across the screen, straight down
// unless told otherwise. Each new sprite draws its speed, direction, spin
// and turn rate from four varying parameters; a sprite that leaves the
// screen is dropped and the next one enters from the edge behind its
// direction of travel. The first sprites of a run are scattered over the
// screen instead.
//
// Motion is in 16.16 fixed point: velocities are in 1/65536 pixel per ms
// and each sprite keeps the fractions of its position and direction, so a
// run moves its sprites the same way whatever the frame pacing.
#pragma once

#include <cstdint>
#include <vector>

#include "ZELBehaviour.h"
#include "ZELVaryingParameter.h"
#include "foundation/TQList.h"

class ZELBehaviourScroll : public ZELBehaviour {
public:
    static const ZELBehaviourId kId;
    static constexpr int32_t kEnterSound = 314;
    static constexpr int32_t kLeaveSound = 315;
    // Asked for at each new sprite; no table entry answers it.
    static constexpr int32_t kCreatedSound = 199;
    // More sprites than this are never kept, whatever the record says.
    static constexpr int32_t kMaxSprites = 10000;

    struct Settings {
        int16_t spriteCount = 15;
        bool rotateWithDirection = false;
        ZELVaryingParameter speed{15, 0, 50, 0};  // speed * 800 / 65536 pixels per ms at scale 1
        ZELVaryingParameter direction{180, 0, 50, 0};  // degrees, 0 up, 90 right
        ZELVaryingParameter spin{0, 0, 50, 0};         // degrees per 100 ms
        ZELVaryingParameter turn{0, 0, 50, 0};         // turn * speed / 65536 degrees per ms
    };

    // What a test may see of one sprite's motion.
    struct Motion {
        int16_t speed, direction, spin, turn;
        int32_t vx, vy;
    };

    explicit ZELBehaviourScroll(const ZELBehaviourId& id);
    ~ZELBehaviourScroll() override;

    void SetDefaults() override;
    void Start(ZELScreenSaverView* view, int32_t startTime, int32_t endTime, int32_t now,
               const ZELHandover* handover) override;
    ZELHandover* Stop(ZELScreenSaverView* view, int32_t stopTime, int32_t now, bool keepPositions) override;
    void Update(ZELScreenSaverView* view, int32_t now) override;
    void ViewResized(ZELScreenSaverView* view) override;
    ZELBehaviour* Clone() const override;
    bool SupportsHandover() const override { return true; }
    // The fields lie in the behaviour's own folder, after the sound table.
    void Load(TQFolderFile& reader) override;

    Settings& GetSettings() { return m_settings; }
    const Settings& GetSettings() const { return m_settings; }
    // In list order, newest first.
    std::vector<Motion> GetMotions() const;

private:
    class SpriteInfo : public ZELBehaviour::SpriteInfo {
    public:
        SpriteInfo(ZELSprite* sprite, int32_t startTime) : ZELBehaviour::SpriteInfo(sprite), startTime(startTime) {}
        int16_t speed = 1;
        int16_t direction = 0;
        int16_t spin = 0;
        int16_t turn = 0;
        int32_t startTime;
        int32_t vx = 0;
        int32_t vy = 0;
        uint16_t xFraction = 0;
        uint16_t yFraction = 0;
        uint16_t directionFraction = 0;
    };

    int32_t SpriteLimit() const;
    // False when there is no actor or no sprite for it.
    bool AddSprite(ZELScreenSaverView* view, int32_t time, const POINT* at);
    void DrawMotion(SpriteInfo& s, int32_t time) const;
    void Place(ZELScreenSaverView* view, SpriteInfo& s, int32_t time, const POINT* at);
    void SetVelocity(SpriteInfo& s) const;
    // False once the sprite has left the screen.
    bool Move(SpriteInfo& s, int32_t now);
    void Turn(SpriteInfo& s, int32_t dt) const;
    void DeleteSprites();

    Settings m_settings;
    TQList<SpriteInfo*> m_sprites;  // owned, newest first
    int32_t m_startTime = 0;
    int32_t m_lastUpdate = 0;
    int32_t m_initialPlacements = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
};
