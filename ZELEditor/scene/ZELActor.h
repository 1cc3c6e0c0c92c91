// One animated character of the scene: an ordered list of frames, each shown
// for its own duration, and the rules for how long a sprite playing it lives.
// Sprites ask it which frame to show at a time and where that frame lies;
// the frame buffer keeps its frames pre-rendered in one strip.
#pragma once

#include <cstdint>

#include "ZELResourceRef.h"
#include "foundation/TQAutoPtr.h"
#include "foundation/TQList.h"
#include "platform/WinGdi.h"

class TQDXBuffer;
class TQFolderFile;
class TQGfxDC;
class ZELActorFrame;
class ZELFrameBuffer;

class ZELActor {
public:
    // Where a frame lies in actor space (origin at the top-left corner of
    // the box of the largest frame), and when it starts within one pass of
    // the animation.
    struct FramePlacement {
        int32_t left = 0;
        int32_t top = 0;
        int32_t right = -1;
        int32_t bottom = -1;
        int32_t startTime = 0;
    };

    // More frames than this in a record are read past and dropped.
    static constexpr int32_t kMaxFrames = 65536;
    // The record's key from this version on; older documents keep it in a
    // sub-folder without a key.
    static constexpr uint32_t kFirstKeyedVersion = 0x02040004;

    ZELActor();
    virtual ~ZELActor();
    ZELActor(const ZELActor&) = delete;
    ZELActor& operator=(const ZELActor&) = delete;

    // A copy of every frame and of the lifetime settings, with a number of
    // its own and nothing measured or registered.
    virtual ZELActor* Clone() const;

    // Reads the actor record from the open folder.
    void Load(TQFolderFile& reader);

    // The sum of the frame durations, from the frames as they are now.
    int32_t GetTotalDuration() const;
    // The frame shown `time` ms into the animation, which loops; frame 0
    // for a negative time or an animation without duration.
    int32_t GetFrameIndexForTime(int32_t time) const;

    // Measures every frame (with `context` where a frame measures text or
    // shapes; it may be null) and places it centred in the box of the
    // largest frame, shifted by its offset.
    void PrepareFrames(TQGfxDC* context);
    // The union of the placements, and the largest frame width and height.
    void GetBounds(RECT& rect, SIZE& size) const;
    // The placement of frame `index`; `rect` is left as it is before
    // PrepareFrames or for an index outside the frames.
    void GetFrameRect(int32_t index, RECT& rect) const;
    // The placement moved so that the centre of the bounds is the origin;
    // left alone as GetFrameRect leaves it.
    void GetCentredFrameRect(int32_t index, RECT& rect) const;
    int32_t GetFrameStartTime(int32_t index) const;

    // Registers the actor with the frame buffer once; false without a frame
    // buffer or when it could not make the actor's strip.
    bool EnsureFrameBufferSlot(ZELFrameBuffer* frameBuffer);
    // The strip holding frame `frameIndex` and the frame's cell in it.
    bool GetFrameImage(ZELFrameBuffer* frameBuffer, int32_t frameIndex, TQDXBuffer*& buffer, RECT& rect);
    // The frame buffer forgot the actor's strip.
    void ResetFrameBufferSlot() { frameBufferSlot = -1; }
    int32_t GetFrameBufferSlot() const { return frameBufferSlot; }

    // Actors with the same number share their pre-rendered frames.
    bool IsSameActor(const ZELActor& other) const { return actorNumber == other.actorNumber; }
    int32_t GetActorNumber() const { return actorNumber; }

    const TQList<ZELActorFrame*>& GetFrames() const { return frames; }
    int32_t GetFrameCount() const { return frames.GetCount(); }
    // Null for an index outside the frames.
    ZELActorFrame* GetFrame(int32_t index) const;
    // Takes `frame`; beyond kMaxFrames it is deleted instead.
    void AddFrame(ZELActorFrame* frame);
    void DeleteFrames();

    bool HasLifetime() const { return hasLifetime; }
    bool HasFixedLifetime() const { return fixedLifetime != 0; }
    int32_t GetLifetimeMs() const { return lifetimeMs; }
    bool HasRandomExtraLifetime() const { return randomExtraLifetime; }
    int32_t GetRandomExtraRange() const { return randomExtraRange; }
    void SetLifetime(bool has, int32_t fixed, int32_t ms, bool randomExtra, int32_t extraRange);
    // The lifetime of a sprite that starts playing the actor now: -1 for
    // ever, else the fixed lifetime or one pass of the animation, plus a
    // random extra when asked for (one value of the C generator).
    int32_t ChooseLifetime() const;

    bool IsExternal() const { return external; }
    const ZELResourceRef& GetLibraryRef() const { return libraryRef; }

private:
    void ReadBody(TQFolderFile& reader, bool followExternal);
    void ReadRecord(TQFolderFile& reader, bool followExternal);
    void LoadExternalBody(TQFolderFile& reader);
    void ReadFrames(TQFolderFile& reader);
    void ReadLifetime(TQFolderFile& reader);
    const FramePlacement* Placement(int32_t index) const;

    bool external = false;
    ZELResourceRef libraryRef;
    TQList<ZELActorFrame*> frames;
    int32_t frameBufferSlot = -1;
    TQAutoArrayPtr<FramePlacement> placements;
    int32_t placementCount = 0;
    RECT bounds{0, 0, -1, -1};
    int32_t maxFrameWidth = 0;
    int32_t maxFrameHeight = 0;
    int32_t totalDuration = 0;
    int32_t actorNumber;
    bool hasLifetime = false;
    int32_t fixedLifetime = 0;
    int32_t lifetimeMs = 10000;
    bool randomExtraLifetime = false;
    int32_t randomExtraRange = 10000;
};
