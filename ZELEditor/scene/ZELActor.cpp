/*
 * Loads an actor record into a list of frames it owns, and works out when each frame shows and
 * where it lies. Load passes through ReadBody and ReadRecord, which may first read an external
 * body with a second reader. PrepareFrames measures the frames and stores placements, bounds and
 * the largest size; the rectangle and start-time getters only read these back, so it has to run
 * again after the frames change. GetTotalDuration and GetFrameIndexForTime walk the list itself
 * and need no preparation. Rendered images come from the frame buffer, through a slot obtained on
 * first use.
 */
#include "scene/ZELActor.h"

#include <algorithm>

#include "ZELRecordReader.h"
#include "foundation/TQDebug.h"
#include "platform/Platform.h"
#include "scene/ZELActorFrame.h"
#include "scene/ZELFrameMath.h"
#include "scene/ZELSecondReader.h"
#include "view/ZELFrameBuffer.h"

namespace {

constexpr int32_t kRecordKey = 2;
constexpr int32_t kUnplacedOrigin = 1000000;
// The trace names the place the message has always come from.
constexpr const char* kTraceSource = "ZELEditor/ZELActor";
constexpr int kZeroDurationTraceLine = 265;

int32_t NextActorNumber() {
    static int32_t counter = 0;
    return counter++;
}

}  // namespace

ZELActor::ZELActor() : actorNumber(NextActorNumber()) {}

ZELActor::~ZELActor() { DeleteFrames(); }

// The frames are cloned one by one because each actor deletes its own. Placements and the frame
// buffer slot stay at their defaults, so the copy needs its own PrepareFrames before its
// rectangles can be asked for.
ZELActor* ZELActor::Clone() const {
    ZELActor* copy = new ZELActor;
    copy->external = external;
    copy->libraryRef = libraryRef;
    for (auto* node = frames.GetFirst(); node != nullptr; node = node->next) copy->AddFrame(node->value->Clone());
    copy->SetLifetime(hasLifetime, fixedLifetime, lifetimeMs, randomExtraLifetime, randomExtraRange);
    return copy;
}

// Only the list is emptied: placements and bounds keep describing the old frames until the next
// PrepareFrames.
void ZELActor::DeleteFrames() {
    while (!frames.IsEmpty()) delete frames.RemoveHead();
}

void ZELActor::AddFrame(ZELActorFrame* frame) {
    // Create returns null for a frame type it does not know, and such a frame is skipped here.
    if (frame == nullptr) return;
    if (frames.GetCount() >= kMaxFrames) {
        delete frame;
        return;
    }
    frames.AddTail(frame);
}

ZELActorFrame* ZELActor::GetFrame(int32_t index) const {
    // Counting a negative index down would never meet 0.
    if (index < 0) return nullptr;
    for (auto* node = frames.GetFirst(); node != nullptr; node = node->next, --index)
        if (index == 0) return node->value;
    return nullptr;
}

void ZELActor::SetLifetime(bool has, int32_t fixed, int32_t ms, bool randomExtra, int32_t extraRange) {
    hasLifetime = has;
    fixedLifetime = fixed;
    lifetimeMs = ms;
    randomExtraLifetime = randomExtra;
    randomExtraRange = extraRange;
}

void ZELActor::Load(TQFolderFile& reader) { ReadBody(reader, true); }

// Newer records are keyed, and a record cut short ends quietly with what
// it held; older ones are not, and a short record fails its reader.
void ZELActor::ReadBody(TQFolderFile& reader, bool followExternal) {
    if (reader.GetVersion() < kFirstKeyedVersion) {
        ZELNextFolder record(reader);
        ReadRecord(reader, followExternal);
        return;
    }
    ZELKeyedFolder record(reader, kRecordKey);
    // Fields not reached before the exception keep the values they had. Any exception outside this
    // type goes on to the caller.
    try {
        ReadRecord(reader, followExternal);
    } catch (const TQFileNonFatalException&) {
    }
}

void ZELActor::ReadRecord(TQFolderFile& reader, bool followExternal) {
    external = ReadFlagOr(reader, false);
    if (external) {
        // The reference is read even when it will not be followed, because the frame count comes
        // after it in the record.
        libraryRef.Read(reader);
        if (followExternal && libraryRef.Kind == ZELResourceRef::kDocumentFolder) LoadExternalBody(reader);
    }
    // Whatever the external body held, the frames that count are this
    // record's own.
    DeleteFrames();
    ReadFrames(reader);
    // The lifetime settings are assigned afresh too, so those of an external body survive only if
    // reading stops before this point.
    ReadLifetime(reader);
}

