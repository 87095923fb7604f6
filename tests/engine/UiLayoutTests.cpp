/*
 * Checks where layout groups put their children, by building small canvases in code and reading
 * world corners after a frame or a forced rebuild. The first tests compare single groups with
 * positions worked out by hand. The last one uses no fixed numbers: it compares a settled list
 * that was changed with a fresh list that had the same change from the start. Each test constructs
 * its TestDriver before any scene object, and the driver's steps run the layout.
 */
#include "UiScene.h"
#include "engine/Lifetime.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;
using engine::testing::TestDriver;
using namespace uitest;

namespace {
// A custom group: each child fills the padded area.
class FillLayoutGroup : public LayoutGroup {
public:
    // Nothing is measured here: Place works from the size the group already has.
    void CalculateLayoutInputVertical() override {}
    void SetLayoutHorizontal() override { Place(0); }
    void SetLayoutVertical() override { Place(1); }

private:
    // Handles one axis per call, 0 for width and 1 for height. Every child gets the same offset
    // and size, so several children would lie on top of each other.
    void Place(int axis)
    {
        auto* rt = rectTransform();
        // With a 200x60 rect and padding {10, 10, 5, 5} this gives 200 - 20 = 180 on axis 0 and 60
        // - 10 = 50 on axis 1.
        float size = axis == 0 ? rt->rect().width - static_cast<float>(padding().horizontal())
                               : rt->rect().height - static_cast<float>(padding().vertical());
        for (RectTransform* child : rectChildren())
            SetChildAlongAxis(child, axis, GetStartOffset(axis, size), size);
    }
};

void ExpectRect(RectTransform* rt, float x, float y, float w, float h)
{
    // World corners relative to the group's lower-left, so the test reads in group units.
    auto c = rt->GetWorldCorners();
    // The cast is unchecked, so rt must have a parent that is itself a RectTransform. Corner 0 is
    // the lower-left and corner 2 the upper-right, so y is measured upwards from the parent's
    // bottom edge.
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
    // With both sizes under its control, the row stretches its only cell over the padded area, and
    // the cell's own 30x30 is not kept. The built-in group must then agree with the custom one.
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
    // Without this the spare height of the 1000-unit list would be shared out among the children,
    // and the sums below would not hold.
    v->SetChildForceExpandHeight(false);
    auto* a = MakeRect("A", list, 0, 0, 300, 100);
    auto* hidden = MakeRect("Hidden", list, 0, 0, 300, 100);
    auto* floating = MakeRect("Floating", list, 0, 0, 300, 100);
    auto* b = MakeRect("B", list, 0, 0, 300, 50);
    hidden->SetActive(false);
    floating->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    // Far from any slot in the list, so a group that placed this child after all would show in the
    // check below.
    RT(floating)->SetAnchoredPosition({500, 500});

    // Rebuilds at once, so the checks up to the reordering need no frame.
    LayoutRebuilder::ForceRebuildLayoutImmediate(RT(list));
    // From the top: padding 20, A (100), spacing 10, B (50).
    ExpectRect(RT(a), 0, 1000 - 120, 300, 100);
    ExpectRect(RT(b), 0, 1000 - 180, 300, 50);
    EXPECT_EQ(RT(floating)->anchoredPosition(), (Vector2{500, 500}));
    // Two children count, with one gap between them: the hidden and the ignored child add neither
    // height nor spacing.
    EXPECT_FLOAT_EQ(v->preferredHeight(), 20 + 100 + 10 + 50);

    // Moving B first reorders the visual list by the next frame.
    RT(b)->SetAsFirstSibling();
    driver.Step();
    // B now starts right under the padding, so its bottom edge is 20 + 50 = 70 below the top.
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
    // The fitter sits on the same object as the group: the group works out the preferred height
    // from its children and the fitter writes it to the rect, replacing the initial 10.
    auto* fitter = row->AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    auto* label = MakeRect("Label", row, 0, 0, 200, 10)->AddComponent<Text>();
    label->SetFontSize(20);
    // 48 characters at 10 units each make 480 units, too long for two lines of 200.
    label->SetText("one two three four five six seven eight nine ten");
    auto* sized = MakeRect("Sized", row, 0, 0, 100, 10)->AddComponent<LayoutElement>();
    // Lower than the label's 60, so it must not affect the result: a row takes its tallest child,
    // not the sum.
    sized->SetPreferredHeight(30);

    driver.Step();
    // The label wraps at 200 units (10 units per character): 3 lines of 20.
    EXPECT_EQ(label->lineCount(), 3);
    EXPECT_FLOAT_EQ(RT(row)->rect().height, 12 + 60 + 8);
    // The override replaces the measured 60, and the row, already fitted once, has to grow with
    // it.
    label->SetPreferredSizeOverride(Vector2{200, 100});
    driver.Step();
    EXPECT_FLOAT_EQ(RT(row)->rect().height, 12 + 100 + 8);
}

TEST(UiLayout, GridPlacesCellsRowByRow)
{
    TestDriver driver;
    auto* canvas = MakeCanvas();
    // Three cells and two gaps take 3 x 100 + 2 x 10 = 320 of the 330 units; a fourth would need
    // 430, so it starts a new row.
    auto* grid = MakeRect("Grid", canvas, 0, 0, 330, 500);
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->SetCellSize({100, 50});
    g->SetSpacing({10, 10});
    std::vector<GameObject*> cells;
    for (int i = 0; i < 4; ++i)
        cells.push_back(MakeRect("Cell" + std::to_string(i), grid, 0, 0, 1, 1));
    driver.Step();
    // Rows fill from the top: the first has its bottom at 500 - 50 = 450, the second at 450 - 10 -
    // 50 = 390. The third cell starts at 2 x (100 + 10) = 220.
    ExpectRect(RT(cells[0]), 0, 450, 100, 50);
    ExpectRect(RT(cells[2]), 220, 450, 100, 50);
    ExpectRect(RT(cells[3]), 0, 390, 100, 50);
}

namespace {
// A list laid out by a vertical group: a sized element, a measured text, a text of fixed size
// inside a fitted row, and a plain box. Each change below is applied to it once it has settled
// and, for reference, to a fresh one before its first frame: a frame after the change the two
// must agree, so no change a layout reads may go unnoticed by the frame's rebuild.
struct ListScene {
    GameObject* list;
    VerticalLayoutGroup* group;
    // A plain pointer, like the others here: once the change that destroys this child has run, it
    // must not be used. Corners goes through the references in objects instead.
    LayoutElement* sized;
    Text* text;
    GameObject* row;
    Text* fixed;
    GameObject* box;

