/*
 * Checks where layout groups place their children and how large they make themselves. Tests build
 * a tree of rects, let a driver step or a forced rebuild run the layout, and compare the results
 * with sums worked out by hand. Positions are measured upward from the parent's lower-left corner,
 * while lists and grids fill from the top, so expected heights are often written as the parent's
 * height minus an offset.
 */
#include "UiScene.h"

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "engine/testing/TestDriver.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::testing::TestDriver;
using namespace uitest;

namespace {
// A custom group: each child fills the padded area.
class FillLayoutGroup : public LayoutGroup {
public:
    // Left empty because the group takes its sizes from its own rect and measures nothing.
    void CalculateLayoutInputVertical() override {}
    void SetLayoutHorizontal() override { Place(0); }
    void SetLayoutVertical() override { Place(1); }

private:
    // Axis 0 is horizontal and 1 is vertical. The children share one offset and one size, so
    // several children would lie on top of each other. In 200x60 with padding 10, 10, 5, 5 the
    // sizes are 200 - 20 = 180 and 60 - 10 = 50.
    void Place(int axis)
    {
        auto* rt = rectTransform();
        float size = axis == 0 ? rt->rect().width - static_cast<float>(padding().horizontal())
                               : rt->rect().height - static_cast<float>(padding().vertical());
        for (RectTransform* child : rectChildren())
            SetChildAlongAxis(child, axis, GetStartOffset(axis, size), size);
    }
};

// Corner 0 is the lower-left and corner 2 the upper-right. The parent must be a RectTransform, as
// the cast is unchecked.
void ExpectRect(RectTransform* rt, float x, float y, float w, float h)
{
    // World corners relative to the group's lower-left, so the test reads in group units.
    auto c = rt->GetWorldCorners();
    auto p = static_cast<RectTransform*>(rt->parent())->GetWorldCorners();
    EXPECT_NEAR(c[0].x - p[0].x, x, 1e-3);
    EXPECT_NEAR(c[0].y - p[0].y, y, 1e-3);
    EXPECT_NEAR(c[2].x - c[0].x, w, 1e-3);
    EXPECT_NEAR(c[2].y - c[0].y, h, 1e-3);
}
} // namespace

TEST(UiLayout, PaddingShrinksTheAreaChildrenGet)
{
    TestDriver driver;
    auto* canvas = MakeCanvas();
    // Padding left 10, right 10, top 5, bottom 5 in 200x60: 180x50 at (10, 5).
    auto* custom = MakeRect("Custom", canvas, 0, 0, 200, 60);
    custom->AddComponent<FillLayoutGroup>()->SetPadding({10, 10, 5, 5});
    auto* c1 = MakeRect("Chip", custom, 0, 0, 30, 30);

    auto* row = MakeRect("Row", canvas, 0, 100, 200, 60);
    auto* h = row->AddComponent<HorizontalLayoutGroup>();
    h->SetPadding({10, 10, 5, 5});
    // With both axes under its control the row resizes the 30x30 cell to the padded area, the same
    // result as the custom group gives.
    h->SetChildControlWidth(true);
    h->SetChildControlHeight(true);
    auto* c2 = MakeRect("Cell", row, 0, 0, 30, 30);

    driver.Step();
    ExpectRect(RT(c1), 10, 5, 180, 50);
    ExpectRect(RT(c2), 10, 5, 180, 50);
}

