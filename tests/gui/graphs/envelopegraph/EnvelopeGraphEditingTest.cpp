/*
 * Drives the envelope graph with mouse, wheel and key events and checks the points that result.
 * The fixture's helpers translate between the two worlds: At turns envelope values into a window
 * position, and PixelX and PixelY give the value of one pixel, which is why most positions are
 * compared with a pixel's tolerance. Points replaces the whole envelope, so one test can run
 * several scenes in turn. Tests that change points directly usually call Refresh before they rely
 * on handles or on what lies under the pointer.
 */
#include "graphs/envelopegraph/EnvelopeGraphTestSupport.h"

#include "data/xml/NXMLItem.h"
#include "gui/graphs/NEnvelopeGraphMenu.h"

#include <gtest/gtest.h>

namespace {

using EnvelopeGraphEditing = EnvelopeGraphFixture;

constexpr uint8_t kFixedBoth = NEnvelopePoint::kFixedX | NEnvelopePoint::kFixedY;

TEST_F(EnvelopeGraphEditing, DraggingAPointPutsItUnderThePointerAndShiftMovesItFinely) {
    Points({{0.0, 0.0}, {0.5, 0.5}, {1.0, 1.0}});
    Drag(At(0.5, 0.5), At(0.7, 0.2));
    EXPECT_NEAR(Point(1).x, 0.7, PixelX());
    EXPECT_NEAR(Point(1).y, 0.2, PixelY());
    EXPECT_FALSE(graph_.IsInteracting());

    // Shift: 1/10000 of the range per pixel, and never past the range for the grabbed point.
    const double before = Point(1).x;
    // Taken from the point's present position, because the first drag left it on a whole pixel and
    // not exactly at (0.7, 0.2).
    const NPoint from = At(Point(1).x, Point(1).y);
    Press(from);
    // Shift goes down after the press, so the grab itself is an ordinary one and only the moves
    // are fine.
    HoldKeys(kModShift);
    Move({from.x + 100, from.y});
    EXPECT_NEAR(Point(1).x, before + 0.01, 1e-9);
    // 20000 pixels down would be 2.0 in fine steps, far below the range, so the point stops at the
    // lower limit.
    Move({from.x + 100, from.y + 20000});
    EXPECT_DOUBLE_EQ(Point(1).y, 0.0);
    HoldKeys(0);
    Release();
}

TEST_F(EnvelopeGraphEditing, ARectangleSelectsAndASelectedPointDragsTheWholeSelection) {
    Points({{0.1, 0.1}, {0.3, 0.4}, {0.5, 0.4}, {0.9, 0.9}});
    // Starts on empty space, so it opens a rectangle. It spans x 0.25 .. 0.55 and y 0.3 .. 0.6,
    // which takes in the two middle points only.
    Drag(At(0.25, 0.6), At(0.55, 0.3));
    EXPECT_FALSE(Point(0).IsSelected());
    EXPECT_TRUE(Point(1).IsSelected());
    EXPECT_TRUE(Point(2).IsSelected());
    EXPECT_FALSE(Point(3).IsSelected());

    // Only point 1 is grabbed, but its offset of (0.05, 0.1) is applied to point 2 as well, which
    // goes from (0.5, 0.4) to (0.55, 0.5).
    Drag(At(0.3, 0.4), At(0.35, 0.5));
    EXPECT_NEAR(Point(1).x, 0.35, PixelX());
    EXPECT_NEAR(Point(2).x, 0.55, PixelX());
    EXPECT_NEAR(Point(1).y, 0.5, PixelY());
    EXPECT_NEAR(Point(2).y, 0.5, PixelY());
    EXPECT_DOUBLE_EQ(Point(0).x, 0.1);

    // Alone in the selection, a selected point moves alone; a new rectangle without Shift deselects.
    Drag(At(0.02, 0.98), At(0.03, 0.97));
    EXPECT_EQ(Envelope().CountSelected(), 0);
}

TEST_F(EnvelopeGraphEditing, ALockedPointIsNotGrabbedAndThePressStartsARectangle) {
    Points({{0.2, 0.2}, {0.5, 0.5}, {0.8, 0.2}});
    // A selection made in advance: that it is gone after the press shows that a rectangle was
    // started and not a drag.
    Point(0).flags |= NEnvelopePoint::kSelected;
    Point(1).flags |= NEnvelopePoint::kLocked;
    Press(At(0.5, 0.5));
    EXPECT_EQ(graph_.GetInteraction(), NEnvelopeInteraction::Rectangle);
    EXPECT_EQ(Envelope().CountSelected(), 0);
    Release();
    EXPECT_DOUBLE_EQ(Point(1).x, 0.5);
    EXPECT_DOUBLE_EQ(Point(1).y, 0.5);
}

TEST_F(EnvelopeGraphEditing, TheCurvatureCircleBendsTheSegmentAndAFlatSegmentKeepsItsHeightCurvature) {
    // "Mode 2" is relative: dragging up bends a falling segment by 0.005 per pixel.
    Points({{0.2, 0.8}, {0.8, 0.2}});
    const NEnvelopeComputer::Vertex handle = *graph_.GetCurvatureHandle(0);
    const NPoint at = At(handle.x, handle.y);
    // Window y grows downwards, so - 40 is up. A single move of 40 pixels gives 40 * 0.005 = 0.2.
    Drag(at, {at.x, at.y - 40}, kModLeftButton, 1);
    EXPECT_NEAR(Point(0).c, 40 * 0.005, 1e-9);

    // "Free 1" reads the curvature from the circle's position; a flat segment has no height to divide.
    Points({{0.2, 0.5}, {0.8, 0.5}});
    Point(0).type = NEnvelopePointType::Free1;
    Refresh();
    const NPoint flat = At(0.5, 0.5);
    Drag(flat, At(0.65, 0.9), kModLeftButton, 1);
    // The segment runs from 0.2 to 0.8, so its middle is 0.5 and half its width 0.3. The pointer
    // ends 0.15 right of the middle: 0.15 / 0.3 = 0.5. The pixel tolerance is divided by the same
    // 0.3.
    EXPECT_NEAR(Point(0).cx, 0.5, 2 * PixelX() / 0.3);
    // The pointer also went up to 0.9, but with both ends at 0.5 the height is zero and dividing
    // by it would give infinity; the old curvature has to stay.
    EXPECT_DOUBLE_EQ(Point(0).c, 0.0);
    EXPECT_TRUE(std::isfinite(Point(0).c));
}

TEST_F(EnvelopeGraphEditing, ASegmentDragMovesBothEndsSoThatTheCurveFollowsThePointer) {
    // Grabbed away from its curvature circle, which sits in the middle.
    Points({{0.0, 0.3}, {0.3, 0.3}, {0.7, 0.3}, {1.0, 0.3}});
    Drag(At(0.4, 0.3), At(0.4, 0.6));
    EXPECT_NEAR(Point(1).y, 0.6, PixelY());
    EXPECT_NEAR(Point(2).y, 0.6, PixelY());
    EXPECT_DOUBLE_EQ(Point(0).y, 0.3);

    // Ctrl: 1/10000 of the range per pixel.
    const double y = Point(1).y;
    const NPoint from = At(0.4, y);
    // Pressed without Ctrl on purpose: with Ctrl already down the press would start a drawing
    // stroke and no segment drag.
    Press(from);
    ASSERT_EQ(graph_.GetInteraction(), NEnvelopeInteraction::Segment);
    HoldKeys(kModCtrl);
    Move({from.x, from.y - 50});
    HoldKeys(0);
    Release();
    // 50 pixels up at 1/10000 each are 0.005, added to both ends alike.
    EXPECT_NEAR(Point(1).y, y + 0.005, 1e-9);
    EXPECT_NEAR(Point(2).y, y + 0.005, 1e-9);
}

TEST_F(EnvelopeGraphEditing, ASmoothingBarEndSetsItsShareAndLockSidesSetsBothSides) {
    Points({{0.0, 0.5}, {0.5, 0.5}, {1.0, 0.5}});
    for (int32_t i = 0; i < 3; ++i)
        Point(i).type = NEnvelopePointType::Smooth1;
    Point(1).flags &= static_cast<uint8_t>(~NEnvelopePoint::kProportional);
    Refresh();
    // The bar reaches 8 pixels left of the point even without smoothing; the span's left end is 0.25.
    const NPoint point = At(0.5, 0.5);
    // 7 pixels is within the 8 that the bar always reaches, yet far enough out to take the bar's
    // end and not the point.
    Press({point.x - 7, point.y});
    ASSERT_EQ(graph_.GetInteraction(), NEnvelopeInteraction::LeftSmoothing);
    Move(At(0.4375, 0.5));
    // Halfway from the point at 0.5 to the span's left end at 0.25, so the share is 0.125 / 0.25 =
    // 0.5. The right side follows because the sides are still locked together.
    Move(At(0.375, 0.5));
    Release();
    EXPECT_NEAR(Point(1).smoothX1, 0.5, 2 * PixelX() / 0.25);
    EXPECT_DOUBLE_EQ(Point(1).smoothX2, Point(1).smoothX1);

    Point(1).flags &= static_cast<uint8_t>(~NEnvelopePoint::kLockSides);
    // The right span ends at 0.75, so a pointer at 1.0 asks for a share of 2 and is held at 1.0.
    // With the lock cleared the left side keeps its 0.5.
    Drag({point.x + 7, point.y}, At(1.0, 0.5), kModLeftButton, 2);
    EXPECT_DOUBLE_EQ(Point(1).smoothX2, 1.0);
    EXPECT_NEAR(Point(1).smoothX1, 0.5, 2 * PixelX() / 0.25);
}

TEST_F(EnvelopeGraphEditing, ADoubleClickRemovesZeroesOrAddsAPointThatTheSameGestureDrags) {
    Points({{0.0, 0.2}, {0.5, 0.8}, {1.0, 0.2}});
    Point(0).flags |= NEnvelopePoint::kFixedX;
    Point(0).c = 0.4;
    Refresh();
    // Looked up after the refresh, since a curvature of 0.4 moves the circle away from the middle
    // of the segment.
    const NPoint circle = At(graph_.GetCurvatureHandle(0)->x, graph_.GetCurvatureHandle(0)->y);
    Desktop().MovePointer(ScreenPoint(*editor_, circle.x, circle.y).x,
                          ScreenPoint(*editor_, circle.x, circle.y).y);
    Desktop().DoubleClick(kModLeftButton);
    Pump();
    EXPECT_DOUBLE_EQ(Point(0).c, 0.0);

    // On a point: removed; on a fixed point: nothing removed.
    MoveTo(*editor_, At(0.5, 0.8).x, At(0.5, 0.8).y);
    Desktop().DoubleClick(kModLeftButton);
    Pump();
    ASSERT_EQ(Envelope().GetPointCount(), 2);

    // On empty space: a new point that the moves before the release drag.
    const NPoint empty = At(0.3, 0.9);
    // Sent as a single event with no release, unlike the desktop's double click, so the move that
    // follows still belongs to the same gesture.
    EXPECT_TRUE(Send(NSystemEventType::LeftDoubleClick, empty, kModLeftButton));
    ASSERT_EQ(Envelope().GetPointCount(), 3);
    EXPECT_NEAR(Point(1).x, 0.3, PixelX());
    Send(NSystemEventType::MouseMove, At(0.4, 0.7), kModLeftButton);
    Send(NSystemEventType::LeftButtonUp, At(0.4, 0.7));
    EXPECT_NEAR(Point(1).x, 0.4, PixelX());
    EXPECT_NEAR(Point(1).y, 0.7, PixelY());

    // At the maximum count nothing is added.
    graph_.GetModel().SetPointCountLimits(0, 3);
    // The event still counts as handled although nothing is added, and it must not leave a drag
    // behind.
    EXPECT_TRUE(Send(NSystemEventType::LeftDoubleClick, At(0.7, 0.95), kModLeftButton));
    EXPECT_EQ(Envelope().GetPointCount(), 3);
    EXPECT_FALSE(graph_.IsInteracting());

    // At the x of a fixed end point a new point cannot stay: the correction drops it, and nothing is
    // grabbed.
    graph_.GetModel().SetPointCountLimits(0, 100);
    Point(2).flags |= NEnvelopePoint::kFixedX;
    Send(NSystemEventType::LeftDoubleClick, At(1.0, 0.95), kModLeftButton);
    // Had the press grabbed the end point or a leftover index, this move would shift it; the last
    // check shows that x is still 1.0.
    Send(NSystemEventType::MouseMove, At(0.9, 0.9), kModLeftButton);
    Send(NSystemEventType::LeftButtonUp, At(0.9, 0.9));
    EXPECT_EQ(Envelope().GetPointCount(), 3);
    EXPECT_DOUBLE_EQ(Point(2).x, 1.0);
}

TEST_F(EnvelopeGraphEditing, AStraightCtrlStrokeLeavesFewPointsAndMovesFixedPointsInY) {
    Points({{0.0, 0.5}, {1.0, 0.5}});
    Point(0).flags |= NEnvelopePoint::kFixedX;
    Point(1).flags |= NEnvelopePoint::kFixedX;
    Refresh();
    // Every pointer position lies exactly on the line: 4 pixels right and 2 up per move.
    const NPoint from = At(0.1, 0.2);
    const NPoint to{from.x + 240, from.y - 120};
    HoldKeys(kModCtrl);
    // 60 moves could leave 60 points. The stroke has to thin them out as it goes, since points on
    // a straight line add nothing to the curve.
    Drag(from, to, kModLeftButton, 60);
    HoldKeys(0);
    // The stroke keeps its two ends and hardly anything between them.
    EXPECT_LE(Envelope().GetPointCount(), 2 + 4);
    EXPECT_GE(Envelope().GetPointCount(), 4);
    // Skips the first and last point, which are the fixed ones and do not lie on the stroke. The
    // expected line starts at (0.1, 0.2) and rises 120 pixels over 240, both converted into
    // envelope values.
    for (int32_t i = 1; i + 1 < Envelope().GetPointCount(); ++i)
        EXPECT_NEAR(Point(i).y, 0.2 + (Point(i).x - 0.1) * (120 * PixelY()) / (240 * PixelX()), 2 * PixelY())
            << i;

    // A stroke over a point fixed in x moves its y instead of removing it; the middle button draws too.
    const NPoint end = At(1.0, 0.1);
    // No Ctrl is held here: the middle button draws without it.
    Drag({end.x - 2, end.y}, end, kModMiddleButton, 2);
    EXPECT_DOUBLE_EQ(Envelope().GetPoint(Envelope().GetPointCount() - 1).x, 1.0);
    EXPECT_NEAR(Envelope().GetPoint(Envelope().GetPointCount() - 1).y, 0.1, PixelY());
}

TEST_F(EnvelopeGraphEditing, DrawingWithTheGridOnMovesPointsToTheGridInsteadOfRemovingThem) {
    // The editor gets only a pointer to this local renderer, so both axes are set back to null
    // before the test ends.
    GridRenderer grid({0.0, 0.25, 0.5, 0.75, 1.0});
    editor_->SetSubdivisions(1, 1);
    editor_->SetAxisRenderer(NGraphEditor::Axis::X, &grid);
    editor_->SetAxisRenderer(NGraphEditor::Axis::Y, &grid);
    Points({{0.0, 0.0}, {0.5, 0.5}, {1.0, 1.0}});
    Envelope().SetSnapToGridX(1);
    Envelope().SetSnapToGridY(1);
    Refresh();
    ASSERT_FALSE(editor_->GetXGrid().IsEmpty());

    // A point drag snaps both axes to the nearest grid position.
    Drag(At(0.5, 0.5), At(0.3, 0.65));
    EXPECT_DOUBLE_EQ(Point(1).x, 0.25);
    EXPECT_DOUBLE_EQ(Point(1).y, 0.75);

    HoldKeys(kModCtrl);
    Press(At(0.25, 0.1));
    Release();
    HoldKeys(0);
    EXPECT_EQ(Envelope().GetPointCount(), 3);
    EXPECT_DOUBLE_EQ(Point(1).y, 0.0);
    editor_->SetAxisRenderer(NGraphEditor::Axis::X, nullptr);
    editor_->SetAxisRenderer(NGraphEditor::Axis::Y, nullptr);
}

TEST_F(EnvelopeGraphEditing, CtrlWithTheRightButtonErasesFreePointsOnly) {
    Points({{0.0, 0.5}, {0.3, 0.5}, {0.4, 0.6}, {0.5, 0.5}, {1.0, 0.5}});
    Point(0).flags |= NEnvelopePoint::kFixedX;
    Point(3).flags |= NEnvelopePoint::kLocked;
    Refresh();
    HoldKeys(kModCtrl);
    // The stroke runs at y 0.1, well below the points, so erasing goes by x alone. It passes over
    // the fixed point at 0.0 and the locked one at 0.5 and removes only those at 0.3 and 0.4; 1.0
    // is out of its reach.
    Drag(At(0.0, 0.1), At(0.6, 0.1), kModRightButton, 40);
    HoldKeys(0);
    ASSERT_EQ(Envelope().GetPointCount(), 3);
    EXPECT_DOUBLE_EQ(Point(0).x, 0.0);
    EXPECT_DOUBLE_EQ(Point(1).x, 0.5);
}

TEST_F(EnvelopeGraphEditing, TheWheelOverABarChangesTheSmoothingOfThePointOrOfItsSelection) {
    Points({{0.0, 0.5}, {0.4, 0.5}, {0.6, 0.5}, {1.0, 0.5}});
    Point(1).flags |= NEnvelopePoint::kLocked; // the wheel still reaches a locked point
    const NPoint bar = At(0.4, 0.5);
    // 120 units of the wheel change the share by 0.05, so 240 gives 0.1. The pointer is over the
    // right half of the bar, yet both sides change.
    EXPECT_TRUE(Send(NSystemEventType::MouseWheel, {bar.x + 7, bar.y}, 0, 0, 240));
    EXPECT_NEAR(Point(1).smoothX1, 0.1, 1e-12);
    EXPECT_NEAR(Point(1).smoothX2, 0.1, 1e-12);
    EXPECT_DOUBLE_EQ(Point(2).smoothX1, 0.0);

    Point(1).flags |= NEnvelopePoint::kSelected;
    Point(2).flags |= NEnvelopePoint::kSelected;
    // Now the selection is meant. Point 1 drops from 0.1 to 0.05, while point 2 is already at 0
    // and cannot go below it.
    Send(NSystemEventType::MouseWheel, {bar.x + 7, bar.y}, 0, 0, -120);
    EXPECT_NEAR(Point(1).smoothX1, 0.05, 1e-12);
    EXPECT_DOUBLE_EQ(Point(2).smoothX1, 0.0);
    // Away from every bar the wheel is the editor's.
    EXPECT_FALSE(Send(NSystemEventType::MouseWheel, At(0.5, 0.95), 0, 0, 120));
}

TEST_F(EnvelopeGraphEditing, CtrlAAndDeleteActOnKeyReleaseAndDeleteStopsAtTheMinimum) {
    Points({{0.0, 0.1}, {0.2, 0.2}, {0.4, 0.3}, {0.6, 0.4}, {1.0, 0.5}});
    Point(0).flags |= NEnvelopePoint::kFixedX;
    const NPoint anywhere = At(0.5, 0.9);
    // The key press is left unhandled and changes nothing; only the release acts.
    EXPECT_FALSE(Send(NSystemEventType::KeyDown, anywhere, kModCtrl, 0x41));
    EXPECT_EQ(Envelope().CountSelected(), 0);
    EXPECT_TRUE(Send(NSystemEventType::KeyUp, anywhere, kModCtrl, 0x41));
    EXPECT_EQ(Envelope().CountSelected(), 5);

    // Three removable points, but only two may go: the last ones in the list go first.
    graph_.GetModel().SetPointCountLimits(3, 100);
    NoticeCounter notices(graph_.GetModel());
    // Five points with a minimum of three leave room for two removals. Going from the end of the
    // list, those at 1.0 and 0.6 go, and 0.4 stays although it is selected.
    EXPECT_TRUE(Send(NSystemEventType::KeyUp, anywhere, 0, 0x2E));
    ASSERT_EQ(Envelope().GetPointCount(), 3);
    EXPECT_DOUBLE_EQ(Point(0).x, 0.0);
    EXPECT_DOUBLE_EQ(Point(1).x, 0.2);
    EXPECT_DOUBLE_EQ(Point(2).x, 0.4);
    // Two points went, but the removal is announced once on each of the two channels.
    EXPECT_EQ(notices.Delivered(), std::make_pair(1, 1));

    // At the minimum a double click removes nothing either.
    MoveTo(*editor_, At(0.2, 0.2).x, At(0.2, 0.2).y);
    Desktop().DoubleClick(kModLeftButton);
    Pump();
    EXPECT_EQ(Envelope().GetPointCount(), 3);
}

TEST_F(EnvelopeGraphEditing, HeldBackChangesArePostedOnceByTheRelease) {
    Points({{0.0, 0.0}, {0.5, 0.5}, {1.0, 1.0}});
    // Holds notices back during a drag: the moves only mark a change as pending, and the release
    // posts it.
    graph_.GetModel().SetNotifyImmediately(false);
    NoticeCounter notices(graph_.GetModel());
    Press(At(0.5, 0.5));
    Move(At(0.55, 0.4));
    Move(At(0.6, 0.3));
    EXPECT_EQ(notices.Delivered(), std::make_pair(0, 0));
    EXPECT_TRUE(graph_.GetModel().IsChangePending());
    Release();
    EXPECT_EQ(notices.Delivered(), std::make_pair(1, 1));
    EXPECT_EQ(notices.lastSender, &graph_);
    EXPECT_FALSE(graph_.GetModel().IsChangePending());

    // With immediate notices every step posts; a press that changes nothing posts nothing.
    graph_.GetModel().SetNotifyImmediately(true);
    Press(At(0.6, 0.3));
    // Reading the counter starts it afresh, as the zeros right after the (1, 1) above show, so
    // each check covers only what came since the last one.
    EXPECT_EQ(notices.Delivered(), std::make_pair(0, 0));
    Move(At(0.62, 0.3));
    Release();
    // The single move posted its notice itself; the release finds nothing pending and adds none.
    EXPECT_EQ(notices.Delivered(), std::make_pair(1, 1));
}

TEST_F(EnvelopeGraphEditing, ADragWhosePointAnotherStepRemovedEnds) {
    Points({{0.0, 0.0}, {0.3, 0.3}, {0.6, 0.6}, {1.0, 1.0}});
    Press(At(0.3, 0.3));
    ASSERT_EQ(graph_.GetInteraction(), NEnvelopeInteraction::Point);
    {
        // A preset load on another thread: every point is replaced under the lock.
        NSynchronizerLocker locker(graph_.GetEnvelopeLock());
        Envelope().ClearPoints();
        Envelope().AddPoint(0.0, 0.9, 0.0);
        Envelope().AddPoint(1.0, 0.9, 0.0);
    }
    // The new list also has a point at index 1, so a check of the index alone would drag the wrong
    // one. The drag has to notice that its own point is gone and end.
    Move(At(0.5, 0.1));
    EXPECT_FALSE(graph_.IsInteracting());
    Release();
    EXPECT_DOUBLE_EQ(Point(0).y, 0.9);
    EXPECT_DOUBLE_EQ(Point(1).y, 0.9);

    // The same for a segment whose end point goes.
    Points({{0.0, 0.3}, {0.4, 0.3}, {0.8, 0.3}, {1.0, 0.3}});
    // The press below is at the middle of the segment, where a curvature circle would otherwise be
    // grabbed. A smooth segment can be taken there.
    Point(1).type = NEnvelopePointType::Smooth1;
    Refresh();
    Press(At(0.6, 0.3));
    ASSERT_EQ(graph_.GetInteraction(), NEnvelopeInteraction::Segment);
    Envelope().RemovePointAt(2);
    // One end still exists, but moving it alone would distort the curve, so neither the point at
    // 0.4 nor its new neighbour may move.
    Move(At(0.6, 0.8));
    Release();
    EXPECT_DOUBLE_EQ(Point(1).y, 0.3);
}

TEST_F(EnvelopeGraphEditing, CursorsFollowTheModeAndWhatLiesUnderThePointer) {
    Points({{0.0, 0.5}, {0.5, 0.5}, {1.0, 0.5}});
    Point(2).flags |= kFixedBoth;
    NCursor* cursor = nullptr;
    const auto at = [&](NPoint p) { return graph_.GetCursorAt(*editor_, p.x, p.y, cursor); };
    EXPECT_EQ(at(At(0.5, 0.5)), NStdCursor::Move);
    // The middle of an ordinary segment is where its curvature circle sits. Once point 1 is
    // smooth, the middle of its segment shows the up and down arrow of a segment drag.
    EXPECT_EQ(at(At(0.25, 0.5)), NStdCursor::Link);
    EXPECT_EQ(at({At(0.5, 0.5).x + 7, At(0.5, 0.5).y}), NStdCursor::ArrowLR);
    EXPECT_EQ(at(At(0.5, 0.9)), NStdCursor::Arrow);
    Point(1).type = NEnvelopePointType::Smooth1;
    EXPECT_EQ(at(At(0.75, 0.5)), NStdCursor::ArrowUD);
    Envelope().SetDrawingMode(1);
    // Drawing mode wins over whatever lies under the pointer, even a point.
    EXPECT_EQ(at(At(0.5, 0.5)), NStdCursor::Pen);
    Envelope().SetDrawingMode(0);

    Press(At(0.5, 0.5));
    // While a drag runs the cursor goes by the drag, so it stays the same over empty space.
    EXPECT_EQ(at(At(0.9, 0.9)), NStdCursor::Move);
    Release();
}

TEST_F(EnvelopeGraphEditing, AnEmptyRangeTakesNoInputAndPaintsNothing) {
    Points({{0.0, 0.5}, {0.5, 0.5}, {1.0, 0.5}});
    // Converted while the range still has a height; afterwards 0.5 would have no definite place in
    // the window.
    const NPoint point = At(0.5, 0.5);
    Envelope().SetRangeY(0.5, 0.5);
    EXPECT_FALSE(Send(NSystemEventType::LeftButtonDown, point, kModLeftButton));
    EXPECT_FALSE(Send(NSystemEventType::LeftDoubleClick, point, kModLeftButton));
    EXPECT_EQ(Envelope().GetPointCount(), 3);
    EXPECT_FALSE(graph_.IsInteracting());
    // Nothing is compared after this repaint; it is there to run the painting code with a range of
    // zero height.
    editor_->InvalidateInWindow();
    Pump();
}

TEST_F(EnvelopeGraphEditing, OnlyACurveOfItsOwnIsKeptInTheWindowState) {
    Points({{0.0, 0.1}, {1.0, 0.9}});
    NXMLItem state("state");
    EXPECT_TRUE(graph_.Store(state));
    // Empties the envelope first, so the two points counted afterwards must have come from the
    // stored state.
    Points({});
    graph_.Load(state);
    EXPECT_EQ(Envelope().GetPointCount(), 2);

    // Over a borrowed envelope (a host's curve) nothing is stored or loaded.
    NEnvelope hosts;
    hosts.AddPoint(0.5, 0.5, 0.0);
    graph_.SetEnvelope(hosts);
    NXMLItem other("state");
    EXPECT_FALSE(graph_.Store(other));
    // The state holds two points, so a load that went through would change the count of 1.
    graph_.Load(state);
    EXPECT_EQ(hosts.GetPointCount(), 1);
    // `hosts` is a local that the graph only borrows, so the graph gets an envelope of its own
    // again before `hosts` is destroyed.
    graph_.CreateOwnEnvelope();
}

TEST(EnvelopeCurvatureText, NamesTheCurvatureOrTheRepeatCountByType) {
    struct Case {
        NEnvelopePointType type;
        double cx;
        double c;
        const char* text;
    };
    // Percents are rounded, so 0.255 reads 26%, and Free 1 names cx before c. For repeating types
    // c sets a count that starts at 1 and does not grow evenly: 0.5 gives 16 and 1.0 gives 64. A
    // count of 1 takes the singular. Smooth types show no text, whatever c holds.
    const Case cases[] = {
        {NEnvelopePointType::Mode1, 0.0, 0.255, "26%"},
        {NEnvelopePointType::Double1, 0.0, -0.5, "-50%"},
        {NEnvelopePointType::Free1, 0.1, -0.05, "10% x -5%"},
        {NEnvelopePointType::Stairs, 0.0, 0.0, "1 stair"},
        {NEnvelopePointType::Stairs, 0.0, 0.2, "3 stairs"},
        {NEnvelopePointType::Pulses, 0.0, 0.0, "1 pulse"},
        {NEnvelopePointType::Saw, 0.0, 0.5, "16 teeth"},
        {NEnvelopePointType::Triangles, 0.0, 1.0, "64 triangles"},
        {NEnvelopePointType::Sines, 0.0, 0.0, "1 wave"},
        {NEnvelopePointType::Smooth1, 0.0, 0.7, ""},
    };
    for (const Case& one : cases) {
        NEnvelopePoint point;
        point.type = one.type;
        point.cx = one.cx;
        point.c = one.c;
        EXPECT_EQ(NEnvelopeCurvatureText(point), NString(one.text)) << one.text;
    }
}

} // namespace