    static ListScene Build()
    {
        ListScene s;
        auto* canvas = MakeCanvas();
        s.list = MakeRect("List", canvas, 0, 0, 300, 1000);
        s.group = s.list->AddComponent<VerticalLayoutGroup>();
        s.group->SetSpacing(10);
        // Heights come from what each child prefers, so the 10 given to most of them below is only
        // a starting value.
        s.group->SetChildControlHeight(true);
        s.group->SetChildForceExpandHeight(false);
        s.sized = MakeRect("Sized", s.list, 0, 0, 300, 10)->AddComponent<LayoutElement>();
        s.sized->SetPreferredHeight(100);
        s.text = MakeRect("Text", s.list, 0, 0, 300, 10)->AddComponent<Text>();
        s.text->SetText("one line");
        s.row = MakeRect("Row", s.list, 0, 0, 300, 10);
        // The nested group passes the fixed text's height of 40 up to the list, so a change inside
        // the row has to travel through two groups.
        s.row->AddComponent<HorizontalLayoutGroup>()->SetChildControlHeight(true);
        s.fixed = MakeRect("Fixed", s.row, 0, 0, 100, 10)->AddComponent<Text>();
        s.fixed->SetPreferredSizeOverride(Vector2{100, 40});
        s.box = MakeRect("Box", s.list, 0, 0, 300, 60);
        s.box->AddComponent<LayoutElement>()->SetPreferredHeight(60);
        for (GameObject* go :
             {s.list, s.sized->gameObject(), s.text->gameObject(), s.row, s.fixed->gameObject(), s.box})
            s.objects.emplace_back(go);
        return s;
    }

