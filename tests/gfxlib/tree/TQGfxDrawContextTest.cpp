/*
 * Checks the tree of drawing contexts: how dirty rectangles grow and reach the parent, how
 * siblings are ordered, and how an update repaints them. The tests hang logging children under a
 * 100 by 100 root, change them, and read back dirty rectangles, the child list or the log of hook
 * calls. A child covers its clip rectangle on the parent, which follows its own rectangle until it
 * is set separately. Children are listed from bottom to top, with larger depths first.
 */
#include <gtest/gtest.h>

#include "TreeDoubles.h"

namespace {

using tree_test::DibSurface;
using tree_test::Log;
using tree_test::LoggingContext;

std::vector<std::string> DrawingOrder(const TQGfxSurface& surface) {
    std::vector<std::string> names;
    for (auto* node = surface.GetChildren().GetFirst(); node != nullptr; node = node->next)
        names.push_back(static_cast<LoggingContext*>(node->value)->Name());
    return names;
}

class DrawContextTree : public testing::Test {
protected:
    DrawContextTree() { root.SetRect(RECT{0, 0, 100, 100}, false); }

    // The child joins root on construction and leaves it when the returned pointer lets it go.
    // With the default depth siblings are equal, so their order follows creation.
    std::unique_ptr<LoggingContext> Child(const char* name, int16_t depth = 100) {
        auto child = std::make_unique<LoggingContext>(&root, name, &log);
        child->SetDepth(depth, false);
        return child;
    }

