// Flies sprites (stars) through a simple perspective space: each star has
// a fixed point in a plane 8 units wide and 6 high and a depth that runs
// over its flight time; its screen position is the point divided by the
// depth, measured from the screen's centre, and it grows as it comes
// closer. Stars come towards the viewer or recede, may spin or face
// outwards, and the whole field may twist.
#pragma once

#include <cstdint>
#include <vector>

#include "ZELBehaviour.h"
#include "foundation/TQList.h"

class ZELBehaviourStarField : public ZELBehaviour {
public:
    static const ZELBehaviourId kId;
    static constexpr int32_t kLaunchSound = 323;
    static constexpr int32_t kLandSound = 324;
    // More stars than this never fly at once, whatever the record says.
    static constexpr int32_t kMaxStars = 10000;

    struct Settings {
        int32_t starCount = 25;  // stars in flight at most
        int32_t speed = 50;
        int32_t spread = 50;  // size of the field on the screen
        int32_t depth = 10;   // depth range of a flight
        bool faceOutwards = false;
        int32_t spin = 0;           // hundredths of a degree per ms
        int32_t twist = 0;          // the field's turn, 1/10000 radian per ms
        int32_t towardsViewer = 1;  // 0: stars recede
    };

    // What a test may see of one star.
    struct Star {
        double px, py, z;
        int32_t startTime;
    };

    explicit ZELBehaviourStarField(const ZELBehaviourId& id);
    ~ZELBehaviourStarField() override;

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
    // A flight's length in ms: depth * 10000 / speed, never 0.
    int32_t FlightTime() const;
    int32_t GetNextLaunch() const { return m_nextSpawn; }
    // In list order, newest first.
    std::vector<Star> GetStars() const;

private:
    class SpriteInfo : public ZELBehaviour::SpriteInfo {
    public:
        SpriteInfo(ZELSprite* sprite, int32_t startTime) : ZELBehaviour::SpriteInfo(sprite), startTime(startTime) {}
        double px = 0.0;
        double py = 0.0;
        double z = 10.0;
        int32_t startTime;
    };

    int32_t StarLimit() const;
    // False when there is no actor or no sprite for it.
    bool Launch(ZELScreenSaverView* view, int32_t time, const POINT* at);
    void ScheduleNextLaunch(int32_t time);
    // False once the star's flight is over.
    bool Move(ZELScreenSaverView* view, SpriteInfo& s, int32_t now) const;
    // The depth `b` ms into a flight of `flight` ms; false when the flight ends there.
    bool DepthAt(int32_t b, int32_t flight, double& z) const;
    void DeleteSprites();

    Settings m_settings;
    TQList<SpriteInfo*> m_sprites;  // owned, newest first
    int32_t m_startTime = 0;
    int32_t m_endTime = -1;
    int32_t m_lastUpdate = 0;
    int32_t m_nextSpawn = 0;
};