    // The placed objects' corners: what is gone, hidden or left out keeps its last place.
    std::vector<Vector3> Corners() const
    {
        std::vector<Vector3> out;
        for (const Ref<GameObject>& ref : objects) {
            GameObject* go = ref.Get();
            // The null test comes first because a destroyed object's reference yields null, and
            // activeInHierarchy could not be asked of it.
            if (!go || !go->activeInHierarchy())
                continue;
            if (auto* element = go->GetComponent<LayoutElement>(); element && element->ignoreLayout())
                continue;
            for (const Vector3& c : RT(go)->GetWorldCorners())
                out.push_back(c);
        }
        return out;
    }
    // Filled once by Build in a fixed order, not in sibling order, so the corners of two scenes
    // can be compared one by one even after a reordering. A child added later is not listed and
    // shows only through the others it pushes away.
    std::vector<Ref<GameObject>> objects;
};
} // namespace

TEST(UiLayout, ASettledLayoutFollowsEveryKindOfChangeByTheNextFrame)
{
    struct Change {
        std::string what;
        std::function<void(ListScene&)> apply;
        bool moves{true}; // false: the layout puts it back where it was
    };
    const std::vector<Change> changes = {
        {"an element's size", [](ListScene& s) { s.sized->SetPreferredHeight(150); }},
        {"an element left out", [](ListScene& s) { s.sized->SetIgnoreLayout(true); }},
        {"an element disabled", [](ListScene& s) { s.sized->SetEnabled(false); }},
        {"a text's words", [](ListScene& s) { s.text->SetText("one\ntwo\nthree\nfour"); }},
        {"a text's size", [](ListScene& s) { s.text->SetFontSize(40); }},
        {"a child hidden", [](ListScene& s) { s.sized->gameObject()->SetActive(false); }},
        {"a child destroyed", [](ListScene& s) { DestroyImmediate(s.sized->gameObject()); }},
        {"a child added first",
         [](ListScene& s) {
             // Placed first, it pushes the other children down by its 70 plus one spacing of 10.
             auto* added = MakeRect("Added", s.list, 0, 0, 300, 10);
             added->AddComponent<LayoutElement>()->SetPreferredHeight(70);
             added->transform()->SetAsFirstSibling();
         }},
        {"children reordered", [](ListScene& s) { s.box->transform()->SetAsFirstSibling(); }},
        {"a child moved by hand",
         [](ListScene& s) {
             // The group owns its children's positions, so the next frame must undo this move.
             s.box->transform()->SetLocalPosition({5, 5, 0});
         },
         false},
        {"a child moved elsewhere",
         [](ListScene& s) { s.fixed->transform()->SetParent(s.list->transform()); }},
        {"the group's own size",
         [](ListScene& s) {
             RT(s.list)->SetSizeDelta({300, 700});
         }},
        {"the group's spacing", [](ListScene& s) { s.group->SetSpacing(30); }},
        {"the group's padding",
         [](ListScene& s) {
             // The top padding goes from 0 to 25, which moves every child of the list down by 25.
             s.group->SetPadding({0, 0, 25, 0});
         }},
    };
    for (const Change& change : changes) {
        std::vector<Vector3> expected;
        {
            // The reference run has a scope of its own, so its driver is gone before the next one
            // is constructed; only the corner values outlive it.
            TestDriver driver;
            ListScene s = ListScene::Build();
            change.apply(s);
            driver.Steps(3);
            expected = s.Corners();
        }
        TestDriver driver;
        ListScene s = ListScene::Build();
        // The layout settles first, so the change has to trigger a rebuild by itself and cannot
        // ride on the one that follows creation.
        driver.Steps(3);
        const std::vector<Vector3> before = s.Corners();
        change.apply(s);
        // One frame only: a change noticed a frame late would leave old corners here and fail the
        // comparison.
        driver.Step();
        EXPECT_EQ(s.Corners(), expected) << change.what;
        // Guards the comparison above: a change without effect would pass it even if the layout
        // never reacted.
        if (change.moves) {
            EXPECT_NE(s.Corners(), before) << change.what << ": the change moves something";
        }
    }
}
