// What animates the actors of one sprite set: it creates sprites for the
// actors its distributions choose, moves them every frame, drops them when
// they die and asks for sounds at its events. Each kind derives from this
// base; the view drives it through Start, Update, Stop and ViewResized.
//
// Times are milliseconds of show time.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ZELActorDistribution.h"
#include "ZELBehaviourId.h"
#include "ZELBehaviourSoundsData.h"
#include "platform/Win32.h"

class TQFolderFile;
class ZELHandover;
class ZELScreenSaverView;
class ZELSprite;
class ZELSpriteSet;

class ZELBehaviour {
public:
    // Event numbers every kind sounds at.
    static constexpr int32_t kRunningSound = 198;
    static constexpr int32_t kStartSound = 312;
    static constexpr int32_t kStopSound = 313;

    // The base of each kind's record of one live sprite: it owns the
    // sprite, which its view destroys when the record goes.
    class SpriteInfo {
    public:
        explicit SpriteInfo(ZELSprite* sprite) : sprite(sprite) {}
        virtual ~SpriteInfo();
        SpriteInfo(const SpriteInfo&) = delete;
        SpriteInfo& operator=(const SpriteInfo&) = delete;

        ZELSprite* sprite;
    };

    virtual ~ZELBehaviour();
    ZELBehaviour(const ZELBehaviour&) = delete;
    ZELBehaviour& operator=(const ZELBehaviour&) = delete;

    virtual void SetDefaults() = 0;
    // endTime is when the timeline stops the set, -1 when open; handover,
    // when given, holds the positions the previous set left.
    virtual void Start(ZELScreenSaverView* view, int32_t startTime, int32_t endTime, int32_t now,
                       const ZELHandover* handover) = 0;
    // The caller owns the handover returned (null without keepPositions).
    virtual ZELHandover* Stop(ZELScreenSaverView* view, int32_t stopTime, int32_t now, bool keepPositions) = 0;
    virtual void Update(ZELScreenSaverView* view, int32_t now) = 0;
    virtual void ViewResized(ZELScreenSaverView* view) = 0;
    virtual ZELBehaviour* Clone() const = 0;
    virtual bool SupportsHandover() const = 0;
    // True while the sprite's lifetime is negative (for ever) or not yet
    // over at `now`.
    virtual bool IsAlive(const ZELSprite* sprite, int32_t now) const;
    // The kind's own record.
    virtual void Load(TQFolderFile& reader) = 0;

    void SetSpriteSet(ZELSpriteSet* set) { m_spriteSet = set; }
    ZELSpriteSet* GetSpriteSet() const { return m_spriteSet; }
    void InitDistributions();
    // scale = the view's width / the design width.
    void UpdateScale(ZELScreenSaverView* view);
    float GetScale() const { return m_scale; }

    // Through the sprite set's current view; without one nothing sounds.
    void PlaySound(int32_t eventId);
    // The running sound (198) always plays endlessly.
    void PlaySound(ZELScreenSaverView* view, int32_t eventId);
    void StopSound(ZELScreenSaverView* view, int32_t eventId);

    // Where a ray from (x, y) in direction `angle` (degrees, 0 up, 90
    // right) meets the rectangle's border.
    static void EdgePoint(POINT& out, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t x, int32_t y,
                          int32_t angle);

    // Replaces the distributions (the record's list).
    void ClearDistributions() { m_distributions.clear(); }
    void AddDistribution(std::unique_ptr<ZELActorDistribution> distribution);
    int32_t GetDistributionCount() const { return int32_t(m_distributions.size()); }
    // Null past the end.
    ZELActorDistribution* GetDistribution(int32_t index) const;
    ZELBehaviourSoundsData& GetSounds() { return m_sounds; }
    const ZELBehaviourSoundsData& GetSounds() const { return m_sounds; }
    bool GetTakeOverPositions() const { return m_takeOverPositions; }
    void SetTakeOverPositions(bool take) { m_takeOverPositions = take; }
    const ZELBehaviourId& GetId() const { return m_id; }

protected:
    // With one default distribution.
    explicit ZELBehaviour(const ZELBehaviourId& id);
    // The common part of Clone: the id, takeOverPositions, the scale, the
    // sound table and the distributions' records.
    void CopyCommonTo(ZELBehaviour& copy) const;
    // A sprite for the next actor of distribution 0, scaled, placed at
    // `at` and started at `now`; null when there is no actor or no sprite.
    ZELSprite* CreateSprite(ZELScreenSaverView* view, int32_t now, POINT at);
    // The same sprite given only the current scale, for kinds that place
    // it by its size before starting it.
    ZELSprite* NewSprite(ZELScreenSaverView* view);
    // The start position of sprite `index`: the handover's, when it has one.
    static bool HandoverPosition(const ZELHandover* handover, int32_t index, POINT& at);

private:
    std::vector<std::unique_ptr<ZELActorDistribution>> m_distributions;
    ZELBehaviourSoundsData m_sounds;
    bool m_takeOverPositions = false;
    ZELBehaviourId m_id;
    ZELSpriteSet* m_spriteSet = nullptr;  // not owned
    float m_scale = 1.0f;
};
