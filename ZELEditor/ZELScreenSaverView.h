// The presentation controller: given a loaded document it takes the screen
// with DirectDraw, chooses a display mode, builds the drawing tree (the flip
// chain as root, the background layer under everything, the foreground over
// it) and presents it every frame.
//
// Playing (the show clock, the timeline's modes, the sprites' order and
// the frame step) is in view/ZELScreenSaverViewPlay.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ZELBehaviourSounds.h"
#include "platform/DDraw.h"
#include "platform/Win32.h"

class TQDXFlipSurface;
class TQDXObjectSurface;
class TQGfxSession;
class TQGfxSurface;
class ZELActor;
class ZELBehaviourSoundsDataItem;
class ZELFrameBuffer;
class ZELHandover;
class ZELScreenSaver;
class ZELSprite;
class ZELSpriteSet;

class ZELScreenSaverView {
public:
    // One candidate display mode. The refresh rate (0 = default) is only
    // reported, never asked for.
    struct ScreenModeInfo {
        int32_t width = 0;
        int32_t height = 0;
        int32_t bitsPerPixel = 0;
        int32_t refreshRate = 0;
    };

    // What to do with a candidate mode when it is tried.
    enum class ModeAction {
        kSkip,    // the desktop cannot show it
        kKeep,    // use the display as it is, whatever its mode
        kSame,    // the display is already in this mode
        kChange,  // set the display mode first
    };

    ZELScreenSaverView();
    virtual ~ZELScreenSaverView();
    ZELScreenSaverView(const ZELScreenSaverView&) = delete;
    ZELScreenSaverView& operator=(const ZELScreenSaverView&) = delete;

    // Tears down what an earlier document set up, keeps the document and sets
    // up the display for it. Returns whether the display is ready.
    virtual bool Attach(ZELScreenSaver* document);
    virtual void Start();
    virtual bool Stop();
    virtual void Pause();
    virtual void Resume();
    virtual void SetMute(bool mute);
    // Play one set alone; not used by the player.
    virtual void SetSolo(bool solo);
    virtual void SetSoloSet(int32_t index);
    virtual bool IsPlaying() const { return m_playing; }
    virtual bool IsPaused() const { return m_paused; }
    // Milliseconds of show time, 0 when not playing.
    virtual DWORD GetShowTime() const;
    virtual int32_t GetDuration() const;
    // Percent of the show's duration, -1 when solo or without an end.
    virtual int32_t GetProgress() const;
    virtual bool IsMuted() const { return m_muted; }
    virtual bool IsSolo() const { return m_solo; }
    virtual void Seek(int32_t ms);
    virtual void Restart();
    virtual bool IsWindowed() const = 0;
    virtual HWND GetWindow() const { return nullptr; }

    // One frame of the show: advances the sets by the timeline, sorts the
    // sprites, repaints what is dirty and flips. False when not playing.
    bool FrameStep(bool force);

    // A sprite for the actor in the set being started, updated or stopped
    // now; null outside such a call.
    ZELSprite* CreateSprite(ZELActor* actor);
    void DestroySprite(ZELSprite* sprite);
    // A null entry sounds nothing. Virtual so that a stand-in can hear
    // what the behaviours ask for.
    virtual void PlaySound(ZELBehaviourSoundsDataItem* entry);
    virtual void StopSound(ZELBehaviourSoundsDataItem* entry);
    void PlayBackgroundSound();
    ZELFrameBuffer* GetFrameBuffer() const { return m_frameBuffer; }
    ZELBehaviourSounds& GetSoundPlayer() { return m_soundPlayer; }
    // The index of the set being started, updated or stopped, or -1.
    int32_t GetCurrentSet() const { return m_currentSet; }
    // The live sprites of a set, newest first; empty when it has none.
    std::vector<ZELSprite*> GetSprites(int32_t setIndex) const;
    // The live sprites of every set.
    int32_t GetSpriteCount() const;
    // Brings the root's sprites into drawing order by their sort keys.
    void SortSprites();

    ZELScreenSaver* GetDocument() const { return m_document; }
    // (0, 0, width, height) of the scene on the display. Virtual so that a
    // stand-in can report another size, as a resized window would.
    virtual RECT GetPictureRect() const;
    void GetPictureSize(int* width, int* height) const;
    // Whether a display is set up (Attach succeeded and TearDown has not run).
    bool HasDisplay() const { return m_root != nullptr; }
    // Marks an area of the display to be drawn again at the next frame.
    // Returns false when there is no display.
    bool InvalidateDisplay(const RECT& area);

    TQGfxSession* GetSession() const { return m_session; }
    TQGfxSurface* GetRoot() const { return m_root; }
    TQDXObjectSurface* GetBackgroundSurface() const { return m_backgroundSurface; }
    // Draws the background layer into the background surface again, as the
    // set-up did, wiping whatever was stamped on it; in a show that starts
    // on the desktop picture, that picture comes back whole.
    void ResetBackgroundSurface();
    // With the desktop wiped away by the sprites: the real background under
    // the desktop picture; otherwise null.
    TQDXObjectSurface* GetHiddenBackground() const { return m_hiddenBackground; }
    TQDXObjectSurface* GetForegroundSurface() const { return m_foregroundSurface; }
    // The candidate modes of the last set-up, in trying order.
    const std::vector<ScreenModeInfo>& GetModes() const { return m_modes; }

