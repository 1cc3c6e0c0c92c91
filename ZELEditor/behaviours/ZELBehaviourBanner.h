// Shows one sprite at a home position: it may slide in from an edge, stays,
// and may slide out through an edge, timed by its own durations or by the
// time the timeline stops the set; with a delayed entry and an exit after
// the hold, the cycle repeats. It leaves no positions to the next set.
#pragma once

#include <cstdint>
#include <memory>

#include "ZELBehaviour.h"

class ZELBehaviourBanner : public ZELBehaviour {
public:
    static const ZELBehaviourId kId;
    static constexpr int32_t kEntrySound = 314;  // an entry begins
    static constexpr int32_t kHomeSound = 316;   // the sprite reaches home
    static constexpr int32_t kExitSound = 315;   // the exit begins

    enum Phase : int32_t { kEntering = 1, kHolding = 2, kExiting = 3, kDone = 4 };

    // Placement 1 puts the sprite at (x, y); otherwise these bits align it.
    static constexpr int32_t kAbsolute = 1;
    static constexpr int32_t kHorizontalBits = 0x18;  // 0 left, 0x08 centre, 0x10 right
    static constexpr int32_t kVerticalBits = 0x06;    // 0 top, 0x02 centre, 0x04 bottom

    struct Settings {
        int32_t placement = 0x08 | 0x02;
        int32_t x = 0;  // design pixels
        int32_t y = 0;
        int32_t entryDuration = 0;  // ms; 0 = no entry movement
        int32_t exitDuration = 0;   // ms; 0 = no exit movement
        int32_t entryDirection = 270;
        int32_t exitDirection = 270;
        bool delayEntry = false;
        int32_t entryDelay = 0;
        bool exitAfterHold = false;  // leave after holdTime, not at the set's end
        int32_t holdTime = 0;
    };

    explicit ZELBehaviourBanner(const ZELBehaviourId& id);
    ~ZELBehaviourBanner() override;

    void SetDefaults() override;
    void Start(ZELScreenSaverView* view, int32_t startTime, int32_t endTime, int32_t now,
               const ZELHandover* handover) override;
    ZELHandover* Stop(ZELScreenSaverView* view, int32_t stopTime, int32_t now, bool keepPositions) override;
    void Update(ZELScreenSaverView* view, int32_t now) override;
    void ViewResized(ZELScreenSaverView* view) override;
    ZELBehaviour* Clone() const override;
    bool SupportsHandover() const override { return false; }
    void Load(TQFolderFile& reader) override;

    Settings& GetSettings() { return m_settings; }
    const Settings& GetSettings() const { return m_settings; }
    int32_t GetPhase() const { return m_phase; }
    POINT GetHome() const { return m_home; }
    POINT GetEntryPoint() const { return m_start; }
    POINT GetExitPoint() const { return m_end; }

private:
    void MakeSprite(ZELScreenSaverView* view, int32_t time);
    void ComputePositions(ZELScreenSaverView* view);
    void Move(int32_t now);
    // False while the delayed entry keeps the sprite hidden.
    bool Enter(int32_t now);
    void Hold(int32_t now);
    void Exit(int32_t now);
    void Finish(int32_t now);
    void Place(int32_t x, int32_t y);
    // The entry delay where the settings delay the entry, else 0.
    int32_t Delay() const { return m_settings.delayEntry ? m_settings.entryDelay : 0; }

    Settings m_settings;
    int32_t m_phase = kEntering;
    POINT m_home{0, 0};
    POINT m_start{0, 0};
    POINT m_end{0, 0};
    std::unique_ptr<ZELBehaviour::SpriteInfo> m_sprite;  // its view destroys the sprite
    int32_t m_phaseStart = 0;
    int32_t m_endTime = -1;
    int32_t m_lastUpdate = 0;
    bool m_firstEntrySound = true;  // only ever set here: a restarted set enters silently
    bool m_visible = false;
};