    // Children are locals of the test bodies, so they are destroyed before these members and can
    // still write to the log and unlink from root.
    Log log;
    DibSurface root{nullptr};
};

// ------------------------------------------------------------ dirty areas

TEST_F(DrawContextTree, InvalidateUnionsAndTellsTheParent) {
    auto child = Child("a");
    child->Invalidate(RECT{0, 0, 10, 10});
    child->Invalidate(RECT{20, 20, 30, 30});
    // The union is one bounding box, so the gap between the two areas, such as (15, 15), becomes
    // dirty as well.
    EXPECT_EQ(child->GetDirtyRect(), (RECT{0, 0, 30, 30}));
    EXPECT_EQ(root.GetDirtyRect(), (RECT{0, 0, 30, 30}));
}

class EmptyInvalidate : public DrawContextTree, public testing::WithParamInterface<RECT> {};

TEST_P(EmptyInvalidate, ChangesNothingAndTellsNobody) {
    auto child = Child("a");
    child->Invalidate(GetParam());
    EXPECT_FALSE(TQIsRectSet(child->GetDirtyRect()));
    EXPECT_FALSE(TQIsRectSet(root.GetDirtyRect()));
}

INSTANTIATE_TEST_SUITE_P(Rects, EmptyInvalidate,
                         testing::Values(RECT{5, 5, 5, 20}, RECT{5, 5, 20, 5}, RECT{10, 10, 5, 20}, kTQRectNotSet));

TEST_F(DrawContextTree, SetRectMovesAFollowingClipAndInvalidatesOldAndNew) {
    auto child = Child("a");
    child->SetRect(RECT{0, 0, 10, 10}, false);
    EXPECT_FALSE(TQIsRectSet(root.GetDirtyRect()));
    // The old place is invalidated now, even though the first call asked for no invalidation: (0,
    // 0, 10, 10) and (20, 20, 30, 30) give (0, 0, 30, 30).
    child->SetRect(RECT{20, 20, 30, 30}, true);
    EXPECT_EQ(child->GetClipRect(), (RECT{20, 20, 30, 30}));
    EXPECT_EQ(root.GetDirtyRect(), (RECT{0, 0, 30, 30}));
}

TEST_F(DrawContextTree, ClipOfItsOwnStaysWhenRectMoves) {
    auto child = Child("a");
    child->SetClipRect(RECT{40, 40, 50, 50}, false);
    // An unset rectangle keeps its width of -1 while moving: right is 6 after the first move and 2
    // after the second.
    child->MoveTo(POINT{7, 8}, false);
    child->MoveTo(POINT{3, 4}, false);
    EXPECT_EQ(child->GetRect(), (RECT{3, 4, 2, 3}));  // an unset rect stays unset
    child->SetRect(RECT{0, 0, 10, 5}, false);
    child->MoveTo(POINT{3, 4}, false);
    EXPECT_EQ(child->GetRect(), (RECT{3, 4, 13, 9}));
    EXPECT_EQ(child->GetClipRect(), (RECT{40, 40, 50, 50}));
}

TEST_F(DrawContextTree, HideAndShowInvalidateTheAreaCoveredOnTheParent) {
    auto child = Child("a");
    child->SetRect(RECT{0, 0, 5, 5}, false);  // a source area, not on screen
    child->SetClipRect(RECT{40, 40, 50, 50}, false);
    child->Show(true);  // already visible: nothing
    EXPECT_FALSE(TQIsRectSet(root.GetDirtyRect()));
    child->Hide(true);
    EXPECT_FALSE(child->IsVisible());
    EXPECT_EQ(root.GetDirtyRect(), (RECT{40, 40, 50, 50}));
    // Empties the root's dirty area, so the last check sees only what Show adds.
    root.Update(false);
    child->Show(true);
    EXPECT_EQ(root.GetDirtyRect(), (RECT{40, 40, 50, 50}));
}

// ------------------------------------------------------------ depth order

TEST_F(DrawContextTree, NewContextGoesOverSiblingsOfItsDepth) {
    auto far = Child("200", 200), mid = Child("100", 100), near = Child("50", 50);
    // Has the same depth as mid but comes later, so it goes directly over it and still under 50.
    // RestackUnder then puts it below its equals without passing 200.
    auto added = Child("new");
    EXPECT_EQ(DrawingOrder(root), (std::vector<std::string>{"200", "100", "new", "50"}));
    added->RestackUnder();
    EXPECT_EQ(DrawingOrder(root), (std::vector<std::string>{"200", "new", "100", "50"}));
}

TEST_F(DrawContextTree, SetDepthRestacksAndInvalidatesWhenAsked) {
    auto far = Child("200", 200), near = Child("50", 50);
    near->SetClipRect(RECT{1, 2, 3, 4}, false);
    // A larger depth is further back, so 300 moves this context to the start of the list, beneath
    // 200.
    near->SetDepth(300, true);
    EXPECT_EQ(DrawingOrder(root), (std::vector<std::string>{"50", "200"}));
    EXPECT_EQ(near->GetDepth(), 300);
    EXPECT_EQ(root.GetDirtyRect(), (RECT{1, 2, 3, 4}));
}

TEST_F(DrawContextTree, PlaceAboveAndBelowASiblingOrAtTheEnds) {
    auto a = Child("a"), b = Child("b"), c = Child("c");
    LoggingContext stranger(nullptr, "x", nullptr);
    c->PlaceBelow(a.get());
    EXPECT_EQ(DrawingOrder(root), (std::vector<std::string>{"c", "a", "b"}));
    c->PlaceAbove(a.get());
    EXPECT_EQ(DrawingOrder(root), (std::vector<std::string>{"a", "c", "b"}));
    // Relative to a context that is not a sibling, PlaceAbove puts b first in the list, at the
    // bottom, and PlaceBelow puts it last, on top.
    b->PlaceAbove(&stranger);
    EXPECT_EQ(DrawingOrder(root), (std::vector<std::string>{"b", "a", "c"}));
    b->PlaceBelow(&stranger);
    EXPECT_EQ(DrawingOrder(root), (std::vector<std::string>{"a", "c", "b"}));
}

TEST_F(DrawContextTree, DestroyedContextLeavesItsParent) {
    auto a = Child("a"), b = Child("b");
    a.reset();
    EXPECT_EQ(DrawingOrder(root), (std::vector<std::string>{"b"}));
}

TEST_F(DrawContextTree, SetParentMovesByDepthAndInvalidatesBothParents) {
    DibSurface other(nullptr);
    LoggingContext resident(&other, "resident", nullptr);
    resident.SetDepth(50, false);
    auto moving = Child("moving", 60);
    moving->SetRect(RECT{10, 10, 20, 20}, false);
    // Depth 60 places it beneath the resident at 50 although it arrives later. The old parent must
    // repaint what was uncovered, and the new one must show it.
    moving->SetParent(&other);
    EXPECT_TRUE(root.GetChildren().IsEmpty());
    EXPECT_EQ(DrawingOrder(other), (std::vector<std::string>{"moving", "resident"}));
    EXPECT_EQ(root.GetDirtyRect(), (RECT{10, 10, 20, 20}));
    EXPECT_EQ(other.GetDirtyRect(), (RECT{10, 10, 20, 20}));
    moving->SetParent(nullptr);
}

// ------------------------------------------------------------ update pass

TEST_F(DrawContextTree, DirtyAreaOutsideTheClipIsClearedWithoutDrawing) {
    auto child = Child("a");
    child->SetRect(RECT{0, 0, 10, 10}, false);
    child->Invalidate(RECT{50, 50, 60, 60});
    child->Update(false);
    // Begin and End run because something was dirty; only Draw is skipped, since (50, 50, 60, 60)
    // misses the clip.
    EXPECT_EQ(log, (Log{"a:Begin", "a:End"}));
    EXPECT_FALSE(TQIsRectSet(child->GetDirtyRect()));
}

TEST_F(DrawContextTree, DrawGetsTheWholeDirtyAreaNotItsIntersection) {
    auto child = Child("a");
    child->SetRect(RECT{0, 0, 10, 10}, false);
    child->Invalidate(RECT{5, 5, 20, 20});
    child->Update(false);
    EXPECT_EQ(log, (Log{"a:Begin", "a:Draw", "a:End"}));
    // The intersection would be (5, 5, 10, 10), so a Draw override cannot assume that the area
    // lies within its clip.
    EXPECT_EQ(child->drawn, (RECT{5, 5, 20, 20}));
}

TEST_F(DrawContextTree, NothingDirtyMeansNoHooksAtAll) {
    auto child = Child("a");
    child->Update(true);
    EXPECT_TRUE(log.empty());
}

TEST_F(DrawContextTree, ThrowingDrawStillEndsAndClearsTheDirtyArea) {
    auto child = Child("a");
    child->SetRect(RECT{0, 0, 10, 10}, false);
    child->Invalidate(RECT{0, 0, 5, 5});
    child->throwOnDraw = true;
    EXPECT_THROW(child->Update(false), std::runtime_error);
    EXPECT_EQ(log, (Log{"a:Begin", "a:Draw", "a:End"}));
    // Clearing the area despite the exception keeps the next update from repeating the failed draw
    // by itself.
    EXPECT_FALSE(TQIsRectSet(child->GetDirtyRect()));
}

TEST_F(DrawContextTree, RecursiveUpdateRepaintsChildrenBeforeTheirParent) {
    auto a = Child("a"), b = Child("b");
    a->SetRect(RECT{0, 0, 100, 100}, false);
    b->SetRect(RECT{0, 0, 50, 50}, false);
    b->SetTransparent(true);  // so that a, below it, is painted too
    b->Invalidate(RECT{10, 10, 20, 20});
    root.Update(true);
    // Only b has a dirty area of its own, so only b gets the hooks. Its invalidation also reached
    // root, which afterwards paints that area through its children from bottom to top, a and then
    // b.
    EXPECT_EQ(log, (Log{"b:Begin", "b:Draw", "b:End", "a:DrawTo", "b:DrawTo"}));
    EXPECT_EQ(a->drawnTo, (RECT{10, 10, 20, 20}));
    EXPECT_FALSE(TQIsRectSet(root.GetDirtyRect()));
}

}  // namespace