TEST(UiLayout, VerticalListFollowsChildOrderAndSkipsIgnoredAndInactive)
{
    TestDriver driver;
    auto* canvas = MakeCanvas();
    auto* list = MakeRect("List", canvas, 0, 0, 300, 1000);
    auto* v = list->AddComponent<VerticalLayoutGroup>();
    v->SetSpacing(10);
    v->SetPadding({0, 0, 20, 0});
    // Without this the spare height of the 1000-high list would be shared out between the
    // children, and they would not sit close together at the top.
    v->SetChildForceExpandHeight(false);
    auto* a = MakeRect("A", list, 0, 0, 300, 100);
    auto* hidden = MakeRect("Hidden", list, 0, 0, 300, 100);
    auto* floating = MakeRect("Floating", list, 0, 0, 300, 100);
    auto* b = MakeRect("B", list, 0, 0, 300, 50);
    hidden->SetActive(false);
    floating->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    RT(floating)->SetAnchoredPosition({500, 500});

    // Lays out inside the call, so the checks below need no driver step.
    LayoutRebuilder::ForceRebuildLayoutImmediate(RT(list));
    // From the top: padding 20, A (100), spacing 10, B (50).
    ExpectRect(RT(a), 0, 1000 - 120, 300, 100);
    // B's lower edge is 20 + 100 + 10 + 50 = 180 below the top. Hidden and Floating add neither
    // height nor spacing.
    ExpectRect(RT(b), 0, 1000 - 180, 300, 50);
    EXPECT_EQ(RT(floating)->anchoredPosition(), (Vector2{500, 500}));
    EXPECT_FLOAT_EQ(v->preferredHeight(), 20 + 100 + 10 + 50);

    // Moving B first reorders the visual list by the next frame.
    RT(b)->SetAsFirstSibling();
    // No rebuild is asked for here: the changed child order alone must cause one.
    driver.Step();
    // B now starts below the padding of 20 and ends at 70.
    ExpectRect(RT(b), 0, 1000 - 70, 300, 50);
}

TEST(UiLayout, RowHeightCountsPaddingAndFitterTakesPreferredSize)
{
    TestDriver driver;
    auto* canvas = MakeCanvas();
    auto* row = MakeRect("Row", canvas, 0, 0, 400, 10);
    auto* h = row->AddComponent<HorizontalLayoutGroup>();
    h->SetPadding({0, 0, 12, 8});
    h->SetChildControlHeight(true);
    h->SetChildForceExpandHeight(false);
    auto* fitter = row->AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    auto* label = MakeRect("Label", row, 0, 0, 200, 10)->AddComponent<Text>();
    label->SetFontSize(20);
    // At 20 characters a line this breaks into "one two three four" (18), "five six seven eight"
    // (exactly 20) and "nine ten".
    label->SetText("one two three four five six seven eight nine ten");
    auto* sized = MakeRect("Sized", row, 0, 0, 100, 10)->AddComponent<LayoutElement>();
    sized->SetPreferredHeight(30);

    driver.Step();
    // The label wraps at 200 units (10 units per character): 3 lines of 20.
    EXPECT_EQ(label->lineCount(), 3);
    // The taller child decides: the label's 60 beats the 30 of Sized, and padding brings the row
    // to 80.
    EXPECT_FLOAT_EQ(RT(row)->rect().height, 12 + 60 + 8);
    label->SetPreferredSizeOverride(Vector2{200, 100});
    driver.Step();
    EXPECT_FLOAT_EQ(RT(row)->rect().height, 12 + 100 + 8);
}

TEST(UiLayout, GridPlacesCellsRowByRow)
{
    TestDriver driver;
    auto* canvas = MakeCanvas();
    auto* grid = MakeRect("Grid", canvas, 0, 0, 330, 500);
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->SetCellSize({100, 50});
    g->SetSpacing({10, 10});
    std::vector<GameObject*> cells;
    // Three cells need 3 * 100 + 2 * 10 = 320 of the 330 units, so the fourth starts a new row.
    // Their own 1x1 size is replaced by the cell size.
    for (int i = 0; i < 4; ++i)
        cells.push_back(MakeRect("Cell" + std::to_string(i), grid, 0, 0, 1, 1));
    driver.Step();
    ExpectRect(RT(cells[0]), 0, 450, 100, 50);
    ExpectRect(RT(cells[2]), 220, 450, 100, 50);
    // Second row: 500 - 50 - 10 - 50 = 390.
    ExpectRect(RT(cells[3]), 0, 390, 100, 50);
}
