// A behaviour kind for tests and benchmarks only: it places the sprites its
// record lists, each at a position, scale, angle and depth, and moves them
// at constant speeds, wrapping inside a region. The product never lists
// it; tests register it with ZELRegisterTestBehaviour.
#pragma once

#include <cstdint>
#include <vector>

#include "ZELBehaviour.h"
#include "foundation/TQList.h"

class ZELTestBehaviour : public ZELBehaviour {
public:
    // Its class identifier: 7e57b000-0000-4000-8000-00000000000a.
    static const ZELBehaviourId kId;
    static constexpr int32_t kMaxSprites = 10000;

    struct Placement {
        int32_t x = 0;
        int32_t y = 0;
        float scale = 1.0f;
        int32_t angle = 0;
        int32_t xSpeed = 0;  // pixels per second
        int32_t ySpeed = 0;
        int32_t spin = 0;  // degrees per second
        int32_t depth = 0;
    };

    explicit ZELTestBehaviour(const ZELBehaviourId& id);
    ~ZELTestBehaviour() override;

    void SetDefaults() override;
    void Start(ZELScreenSaverView* view, int32_t startTime, int32_t endTime, int32_t now,
               const ZELHandover* handover) override;
    ZELHandover* Stop(ZELScreenSaverView* view, int32_t stopTime, int32_t now, bool keepPositions) override;
    void Update(ZELScreenSaverView* view, int32_t now) override;
    void ViewResized(ZELScreenSaverView* view) override;
    ZELBehaviour* Clone() const override;
    bool SupportsHandover() const override { return true; }
    void Load(TQFolderFile& reader) override;

    const std::vector<Placement>& GetPlacements() const { return m_placements; }
    // Where motion wraps; an empty region lets sprites move on for ever.
    const RECT& GetRegion() const { return m_region; }
    int32_t GetStartCount() const { return m_starts; }
    int32_t GetStopCount() const { return m_stops; }
    // The arguments of the last Start and Stop.
    int32_t GetLastStartTime() const { return m_lastStartTime; }
    int32_t GetLastEndTime() const { return m_lastEndTime; }
    int32_t GetLastStopTime() const { return m_lastStopTime; }
    int32_t GetSpriteCount() const { return m_sprites.GetCount(); }

private:
    class SpriteInfo : public ZELBehaviour::SpriteInfo {
    public:
        SpriteInfo(ZELSprite* sprite, size_t placement, POINT start)
            : ZELBehaviour::SpriteInfo(sprite), placement(placement), start(start) {}
        size_t placement;
        POINT start;
    };

    void DeleteSprites();
    POINT Moved(const SpriteInfo& info, int32_t elapsed) const;

    std::vector<Placement> m_placements;
    RECT m_region{0, 0, 0, 0};
    TQList<SpriteInfo*> m_sprites;  // owned
    int32_t m_startTime = 0;
    int32_t m_starts = 0;
    int32_t m_stops = 0;
    int32_t m_lastStartTime = 0;
    int32_t m_lastEndTime = 0;
    int32_t m_lastStopTime = 0;
};

// Adds the kind to the registered factories (after the product's).
void ZELRegisterTestBehaviour();