// The external body is a whole actor record in a folder of its own, read
// through a reader of its own so that this reader's place is kept. It is
// followed one level only, so a body that names itself cannot recurse, and
// any failure in it leaves this record's own fields to be read.
void ZELActor::LoadExternalBody(TQFolderFile& reader) {
    ZELSecondReader second(reader);
    if (!second.IsOpen()) return;
    try {
        // The folder named by the reference is entered first; ReadBody then opens the record
        // inside it, choosing keyed or unkeyed by the second reader's version.
        ZELKeyedFolder folder(*second.Get(), libraryRef.Folder);
        ReadBody(*second.Get(), false);
    } catch (const TQFileException&) {
    }
}

void ZELActor::ReadFrames(TQFolderFile& reader) {
    // A missing count reads as 0, and a negative one runs the loop no times. Unknown frame types
    // are dropped on the way, so the list can end up shorter than the count.
    const int32_t count = std::min(ReadFieldOr<int32_t>(reader, 0), kMaxFrames);
    for (int32_t i = 0; i < count; ++i) AddFrame(ZELActorFrame::Create(reader));
}

void ZELActor::ReadLifetime(TQFolderFile& reader) {
    hasLifetime = ReadFlagOr(reader, false);
    fixedLifetime = ReadFieldOr<int32_t>(reader, 0);
    lifetimeMs = ReadFieldOr<int32_t>(reader, 10000);
    randomExtraLifetime = ReadFlagOr(reader, false);
    randomExtraRange = ReadFieldOr<int32_t>(reader, 10000);
}

// Adds in unsigned arithmetic because signed overflow is undefined; a sum that is too large wraps
// and can come out negative.
int32_t ZELActor::GetTotalDuration() const {
    int32_t total = 0;
    for (auto* node = frames.GetFirst(); node != nullptr; node = node->next)
        total = int32_t(uint32_t(total) + uint32_t(node->value->GetDuration()));
    return total;
}

// Reduces the time to one pass, then returns the first frame whose running end lies beyond it.
// With durations 100, 50 and 200, time 480 becomes 130; the ends are 100 and 150, so frame 1 is
// shown. A time equal to an end belongs to the next frame.
int32_t ZELActor::GetFrameIndexForTime(int32_t time) const {
    const int32_t total = GetTotalDuration();
    // Also guards the remainder below against division by zero; an actor without frames ends here
    // too.
    if (total == 0) {
        TQDebugPrint("%s(%d): ZELActor::GetFrameIndexForTime() - Actor has 0 duration!\n", kTraceSource,
                     kZeroDurationTraceLine);
        return 0;
    }
    // INT32_MIN % -1 is the one remainder that overflows; it is 0.
    const int32_t within = total == -1 ? 0 : time % total;
    int32_t sum = 0;
    int32_t index = 0;
    for (auto* node = frames.GetFirst(); node != nullptr; node = node->next, ++index) {
        sum = int32_t(uint32_t(sum) + uint32_t(node->value->GetDuration()));
        if (within < sum) return index;
    }
    // The last sum equals the total, and a remainder of a positive total is smaller than that, so
    // the loop runs out only when the total is negative.
    return 0;
}

