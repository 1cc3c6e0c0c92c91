// Puts sprites at random points of the screen and lets them play in place.
// With imprinting, a sprite whose animation has played through is stamped
// onto the view's background surface and a new one appears elsewhere, so
// the screen fills up with pictures over time.
#pragma once

#include <cstdint>

#include "ZELBehaviour.h"
#include "foundation/TQList.h"

class TQGfxSurface;

class ZELBehaviourBlank : public ZELBehaviour {
public:
    static const ZELBehaviourId kId;
    // After a pass that stamped at least one sprite.
    static constexpr int32_t kImprintedSound = 317;
    // At the first update after the start and after each stamp.
    static constexpr int32_t kFreshSound = 318;
    static constexpr int32_t kMaxSprites = 10000;

    struct Settings {
        int32_t spriteCount = 1;
        int32_t interval = 300;      // ms between two imprint passes
        int32_t angle = -1;          // negative: 0; 360 or more: random
        int32_t angleVariation = 0;  // degrees either way around a fixed angle
        bool imprint = true;
        bool restoreOnStop = false;
        bool randomStartFrame = false;
    };

    explicit ZELBehaviourBlank(const ZELBehaviourId& id);
    ~ZELBehaviourBlank() override;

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
    int32_t GetSpriteCount() const { return m_sprites.GetCount(); }

private:
    class SpriteInfo : public ZELBehaviour::SpriteInfo {
    public:
        SpriteInfo(ZELSprite* sprite, int32_t startTime) : ZELBehaviour::SpriteInfo(sprite), startTime(startTime) {}
        int32_t startTime;       // when the sprite was made
        int32_t timeOffset = 0;  // added to the show time to choose its frame
    };

    bool AddSprite(ZELScreenSaverView* view, int32_t time, const POINT* at);
    int32_t ChooseAngle() const;
    void DeleteSprites();
    void ShowFrames(int32_t now);
    // True when the sprite has played through and was stamped.
    bool Imprinted(ZELScreenSaverView* view, SpriteInfo& s, int32_t now);
    static void Stamp(ZELSprite& sprite, TQGfxSurface& background);

    Settings m_settings;
    bool m_imprintStartPending = false;
    bool m_imprinted = false;
    TQList<SpriteInfo*> m_sprites;  // owned, newest first
    int32_t m_startTime = 0;
    int32_t m_lastUpdate = 0;
    int32_t m_lastPass = 0;
    // Whether this run stamps onto the view's background surface; the
    // surface itself is asked of the view each time, as a restart of the
    // show makes a new one.
    bool m_stamping = false;
};
