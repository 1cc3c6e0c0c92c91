/*
 * Drives small trees of surfaces and drawing contexts, then checks which nodes were drawn, which
 * areas became dirty, and how rectangles and pixel addresses are mapped. Drawing runs from a root
 * surface down to its children, while invalidation climbs from a child to its parent through the
 * child's blitter. The doubles record both: contexts append to a shared log and blitters keep
 * their calls. The tests for device contexts and locks count how often the underlying handle is
 * really given back, so each acquisition has to be paired with a release. Parents are declared
 * before their children, so that children are destroyed first.
 */
#include <gtest/gtest.h>

#include "GfxLib/TQGfxPrimarySurface.h"
#include "GfxLib/TQGfxSurfaceNotify.h"
#include "GfxLib/TQSurfaceDC.h"
#include "TreeDoubles.h"

namespace {

using tree_test::DibMask;
using tree_test::DibSurface;
using tree_test::Log;
using tree_test::LoggingBlitter;
using tree_test::LoggingContext;

// ------------------------------------------------------------ occlusion

struct OcclusionCase {
    // Becomes the suffix of the generated test name, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    bool middleTransparent;
    bool middleVisible;
    RECT area;
    // Expected log, bottom first. It proves the order as well as which contexts were left out.
    Log drawn;
};

class Occlusion : public testing::TestWithParam<OcclusionCase> {};

// Bottom: an opaque backdrop over everything; middle: (10, 10, 60, 60);
// top: a small transparent context.
TEST_P(Occlusion, PaintingStartsAtTheTopmostOpaqueChildCoveringTheArea) {
    const OcclusionCase& c = GetParam();
    Log log;
    // Log and root are declared before the contexts, which keep pointers to them and are destroyed
    // first.
    DibSurface root(nullptr);
    // Construction order is stacking order: the first context made is the lowest and is drawn
    // first.
    LoggingContext bottom(&root, "bottom", &log), middle(&root, "middle", &log), top(&root, "top", &log);
    bottom.SetRect(RECT{0, 0, 100, 100}, false);
    middle.SetRect(RECT{10, 10, 60, 60}, false);
    middle.SetTransparent(c.middleTransparent);
    if (!c.middleVisible) middle.Hide(false);
    top.SetRect(RECT{20, 20, 25, 25}, false);
    top.SetTransparent(true);
    root.Draw(c.area);
    EXPECT_EQ(log, c.drawn);
    EXPECT_EQ(top.drawnTo, c.area);  // the whole area, clipping is the blitter's
}

// The middle context hides the bottom one if it is opaque, visible and contains the whole area. An
// area equal to its rectangle (10, 10, 60, 60) still counts as contained, but a right edge of 61
// is one pixel too far and brings the bottom back.
INSTANTIATE_TEST_SUITE_P(
    Cases, Occlusion,
    testing::Values(
        OcclusionCase{"opaqueCovering", false, true, {20, 20, 40, 40}, {"middle:DrawTo", "top:DrawTo"}},
        OcclusionCase{"exactCornersCount", false, true, {10, 10, 60, 60}, {"middle:DrawTo", "top:DrawTo"}},
        OcclusionCase{"cornerOutside", false, true, {10, 10, 61, 60},
                      {"bottom:DrawTo", "middle:DrawTo", "top:DrawTo"}},
        OcclusionCase{"transparentDoesNotHide", true, true, {20, 20, 40, 40},
                      {"bottom:DrawTo", "middle:DrawTo", "top:DrawTo"}},
        OcclusionCase{"invisibleDoesNotHide", false, false, {20, 20, 40, 40}, {"bottom:DrawTo", "top:DrawTo"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Both contexts are opaque, but neither contains the area (0, 0, 60, 60) by itself, so nothing may
// be skipped.
TEST(TQGfxSurface, WithoutACoveringChildPaintingStartsAtTheBottom) {
    Log log;
    DibSurface root(nullptr);
    LoggingContext a(&root, "a", &log), b(&root, "b", &log);
    a.SetRect(RECT{0, 0, 10, 10}, false);
    b.SetRect(RECT{50, 50, 60, 60}, false);
    root.Draw(RECT{0, 0, 60, 60});
    EXPECT_EQ(log, (Log{"a:DrawTo", "b:DrawTo"}));
}

// ------------------------------------------------------------ through the blitter

class SurfaceOnRoot : public testing::Test {
protected:
    // The child gets both pixels and a placement, the root a placement alone. Tests here must
    // therefore not ask the root for a lock, a device context or its pixel format, which need
    // Initialise first.
    SurfaceOnRoot() {
        root.SetRect(RECT{0, 0, 100, 100}, false);
        child.Initialise(RECT{0, 0, 20, 10});
        child.SetRect(RECT{0, 0, 20, 10}, false);
    }
    DibSurface root{nullptr};
    // Declared after root, its parent, so it is destroyed before it.
    DibSurface child{&root};
};

// Without a blitter the dirty area stays with the child. The root later holds (2, 2, 8, 8) and not
// a union with (1, 1, 5, 5), so creating the blitter does not pass on what was invalidated before.
TEST_F(SurfaceOnRoot, InvalidationReachesTheParentOnlyThroughTheBlitter) {
    child.Invalidate(RECT{1, 1, 5, 5});
    EXPECT_EQ(child.GetDirtyRect(), (RECT{1, 1, 5, 5}));
    EXPECT_FALSE(TQIsRectSet(root.GetDirtyRect()));
    child.CreateBlitter();
    child.Invalidate(RECT{2, 2, 8, 8});
    EXPECT_EQ(root.GetDirtyRect(), (RECT{2, 2, 8, 8}));
}

TEST_F(SurfaceOnRoot, ListenersHearEveryInvalidatedArea) {
    struct Listener : TQGfxSurfaceNotify {
        void AreaChanged(const RECT& rect) override { areas.push_back(rect); }
        std::vector<RECT> areas;
    } listener;
    child.AddListener(&listener);
    child.Invalidate(RECT{1, 2, 3, 4});
    // Besides ending the notifications, this detaches a local object that dies before the
    // fixture's child does.
    child.RemoveListener(&listener);
    child.Invalidate(RECT{5, 6, 7, 8});
    ASSERT_EQ(listener.areas.size(), 1u);
    EXPECT_EQ(listener.areas[0], (RECT{1, 2, 3, 4}));
}

// A missing blitter and a hidden surface both turn DrawTo into a no-op. The single call at the end
// shows that the hidden attempt was dropped and not queued until Show.
TEST_F(SurfaceOnRoot, DrawToNeedsABlitterAndVisibility) {
    child.DrawTo(RECT{0, 0, 100, 100});  // no blitter: nothing to draw with
    child.CreateBlitter();
    child.Hide(false);
    child.DrawTo(RECT{0, 0, 100, 100});
    EXPECT_TRUE(child.Blitter()->calls.empty());
    child.Show(false);
    child.DrawTo(RECT{0, 0, 100, 100});
    EXPECT_EQ(child.Blitter()->calls.size(), 1u);
}

// With no blitter the answer is true; once there is one, its CanBlit result, here the ready flag,
// decides.
TEST_F(SurfaceOnRoot, CanDrawAsksTheBlitter) {
    EXPECT_TRUE(child.CanDraw());
    child.CreateBlitter();
    child.Blitter()->ready = false;
    EXPECT_FALSE(child.CanDraw());
}

TEST_F(SurfaceOnRoot, NewParentBecomesTheBlitterDestination) {
    DibSurface other(nullptr);
    child.CreateBlitter();
    child.SetParent(&other);
    EXPECT_EQ(child.Blitter()->GetDestination(), &other);
    // Clearing the parent must clear the destination too. It also detaches the child from a local
    // surface that is destroyed before it.
    child.SetParent(nullptr);
    EXPECT_EQ(child.Blitter()->GetDestination(), nullptr);
}

// ------------------------------------------------------------ geometry

TEST_F(SurfaceOnRoot, SetScaleResizesAboutTheCentreAndKeepsTheClip) {
    DibSurface surface(&root);
    surface.Initialise(RECT{0, 0, 101, 50});
    surface.CreateBlitter();
    surface.SetRect(RECT{0, 0, 101, 50}, false);
    surface.SetScale(0.5f, 0.5f, true);
    // Half of 101 x 50 in whole pixels is 50 x 25. The centre is (50, 25), so left is 50 - 25 = 25
    // and top is 25 - 12 = 13, the halves being rounded down.
    EXPECT_EQ(surface.GetRect(), (RECT{25, 13, 75, 38}));
    // The clip keeps the unscaled rectangle, while the parent is told about the new placement.
    EXPECT_EQ(surface.GetClipRect(), (RECT{0, 0, 101, 50}));
    EXPECT_EQ(root.GetDirtyRect(), (RECT{25, 13, 75, 38}));
}

// MapToSurface rewrites a rectangle in the parent's coordinates into source coordinates. Passing
// the placement itself must give exactly the source rectangle, here 20 x 10 shrinking to 4 x 4.
TEST_F(SurfaceOnRoot, MapToSurfaceGivesTheSourceForThePlacementItself) {
    RECT placement = child.GetRect();
    child.MapToSurface(placement);
    EXPECT_EQ(placement, (RECT{0, 0, 20, 10}));  // the extent while no source is set
    child.SetSourceRect(RECT{4, 2, 8, 6}, false);
    placement = child.GetRect();
    child.MapToSurface(placement);
    EXPECT_EQ(placement, (RECT{4, 2, 8, 6}));
}

TEST_F(SurfaceOnRoot, MapToSurfaceScalesTheSizeButNotTheOffset) {
    DibSurface surface(&root);
    surface.Initialise(RECT{8, 4, 108, 54});
    surface.SetRect(RECT{200, 100, 250, 125}, false);  // shown at half size
    RECT area{210, 105, 230, 115};
    surface.MapToSurface(area);
    // The source is 100 x 50 and the placement 50 x 25, so sizes double: 20 x 10 becomes 40 x 20.
    // The offset (10, 5) inside the placement is added unscaled to the extent's corner (8, 4),
    // giving (18, 9) and the far corner (58, 29).
    EXPECT_EQ(area, (RECT{18, 9, 58, 29}));
}

// The placement has width 5 - 5 = 0, so there is no scale factor to compute. The result must be
// empty even though the area passed in was not.
TEST_F(SurfaceOnRoot, MapToSurfaceOnAnEmptyPlacementGivesAnEmptyRect) {
    child.SetRect(RECT{5, 5, 5, 20}, false);
    RECT area{0, 0, 10, 10};
    child.MapToSurface(area);
    EXPECT_TRUE(TQIsRectEmpty(area));
}

// A right edge below the left one marks the source as not set, whatever the exact numbers are.
// Both the getter and the mapping then fall back to the extent.
TEST_F(SurfaceOnRoot, AnySourceRectWithRightLeftOfLeftIsNotSet) {
    child.SetSourceRect(RECT{0, 0, -5, -5}, false);
    EXPECT_EQ(child.GetSourceRect(), (RECT{0, 0, 20, 10}));
    RECT placement = child.GetRect();
    child.MapToSurface(placement);
    EXPECT_EQ(placement, (RECT{0, 0, 20, 10}));
}

TEST_F(SurfaceOnRoot, SourceRectReachesTheMaskAndInvalidatesThePlacement) {
    child.CreateBlitter();
    DibMask* mask = child.AddMask(1);
    child.SetSourceRect(RECT{2, 2, 6, 6}, true);
    EXPECT_EQ(mask->sourceRect, (RECT{2, 2, 6, 6}));
    // The parent's dirty area is the placement and not the source rectangle, because new source
    // pixels change everything shown there. The blitter is needed for it to arrive.
    EXPECT_EQ(root.GetDirtyRect(), (RECT{0, 0, 20, 10}));
}

// Subtracts the extent's corner (8, 4): 10 - 8 = 2 and 10 - 4 = 6 for the near corner, 4 and 8 for
// the far one.
TEST_F(SurfaceOnRoot, OffsetFromExtentMovesToTheSurfacesOwnPixels) {
    DibSurface surface(&root);
    surface.Initialise(RECT{8, 4, 18, 14});
    RECT area{10, 10, 12, 12};
    surface.OffsetFromExtent(area);
    EXPECT_EQ(area, (RECT{2, 6, 4, 8}));
}

// Setting the key also selects the blit mode and the transparent flag, since pixels of that colour
// let lower siblings show through.
TEST_F(SurfaceOnRoot, ColourKeyMakesTheSurfaceTransparent) {
    child.SetColourKey(0x00FF00FF);
    EXPECT_EQ(child.GetBlitMode(), TQGfxSurface::kColourKey);
    EXPECT_EQ(child.GetColourKey(), 0x00FF00FFu);
    EXPECT_TRUE(child.IsTransparent());
}

TEST_F(SurfaceOnRoot, RequestedDepthStandsWithoutASession) {
    // 24 is the default depth that the DibSurface constructor requests.
    EXPECT_EQ(child.GetBitsPerPixel(), 24);
    EXPECT_EQ(child.GetPalette(), nullptr);
}

// ------------------------------------------------------------ counted handles

TEST_F(SurfaceOnRoot, DeviceContextIsSharedUntilTheLastRelease) {
    TQGfxDC* first = child.GetDC();
    ASSERT_NE(first, nullptr);
    // Sharing returns the same pointer but still counts, so two calls to GetDC need two calls to
    // ReleaseDC.
    EXPECT_EQ(child.GetDC(), first);
    EXPECT_EQ(first->GetOrigin().x, 0);
    child.ReleaseDC();
    EXPECT_EQ(child.contextsGivenBack, 0);
    child.ReleaseDC();
    EXPECT_EQ(child.contextsGivenBack, 1);
    child.ReleaseDC();  // nothing out: nothing to do
    EXPECT_EQ(child.contextsGivenBack, 1);
}

TEST_F(SurfaceOnRoot, LockRecordAddressesTheExtent) {
    DibSurface surface(&root, 16);
    ASSERT_TRUE(surface.Initialise(RECT{10, 20, 14, 23}));
    TQGfxSurfaceDib* locked = surface.Lock(7);
    ASSERT_NE(locked, nullptr);
    // The second lock joins the first, so its flags are ignored and the record still shows 7.
    EXPECT_EQ(surface.Lock(0), locked);
    EXPECT_EQ(locked->rect, (RECT{10, 20, 14, 23}));
    EXPECT_EQ(locked->flags, 7u);
    // Four pixels of two bytes each make rows of 8 bytes, already a multiple of four.
    EXPECT_EQ(locked->format.pitch, 8);
    EXPECT_EQ(locked->PixelAddress(10, 20), surface.Bits());
    // (12, 21) lies two pixels right of and one row below the corner (10, 20): 2 * 2 bytes plus
    // one pitch of 8.
    EXPECT_EQ(locked->PixelAddress(12, 21), surface.Bits() + 2 * 2 + 8);
    surface.Unlock();
    EXPECT_EQ(surface.locksGivenBack, 0);
    surface.Unlock();
    EXPECT_EQ(surface.locksGivenBack, 1);
}

// ------------------------------------------------------------ primary surface

TEST(TQGfxPrimarySurface, RefreshInvalidatesTheWholeTree) {
    // The display is both a tree node and a primary surface, so Refresh can hand itself to
    // RefreshTree as the root.
    struct Display : DibSurface, TQGfxPrimarySurface {
        Display() : DibSurface(nullptr) {}
        void SetPalette(TQGfxPalette*) override {}
        void Refresh() override { RefreshTree(*this); }
    } display;
    display.SetRect(RECT{0, 0, 100, 100}, false);
    DibSurface layer(&display);
    layer.SetRect(RECT{0, 0, 50, 50}, false);
    // A null log is allowed; this context is inspected through its dirty rectangle alone.
    LoggingContext leaf(&layer, "leaf", nullptr);
    leaf.SetRect(RECT{5, 5, 10, 10}, false);
    display.Refresh();
    EXPECT_EQ(display.GetDirtyRect(), (RECT{0, 0, 100, 100}));
    // No surface here has a blitter, so nothing climbs to a parent. The walk down the tree has to
    // mark each node with its own rectangle.
    EXPECT_EQ(layer.GetDirtyRect(), (RECT{0, 0, 50, 50}));
    EXPECT_EQ(leaf.GetDirtyRect(), (RECT{5, 5, 10, 10}));
}

}  // namespace

// A surface DC holds one counted context for its life.
TEST(TQSurfaceDC, HoldsTheSurfaceContextUntilItEnds) {
    DibSurface surface(nullptr);
    ASSERT_TRUE(surface.Initialise(RECT{0, 0, 4, 4}));
    // Takes the first reference, so the scoped object raises the count to two and its end brings
    // it back to one without giving the context back.
    TQGfxDC* outer = surface.GetDC();
    {
        TQSurfaceDC scoped(surface);
        EXPECT_EQ(scoped.GetDC(), outer) << "the shared context";
        EXPECT_EQ(&scoped.GetSurface(), &surface);
    }
    EXPECT_EQ(surface.contextsGivenBack, 0) << "the outer reference still holds it";
    surface.ReleaseDC();
    EXPECT_EQ(surface.contextsGivenBack, 1);
}
