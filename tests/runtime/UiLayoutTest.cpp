/*
 * Checks where rectangles, grids, lists and scroll views end up on the canvas, and which object
 * the pointer then meets. Most tests build a small tree under the fixture's canvas and read
 * positions back in canvas units, which equal screen pixels at the default size. Layouts place
 * their children only when a layout pass runs, so tests call Frame() or update the layouts
 * directly before reading positions. The pointer tests go on from there: they queue input, run
 * frames and look at the clicks or the scroll offset that follow.
 */
#include "UiFixture.h"

#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiSystem.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// Allows a thousandth of a unit, as positions pass through several float operations.
void ExpectNear(Vector2 a, Vector2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

TEST(UiRectMath, OffsetsMoveTheCornersAndKeepTheOtherCorner) {
    UiRect r;
    r.pivot = {0.25f, 0.5f};
    r.sizeDelta = {200, 100};
    r.SetAnchoredPosition({10, 20});
    // The pivot decides how the size spreads around the position: 10 - 0.25 * 200 = -40 on the
    // left and 10 + 0.75 * 200 = 160 on the right.
    ExpectNear(r.OffsetMin(), {-40, -30});
    ExpectNear(r.OffsetMax(), {160, 70});
    // Moving one corner has to change size and position together. The width grows to 300, so the
    // position must move to x = 35 for the left edge to stay at -40.
    r.SetOffsetMax({260, 70});
    ExpectNear(r.OffsetMin(), {-40, -30});
    ExpectNear(r.sizeDelta, {300, 100});
}

struct RectTest : UiFixture {};

TEST_F(RectTest, AnchorsPivotScaleAndRotationPlaceTheRectangleOnTheCanvas) {
    SceneObject& panel = ui::MakeRect(canvas, "Panel", {0, 0}, {0, 0});
    panel.GetComponent<UiRect>()->Stretch(40, 100, 40, 100);  // 1000 x 1720 centred
    SceneObject& corner = ui::MakeRect(panel, "Corner", {0, 0}, {200, 100});
    UiRect& r = *corner.GetComponent<UiRect>();
    r.anchorMin = r.anchorMax = {1, 1};
    // With anchor and pivot both at the top right, the rectangle hangs inward from the panel's
    // corner at (1040, 1820).
    r.pivot = {1, 1};
    const RectF a = r.CanvasRect();
    EXPECT_NEAR(a.XMax(), 1040, 1e-3f);
    EXPECT_NEAR(a.YMax(), 1820, 1e-3f);
    EXPECT_NEAR(a.w, 200, 1e-3f);
    r.localScale = {0.5f, 0.5f, 0};
    EXPECT_NEAR(r.CanvasRect().w, 100, 1e-3f);
    EXPECT_NEAR(r.Width(), 200, 1e-3f);  // the rectangle's own width ignores scale
    r.localScale = {1, 1, 1};
    // Two turns of 45 degrees must add up to 90, which swaps width and height in the box around
    // the rectangle.
    r.Rotate(45);
    r.Rotate(45);
    const RectF turned = r.CanvasRect();
    EXPECT_NEAR(turned.w, 100, 1e-2f);
    EXPECT_NEAR(turned.h, 200, 1e-2f);
}

TEST_F(RectTest, SettingThePositionMovesItAlongTheCanvasAxes) {
    SceneObject& room = ui::MakeRect(canvas, "Room", {0, 0}, {100, 100});
    UiRect& r = *room.GetComponent<UiRect>();
    const Vector3 before = r.Position();
    // The canvas scale is 1 here, so a step of 1080 in position is the same step in the anchored
    // position.
    r.SetPosition({before.x - 1080, before.y, 0});
    EXPECT_NEAR(r.anchoredPosition.x, -1080, 1e-3f);
    EXPECT_NEAR(r.Position().x, before.x - 1080, 1e-3f);
}

TEST_F(RectTest, TheCanvasScalesItsReferenceSizeToTheScreen) {
    Canvas& c = *canvas.GetComponent<Canvas>();
    EXPECT_FLOAT_EQ(c.ScaleFactor(), 1.0f);
    Screen::SetSize(540, 960);
    EXPECT_FLOAT_EQ(c.ScaleFactor(), 0.5f);
    // Half the screen at half the scale leaves the canvas at its reference size, so the layout
    // does not change.
    ExpectNear(c.Size(), {1080, 1920});
    Screen::SetSize(1080, 1080);  // wider than portrait: the canvas widens, so it covers all
    EXPECT_NEAR(c.Size().x / c.Size().y, 1.0f, 1e-4f);
}

struct GridTest : UiFixture {
    SceneObject& grid = ui::MakeRect(canvas, "Grid", {0, 0}, {1000, 1000});
    GridLayout& layout = *grid.AddComponent<GridLayout>();
    std::vector<SceneObject*> cells;
    GridTest() {
        layout.cellSize = {100, 50};
        layout.spacing = {10, 5};
        // The order is left, right, top, bottom: the first cell lands 20 from the left and 30 from
        // the top.
        layout.padding = {20, 0, 30, 0};
        // Made 1 by 1 so that a cell of the right size can only have got it from the layout.
        for (int i = 0; i < 7; ++i) cells.push_back(&ui::MakeRect(grid, "Cell" + std::to_string(i), {0, 0}, {1, 1}));
    }
    // Top-left corner of a cell relative to the grid's top-left corner, y downwards.
    Vector2 Slot(int i) {
        const RectF g = grid.GetComponent<UiRect>()->CanvasRect();
        const RectF c = cells[static_cast<std::size_t>(i)]->GetComponent<UiRect>()->CanvasRect();
        // The canvas counts y upwards, so the distance down from the top is the difference of the
        // two upper edges.
        return {c.x - g.x, g.YMax() - c.YMax()};
    }
};

TEST_F(GridTest, AFixedColumnCountFillsRowsInChildOrder) {
    layout.fixedColumnCount = 3;
    Frame();
    // Columns step by 100 + 10 and rows by 50 + 5, so cell 4, in the second row and column, is at
    // (20 + 110, 30 + 55) = (130, 85).
    const Vector2 expected[] = {{20, 30}, {130, 30}, {240, 30}, {20, 85}, {130, 85}, {240, 85}, {20, 140}};
    for (int i = 0; i < 7; ++i) ExpectNear(Slot(i), expected[i]);
    ExpectNear(cells[0]->GetComponent<UiRect>()->sizeDelta, {100, 50});
}

TEST_F(GridTest, InactiveAndRemovedChildrenTakeNoCellAndTheColumnCountCanChange) {
    layout.fixedColumnCount = 3;
    cells[1]->SetActive(false);
    engine.Destroy(cells[2]);
    layout.fixedColumnCount = 2;
    // Runs without a frame in between, so a destroyed child has to give up its cell at once. Cells
    // 0, 3, 4 and 5 then fill the first two rows.
    UiSystem::UpdateAllLayouts();
    ExpectNear(Slot(0), {20, 30});
    ExpectNear(Slot(3), {130, 30});
    ExpectNear(Slot(4), {20, 85});
    ExpectNear(Slot(5), {130, 85});
}

TEST_F(GridTest, WithoutAFixedCountAsManyColumnsAsFitTheWidth) {
    // The fourth would need 20 + 4 * 100 + 3 * 10 = 450 units.
    grid.GetComponent<UiRect>()->sizeDelta = {390, 1000};  // 20 + 3 * 100 + 2 * 10 fits, a fourth cell does not
    EXPECT_EQ(layout.Columns(), 3);
}

TEST_F(RectTest, AVerticalListStacksItsChildrenAndFitsItsHeight) {
    SceneObject& list = ui::MakeRect(canvas, "List", {0, 0}, {400, 10});
    auto* l = list.AddComponent<ListLayout>();
    l->spacing = 10;
    l->padding = {5, 5, 20, 20};
    l->fitContent = true;
    std::vector<SceneObject*> items;
    // The items have no width of their own. The list stretches them to its 400 units less 5 of
    // padding on each side.
    for (float h : {100.0f, 50.0f, 80.0f}) items.push_back(&ui::MakeRect(list, "Item", {0, 0}, {0, h}));
    UiSystem::UpdateAllLayouts();
    // The list starts 10 high and has to grow to 290: its items, two gaps, and the padding at top
    // and bottom.
    EXPECT_NEAR(list.GetComponent<UiRect>()->Height(), 20 + 100 + 10 + 50 + 10 + 80 + 20, 1e-3f);
    const RectF box = list.GetComponent<UiRect>()->CanvasRect();
    const RectF third = items[2]->GetComponent<UiRect>()->CanvasRect();
    EXPECT_NEAR(box.YMax() - third.YMax(), 20 + 100 + 10 + 50 + 10, 1e-3f);
    EXPECT_NEAR(third.x - box.x, 5, 1e-3f);
    EXPECT_NEAR(third.w, 390, 1e-3f);
}

// A masked, scrolled list of buttons, as the home menu has.
struct ScrollTest : UiFixture {
    SceneObject& view = ui::MakeScrollView(canvas, "View", {0, 0}, {400, 300});
    ScrollView& scroll = *view.GetComponent<ScrollView>();
    RectMask& mask = *view.GetComponent<RectMask>();
    std::vector<SceneObject*> buttons;
    std::vector<int> clicked;
    ScrollTest() {
        auto* l = scroll.content->Object().AddComponent<ListLayout>();
        // Makes the content as high as its ten buttons, 1000 units, which the scroll range is
        // worked out from.
        l->fitContent = true;
        for (int i = 0; i < 10; ++i) {
            buttons.push_back(&ui::MakeButton(scroll.content->Object(), "B" + std::to_string(i), {0, 0}, {0, 100}, "b"));
            buttons.back()->GetComponent<Button>()->AddSceneListener([this, i] { clicked.push_back(i); });
        }
        // Lays the buttons out once, so tests can read their positions straight away.
        Frame();
    }
    // The view is 300 high around the screen's centre, so its top is 150 above that.
    Vector2 ViewTop() { return {540, 960 + 150}; }
};

TEST_F(ScrollTest, ThePointerReachesOnlyWhatIsInsideTheMaskLessItsPadding) {
    // Button 4 lies below the 300-unit view: inside its own rectangle, outside the mask.
    const Vector2 hidden = CentreOf(*buttons[4]);
    EXPECT_TRUE(buttons[4]->GetComponent<UiRect>()->ContainsCanvasPoint(hidden));
    // Button 4 starts 400 units below the view's top, so its centre is at y = 660 while the view
    // ends at 810.
    EXPECT_EQ(UiSystem::RaycastScreen(hidden), nullptr);
    Tap(hidden);
    EXPECT_TRUE(clicked.empty());

    const Vector2 nearTop{540, ViewTop().y - 10};
    Tap(nearTop);
    EXPECT_EQ(clicked, (std::vector<int>{0}));
    // The mask's upper edge drops from 1110 to 1090, so the same tap at 1100 now falls outside it.
    mask.padding.top = 20;  // the top 20 units no longer take the pointer
    Tap(nearTop);
    EXPECT_EQ(clicked, (std::vector<int>{0}));
    EXPECT_NEAR(mask.ClipRect().h, 280, 1e-3f);
}

TEST_F(ScrollTest, DraggingScrollsWithinTheContentAndIsNotAClick) {
    EXPECT_NEAR(scroll.MaxScroll(), 1000 - 300, 1e-3f);
    const Vector2 start{540, 960};
    Press(start);
    // The pointer goes up and the content follows it, which brings lower buttons into view and
    // raises the offset. The press was on a button, but the release after a drag must not click
    // it.
    MoveTo({540, 960 + 150});
    MoveTo({540, 960 + 250});
    Release({540, 960 + 250});
    EXPECT_NEAR(scroll.ScrollOffset(), 250, 1e-3f);
    EXPECT_TRUE(clicked.empty());
    // Scrolled by 250, the view's top now shows button 2.
    Tap({540, ViewTop().y - 20});
    // The tap is 20 below the top, so at 250 + 20 = 270 in the content, inside button 2, which
    // covers 200 to 300.
    EXPECT_EQ(clicked, (std::vector<int>{2}));
    Press(start);
    MoveTo({540, 960 + 5000});
    Release({540, 960 + 5000});
    // The offset stops at the end of the range, 700, however far the pointer goes.
    EXPECT_NEAR(scroll.ScrollOffset(), 700, 1e-3f);
}

TEST_F(ScrollTest, ACopyScrollsItsOwnContent) {
    SceneObject& copy = engine.Instantiate(view, {&canvas});
    ScrollView& s = *copy.GetComponent<ScrollView>();
    // The copy's scroll view has to refer to the copied content. If it still pointed to the
    // original's, the first view would move instead.
    s.ScrollBy(100);
    EXPECT_NEAR(s.ScrollOffset(), 100, 1e-3f);
    EXPECT_NEAR(scroll.ScrollOffset(), 0, 1e-3f);
}

TEST_F(ScrollTest, TheWheelScrollsTheViewUnderThePointer) {
    // The wheel acts on the view under the pointer, so the pointer is placed first. The second
    // turn relies on it staying there.
    systems.input->QueuePointerMove({540, 960});
    systems.input->QueueWheel(-2);
    Frame();
    // Two steps down move by 240, so one step is 120. Ten steps up would be 1200, and the offset
    // stops at 0.
    EXPECT_NEAR(scroll.ScrollOffset(), 240, 1e-3f);
    systems.input->QueueWheel(10);
    Frame();
    EXPECT_NEAR(scroll.ScrollOffset(), 0, 1e-3f);
}

TEST_F(RectTest, TheLastDrawnGraphicTakesThePointerAndRemovedOnesTakeNothing) {
    SceneObject& below = ui::MakeButton(canvas, "Below", {0, 0}, {300, 300}, "");
    SceneObject& above = ui::MakeImage(canvas, "Above", {100, 0}, {300, 300});
    // The two overlap from x = 490 to 690. Above was made later, so it wins there, while 440 lies
    // in Below alone.
    EXPECT_EQ(&UiSystem::RaycastScreen({540 + 150, 960})->Object(), &above);
    EXPECT_EQ(&UiSystem::RaycastScreen({540 - 100, 960})->Object(), &below);
    engine.Destroy(&above);
    // At 640 both used to cover the point. The removed one must stop taking the pointer without
    // waiting for a frame.
    EXPECT_EQ(&UiSystem::RaycastScreen({540 + 100, 960})->Object(), &below);
    // A canvas with a higher sort order is met first.
    SceneObject& top = ui::MakeCanvas(engine, "Top", 5);
    SceneObject& cover = ui::MakeImage(top, "Cover", {0, 0}, {600, 600});
    // Made after the cover but on the lower canvas, so the canvas order has to count for more than
    // the order of creation.
    engine::ui::MakeImage(canvas, "Late", {0, 0}, {50, 50});
    EXPECT_EQ(&UiSystem::RaycastScreen({540, 960})->Object(), &cover);
}

}  // namespace