    // Adds one mode DirectDraw reports to `modes` when it suits a document of
    // the given display size and depth: RGB only, one of the standard sizes,
    // nothing larger or deeper than the document. The list stays widest
    // first, deepest first within a width, non-palette modes before 8-bit.
    static void CollectMode(std::vector<ScreenModeInfo>& modes, const DDSURFACEDESC& mode, int documentWidth,
                            int documentHeight, int documentBitsPerPixel);
    // Whether `mode` goes before `listed`.
    static bool RanksAhead(const ScreenModeInfo& mode, const ScreenModeInfo& listed);
    // All the modes `directDraw` offers, collected as above. False when the
    // enumeration itself failed; what was collected is kept.
    static bool EnumerateModes(IDirectDraw2* directDraw, int documentWidth, int documentHeight,
                               int documentBitsPerPixel, std::vector<ScreenModeInfo>& modes);
    // For a palette show that found no RGB mode: the 8-bit standard sizes
    // from the document's width down. Other widths add nothing.
    static void AddPaletteModes(std::vector<ScreenModeInfo>& modes, int documentWidth);
    // How `mode` is tried on a screen of the given size and depth.
    // What the background reveal needs of a sprite: the pixels its current
    // frame is drawn from and how it is placed now.
    struct RevealSource {
        TQGfxSurface* pixels = nullptr;  // the surface holding the frame
        RECT cell{0, 0, 0, 0};           // the frame's rectangle in `pixels`
        RECT placement{0, 0, 0, 0};      // the frame's rectangle relative to the position
        float xScale = 1.0f;
        float yScale = 1.0f;
        POINT position{0, 0};
        float angle = 0.0f;  // degrees
        bool visible = false;
    };
    // Where the desktop picture is wiped away: wherever the sprite's pixels
    // other than its colour key lie, the real background replaces the
    // desktop picture for good. Only with the desktop mode and its flag.
    void RevealUnderSprite(const RevealSource& sprite);

    // Where the foreground lies on a picture `whole`: one area, or the tiles
    // of the tiled mode, for an image of natural size `image` designed for
    // a screen of size `design`.
    struct ForegroundPlacement {
        bool tiled = false;
        std::vector<RECT> areas;
    };
    static ForegroundPlacement PlaceForeground(int32_t placementMode, int32_t anchor, const RECT& whole, SIZE image,
                                               SIZE design);
    static ModeAction ChooseModeAction(const ScreenModeInfo& mode, bool useDesktopMode, bool first, int screenWidth,
                                       int screenHeight, int screenBitsPerPixel);

    class SetInfo;

protected:
    void TearDown();

private:
    // Playing: view/ZELScreenSaverViewPlay.cpp.
    void StartSets();
    void StopSets(int32_t showTime);
    void ResumeSounds();
    void StartSequence();
    void StartShuffled();
    void StartEvents(DWORD now);
    void StepAllTogether();
    void StepSequence();
    void StepShuffled();
    void StepEvents(DWORD now);
    void StepSolo();
    // One mode-2 list: its due event, then the update. False when the show
    // restarted.
    bool StepEventList(int32_t setIndex, DWORD now);
    // The show time of this frame, at most 200 ms after the last one.
    int32_t ClampedShowTime();
    // Restarts when the show is past its repeat time; true then.
    bool RepeatDue();
    void NewSetInfos();
    void DeleteSetInfos();
    void DrawShuffleOrder(int32_t excluded);
    // Whether the set takes over the positions the last set left.
    bool TakesHandover(int32_t setIndex) const;
    void StartSet(int32_t index, int32_t startTime, int32_t endTime, int32_t now, const ZELHandover* handover);
    ZELHandover* StopSet(int32_t index, int32_t stopTime, int32_t now, bool keepPositions);
    void UpdateSet(int32_t index, int32_t now);
    ZELSpriteSet* Set(int32_t index) const;
    int32_t SetCount() const;
    DWORD Now() const;

    bool InitialiseFullScreen();
    // Sets the display up in `mode`: false when its flip chain fails.
    bool TryMode(const ScreenModeInfo& mode);
    void SetUpBackground();
    void SetUpForeground();
    // A layer surface over the whole picture; under the sprites or not.
    TQDXObjectSurface* NewLayerSurface(const RECT& whole, bool underSprites);
    static void PaintBlack(TQGfxSurface& surface, const RECT& area);
    static void PlaceRevealedFrame(const RevealSource& sprite, POINT corners[4]);

    ZELScreenSaver* m_document = nullptr;
    TQGfxSession* m_session = nullptr;
    TQDXFlipSurface* m_flipSurface = nullptr;
    TQDXObjectSurface* m_backgroundSurface = nullptr;
    TQDXObjectSurface* m_hiddenBackground = nullptr;
    TQDXObjectSurface* m_foregroundSurface = nullptr;
    TQGfxSurface* m_root = nullptr;
    bool m_cursorHidden = false;
    RECT m_pictureRect{0, 0, -1, -1};
    std::vector<ScreenModeInfo> m_modes;
    ZELFrameBuffer* m_frameBuffer = nullptr;

    ZELBehaviourSounds m_soundPlayer;
    bool m_playing = false;
    bool m_paused = false;
    bool m_muted = false;
    bool m_solo = false;
    int32_t m_soloSet = 0;
    DWORD m_startTime = 0;
    DWORD m_pauseTime = 0;
    DWORD m_pausedTotal = 0;
    int32_t m_lastShowTime = 0;
    int32_t m_playMode = 1;
    int32_t m_sequencePosition = 0;
    int32_t m_sequencePass = 0;
    std::vector<int32_t> m_shuffleOrder;
    int32_t m_shufflePosition = 0;
    int32_t m_currentSet = -1;
    std::unique_ptr<ZELHandover> m_handover;
    std::vector<std::unique_ptr<SetInfo>> m_setInfos;
    // The clock as this frame reads it: one value for all of a frame.
    DWORD m_frameNow = 0;
    bool m_inFrame = false;
};
