// Two groups of sprites flying forward at constant speeds: leaders wander
// over the screen and turn back in bands along its edges; followers, each
// given a leader in rotation, steer towards it. A follower whose leader
// dies takes the next leader in rotation, and becomes a leader itself when
// none is left. Sprites are never replaced.
//
// Headings are double radians, 0 up and growing clockwise.
#pragma once

#include <cstdint>
#include <vector>

#include "ZELBehaviour.h"
#include "foundation/TQList.h"

class ZELBehaviourSwarm : public ZELBehaviour {
public:
    static const ZELBehaviourId kId;
    static constexpr int32_t kDiedSound = 334;  // asked for; no table entry answers it
    // More sprites than this per group are never made, whatever the record says.
    static constexpr int32_t kMaxSprites = 10000;

    struct Settings {
        bool reservedFlag1 = false;  // the reserved flags are stored and copied only
        bool reservedFlag2 = false;
        bool reservedFlag3 = false;
        int32_t leaderCount = 1;
        double leaderSpeed = 15.0;
        double leaderTurnLimit = 0.2617993950843811;  // radians per update
        int32_t margin = 20;  // percent of half the screen
        bool reservedFlag4 = false;
        int32_t followerCount = 30;
        double followerSpeed = 40.0;
        double followerTurnLimit = 0.2617993950843811;
    };

    // What a test may see of one sprite.
    struct Member {
        double x, y, heading, turnRate;
        bool isLeader;
        int32_t serial;
        int32_t leaderSerial;  // of a follower's leader; -1 without one
    };

    explicit ZELBehaviourSwarm(const ZELBehaviourId& id);
    ~ZELBehaviourSwarm() override;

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
    std::vector<Member> GetLeaders() const;
    std::vector<Member> GetFollowers() const;

private:
    class SpriteInfo : public ZELBehaviour::SpriteInfo {
    public:
        explicit SpriteInfo(ZELSprite* sprite) : ZELBehaviour::SpriteInfo(sprite) {}
        SpriteInfo* leader = nullptr;  // followers only; not owned
        double turnRate = 0.0;
        double x = 0.0;
        double y = 0.0;
        double heading = 0.0;
        bool isLeader = false;
        int32_t serial = -1;
    };
    using Group = TQList<SpriteInfo*>;

    void ReadScreenSize(ZELScreenSaverView* view);
    void CreateGroup(ZELScreenSaverView* view, int32_t time, const ZELHandover* handover, bool leaders);
    bool AddSprite(ZELScreenSaverView* view, int32_t time, bool isLeader, const POINT* at);
    // The random start of a leader: inside the edge bands' inner rectangle.
    void PlaceLeader(SpriteInfo& s) const;
    // The next leader in rotation, or null when there are none.
    SpriteInfo* NextLeader();
    void UpdateGroup(Group& group, int32_t now);
    // Followers of a dying leader look for another one.
    void Forget(const SpriteInfo* leader);
    void DeleteSprites();
    static std::vector<Member> Members(const Group& group);

    // ZELBehaviourSwarmSteering.cpp
    void Move(SpriteInfo& s, int32_t now);
    void SteerLeader(SpriteInfo& s) const;
    void SteerFollower(SpriteInfo& s);
    // +1, -1 or 0 (no steering) for a leader at its place and heading.
    int32_t LeaderTurn(const SpriteInfo& s) const;

    Settings m_settings;
    Group m_leaders;    // owned
    Group m_followers;  // owned
    int32_t m_screenWidth = 0;
    int32_t m_screenHeight = 0;
    int32_t m_startTime = 0;
    int32_t m_lastUpdate = 0;
    int32_t m_nextLeader = 0;
    int32_t m_nextSerial = 0;
};