// Works in two passes, since no frame can be centred before the largest width and height are
// known. Until the second pass, right and bottom hold the frame's plain width and height.
void ZELActor::PrepareFrames(TQGfxDC* context) {
    placementCount = frames.GetCount();
    placements = placementCount > 0 ? new FramePlacement[size_t(placementCount)] : nullptr;
    maxFrameWidth = maxFrameHeight = totalDuration = 0;
    int32_t index = 0;
    for (auto* node = frames.GetFirst(); node != nullptr; node = node->next, ++index) {
        SIZE size{0, 0};
        node->value->GetSize(size, context);
        FramePlacement& placement = placements[index];
        // The start is taken before the frame's own duration is added: durations 100, 50 and 200
        // start at 0, 100 and 150.
        placement.startTime = totalDuration;
        totalDuration = int32_t(uint32_t(totalDuration) + uint32_t(node->value->GetDuration()));
        // A frame without width still takes its time in the animation, but its right edge of 0
        // makes the second pass skip it, so it does not affect the bounds.
        if (size.cx == 0) {
            placement.left = placement.top = placement.right = placement.bottom = 0;
            continue;
        }
        placement.right = size.cx;
        placement.bottom = size.cy;
        maxFrameWidth = std::max<int32_t>(maxFrameWidth, size.cx);
        maxFrameHeight = std::max<int32_t>(maxFrameHeight, size.cy);
    }
    // Left and top start far out so that the first placed frame replaces them. If no frame has a
    // width, the rectangle stays reversed like this.
    bounds = RECT{kUnplacedOrigin, kUnplacedOrigin, 0, 0};
    index = 0;
    for (auto* node = frames.GetFirst(); node != nullptr; node = node->next, ++index) {
        FramePlacement& placement = placements[index];
        if (placement.right == 0) continue;
        POINT offset{0, 0};
        node->value->GetOffset(offset);
        const int32_t width = placement.right;
        const int32_t height = placement.bottom;
        // In a box 100 wide, a frame 40 wide with offset 5 gets left 5 + 30 = 35 and right 75. The
        // offset can push a frame outside the box.
        placement.left = ZELFrameMath::Add(offset.x, (maxFrameWidth - width) / 2);
        placement.top = ZELFrameMath::Add(offset.y, (maxFrameHeight - height) / 2);
        placement.right = ZELFrameMath::Add(placement.left, width);
        placement.bottom = ZELFrameMath::Add(placement.top, height);
        bounds.left = std::min<LONG>(bounds.left, placement.left);
        bounds.top = std::min<LONG>(bounds.top, placement.top);
        bounds.right = std::max<LONG>(bounds.right, placement.right);
        bounds.bottom = std::max<LONG>(bounds.bottom, placement.bottom);
    }
}

void ZELActor::GetBounds(RECT& rect, SIZE& size) const {
    rect = bounds;
    size = SIZE{maxFrameWidth, maxFrameHeight};
}

// Checks against the count taken by the last PrepareFrames, not the present length of the list.
const ZELActor::FramePlacement* ZELActor::Placement(int32_t index) const {
    if (!placements || index < 0 || index >= placementCount) return nullptr;
    return &placements[index];
}

void ZELActor::GetFrameRect(int32_t index, RECT& rect) const {
    const FramePlacement* placement = Placement(index);
    if (placement) rect = RECT{placement->left, placement->top, placement->right, placement->bottom};
}

void ZELActor::GetCentredFrameRect(int32_t index, RECT& rect) const {
    const FramePlacement* placement = Placement(index);
    if (!placement) return;
    // The sum is taken in 64 bits so that two large edges cannot overflow. Bounds from 10 to 110
    // give centre 60, and a frame at 35 moves to -25.
    const int32_t centreX = int32_t((int64_t(bounds.left) + bounds.right) / 2);
    const int32_t centreY = int32_t((int64_t(bounds.top) + bounds.bottom) / 2);
    rect = RECT{ZELFrameMath::Add(placement->left, -int64_t(centreX)), ZELFrameMath::Add(placement->top, -int64_t(centreY)),
                ZELFrameMath::Add(placement->right, -int64_t(centreX)),
                ZELFrameMath::Add(placement->bottom, -int64_t(centreY))};
}

int32_t ZELActor::GetFrameStartTime(int32_t index) const {
    const FramePlacement* placement = Placement(index);
    return placement ? placement->startTime : 0;
}

bool ZELActor::EnsureFrameBufferSlot(ZELFrameBuffer* frameBuffer) {
    if (frameBuffer == nullptr) return false;
    // A slot of -1 means not registered. A failed registration leaves it at -1, so the next call
    // tries again.
    if (frameBufferSlot != -1) return true;
    frameBufferSlot = frameBuffer->RegisterActor(this);
    return frameBufferSlot != -1;
}

bool ZELActor::GetFrameImage(ZELFrameBuffer* frameBuffer, int32_t frameIndex, TQDXBuffer*& buffer, RECT& rect) {
    if (!EnsureFrameBufferSlot(frameBuffer)) return false;
    return frameBuffer->GetFrame(frameBufferSlot, this, frameIndex, buffer, rect);
}

// A range of 0 leaves no extra to draw (and no number is drawn for it).
int32_t ZELActor::ChooseLifetime() const {
    if (!hasLifetime) return -1;
    int32_t extra = 0;
    // With a positive range of 500 the extra is 0 to 499, so a fixed lifetime of 2000 gives 2000
    // to 2499.
    if (randomExtraLifetime && randomExtraRange != 0) extra = platform::crt::rand() % randomExtraRange;
    const int32_t base = fixedLifetime != 0 ? lifetimeMs : GetTotalDuration();
    return int32_t(uint32_t(extra) + uint32_t(base));
}
