// Throws sprites across the screen in random directions: they bounce off
// the screen's edges, optionally off each other, and optionally fall
// towards one side under gravity, where they come to rest. Once every
// sprite rests (or has died) the scene starts over after a delay.
//
// Positions and velocities are single-precision floats; a velocity is in
// speed units, of which one moves 0.02 pixels per ms at scale 1.
#pragma once

#include <cstdint>
#include <vector>

#include "ZELBehaviour.h"
#include "foundation/TQList.h"

class ZELBehaviourBounce : public ZELBehaviour {
public:
    static const ZELBehaviourId kId;
    static constexpr int32_t kEdgeSound = 202;
    static constexpr int32_t kCollisionSound = 203;
    static constexpr int32_t kGravitySideSound = 204;
    // Asked for, but no table entry answers them.
    static constexpr int32_t kCreatedSound = 199;
    static constexpr int32_t kDiedSound = 334;
    // More sprites than this are never made, whatever the record says.
    static constexpr int32_t kMaxSprites = 10000;

    enum Gravity : int32_t { kNone = 0, kDown = 1, kLeft = 2, kUp = 3, kRight = 4 };

    struct Settings {
        bool collide = false;
        bool centreBounce = false;  // the centre, not the edge, meets the screen's edge
        bool reservedFlag = false;  // stored and copied only
        bool enterFromEdges = true;
        int32_t spriteCount = 20;
        int32_t speed = 30;
        float gravity = 1.0f;
        int32_t gravityDirection = kDown;
        bool rotate = true;
        int32_t restartDelay = 5000;  // ms; 0 = never start over
    };

    // What a test may see of one sprite's motion.
    struct Motion {
        float x, y, vx, vy;
        bool settled;
    };

    explicit ZELBehaviourBounce(const ZELBehaviourId& id);
    ~ZELBehaviourBounce() override;

    void SetDefaults() override;
    void Start(ZELScreenSaverView* view, int32_t startTime, int32_t endTime, int32_t now,
               const ZELHandover* handover) override;
    ZELHandover* Stop(ZELScreenSaverView* view, int32_t stopTime, int32_t now, bool keepPositions) override;
    void Update(ZELScreenSaverView* view, int32_t now) override;
    void ViewResized(ZELScreenSaverView* view) override;
    ZELBehaviour* Clone() const override;
    bool SupportsHandover() const override { return true; }
    void Load(TQFolderFile& reader) override;

    Settings& GetSettings() { return m_settings; }
    const Settings& GetSettings() const { return m_settings; }
    // 0 while something still moves.
    int32_t GetSettledTime() const { return m_settledTime; }
    // In list order, newest first.
    std::vector<Motion> GetMotions() const;

private:
    class SpriteInfo : public ZELBehaviour::SpriteInfo {
    public:
        explicit SpriteInfo(ZELSprite* sprite) : ZELBehaviour::SpriteInfo(sprite) {}
        float vx = 0.0f;
        float vy = 0.0f;
        float x = 0.0f;
        float y = 0.0f;
        float angle = 0.0f;  // radians
        bool settled = false;
        int32_t ix = 0;  // the position last given to the sprite
        int32_t iy = 0;
    };

    void ReadScreenSize(ZELScreenSaverView* view);
    void CreateSprites(ZELScreenSaverView* view, int32_t time, const ZELHandover* handover);
    bool AddSprite(ZELScreenSaverView* view, int32_t time, const POINT* at);
    // A point just outside a random edge, for a sprite of rectangle `r`.
    POINT EdgeEntry(const RECT& r) const;
    void DeleteSprites();
    void UpdateSprites(int32_t now);

    // ZELBehaviourBounceMotion.cpp
    void Move(SpriteInfo& s, int32_t now);
    // True when the sprite hit the side gravity pulls towards.
    bool TestEdges(SpriteInfo& s);
    void TestSettled(SpriteInfo& s) const;
    void ApplyGravity(SpriteInfo& s) const;
    // True when it met another sprite, and then bounced off it.
    bool Collide(SpriteInfo& s);
    SpriteInfo* FindPartner(SpriteInfo& s) const;
    void RestOnSettled(SpriteInfo& s) const;
    void Separate(SpriteInfo& s, SpriteInfo& partner) const;
    void PushApartVertically(SpriteInfo& s, const SpriteInfo& partner, const RECT& r1, const RECT& r2) const;
    void PlaceSprite(SpriteInfo& s) const;

    Settings m_settings;
    TQList<SpriteInfo*> m_sprites;  // owned, newest first
    int32_t m_startTime = 0;
    int32_t m_lastUpdate = 0;
    int32_t m_settledTime = 0;
    float m_screenWidth = 0.0f;
    float m_screenHeight = 0.0f;
};