namespace {

TEST_F(EnvelopeGraphEditing, ARightReleaseOpensTheMenuForWhatLiesUnderThePointer) {
    struct Case {
        const char* what;
        NPoint at;
        bool drawingMode;
        int32_t targets;
        bool insertion;
    };
    Points({{0.0, 0.5}, {0.3, 0.5}, {0.6, 0.5}, {1.0, 0.5}});
    for (int32_t i = 1; i < 4; ++i)
        Point(i).type = NEnvelopePointType::Smooth1;
    Point(1).flags |= NEnvelopePoint::kSelected;
    Point(2).flags |= NEnvelopePoint::kSelected;
    Refresh();
    const Case cases[] = {
        {"a selected point: the selection", At(0.3, 0.5), false, 2, false},
        {"a segment: its two ends", At(0.45, 0.5), false, 2, true},
        {"a smoothing bar: its point", {At(1.0, 0.5).x - 7, At(1.0, 0.5).y}, false, 1, true},
        {"nothing: the selection", At(0.45, 0.9), false, 2, true},
        {"drawing mode: the selection", At(0.3, 0.5), true, 2, true},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.what);
        // Set in every round, so the drawing mode of one case does not carry over to the next.
        Envelope().SetDrawingMode(one.drawingMode ? 1 : 0);
        // A value no menu can report, so the comparison fails if the posted check never gets to
        // read one.
        int32_t targets = -1;
        bool insertion = false;
        // Posted before the event is sent, because the release does not return while the menu is
        // open. The code runs inside the menu's own loop, reads what is needed and closes it with
        // Escape.
        Desktop().Post([&] {
            auto* menu = dynamic_cast<NEnvelopeGraphMenu*>(window_->FindShownDialog());
            ASSERT_NE(menu, nullptr);
            targets = menu->GetTargetCount();
            // The insert command is recognised by its ID among the menu's children; it is missing
            // only when the pointer is on a point outside drawing mode.
            for (NControl* child : menu->GetChildren())
                insertion = insertion || child->GetID() == NString("Insert");
            Desktop().KeyDown(kKeyEscape);
        });
        EXPECT_TRUE(Send(NSystemEventType::RightButtonUp, one.at));
        EXPECT_EQ(targets, one.targets);
        EXPECT_EQ(insertion, one.insertion);
    }
    // With Shift or Ctrl the release only flushes a held-back change.
    EXPECT_FALSE(Send(NSystemEventType::RightButtonUp, At(0.3, 0.5), kModShift));
}

} // namespace
