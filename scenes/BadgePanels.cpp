/*
 * Builds the badge user interface as object trees in code and hands the parts to presenter
 * components through their public fields. Build looks up the navigation's panels by name and fills
 * them, while the performance strip and the application badges screen go under a parent the caller
 * supplies. Each screen is assembled under an inactive root that is switched on last, after its
 * layout, templates and overlays are assigned. Repeated items such as tiles, module groups and
 * detail cards are prefabs that wrap a build function, so the presenters receive recipes for them
 * and not finished objects. The strip is completed in a second step that adds its detail view to
 * an overlay parent.
 */
#include "scenes/BadgePanels.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "progress/badges/BadgeActivateConfirmPresenter.h"
#include "progress/badges/BadgeCongratsPresenter.h"
#include "progress/badges/BadgeCongratsShower.h"
#include "progress/badges/BadgeItemDetailPresenterV2.h"
#include "progress/badges/BadgeItemDetailPresenterV3.h"
#include "progress/badges/BadgeItemDetailScrollFX.h"
#include "progress/badges/BadgeItemPresenterV2.h"
#include "progress/badges/BadgeModulePresenterV2.h"
#include "progress/badges/BadgePerformancePresenter.h"
#include "progress/badges/BadgePresenterV3.h"
#include "progress/badges/BadgesPresenterV2.h"
#include "services/navigation/NavigationController.h"
#include "services/ui/UiLayout.h"
#include "services/ui/widgets/SiblingOcclusion.h"

#include <functional>

using engine::GameObject;
using engine::Transform;

namespace {

// The five parts in a tile's row are 420, 60, 60, 300 and 100 wide, 940 together, which leaves 60
// of the 1000 for gaps. Widening a part means checking this sum.
constexpr engine::Vector2 kTileSize{1000, 90};
// The height is only a starting value, since AddSection passes this to GrowingColumn, whose fitter
// then sets the height from the contents.
constexpr engine::Vector2 kSectionSize{1080, 250};

// Returns the object of the first entry that has this name and a live object, and switches that
// object off on the way. An entry whose object is gone does not end the search: if the first of
// two entries called "Badges" is empty, the second is used. Null comes back, after an error line,
// both when no entry has the name and when none with the name has an object.
GameObject* PanelObject(NavigationController* navigation, const std::string& name)
{
    for (const auto& panel : navigation->panels)
        if (panel.panelName == name)
            if (auto* object = panel.panelObject.Get()) {
                // Closed until the navigation opens it, so the screen builds only when shown.
                object->SetActive(false);
                return object;
            }
    engine::Debug::LogError("No panel object named " + name + " to build the badge screens in");
    return nullptr;
}

// A template's root, inactive while its fields are set so that it wakes complete.
GameObject* TemplateRoot(const std::string& name, Transform* parent, engine::Vector2 size)
{
    // No presenter is on the object yet, so nothing wakes in the moment before it is switched off.
    // The caller has to switch it on again after setting the last field, or what it returns stays
    // invisible.
    auto* go = GameObject::CreateWith<engine::RectTransform>(name, parent);
    UiLayout::Rect(go)->SetSizeDelta(size);
    go->SetActive(false);
    return go;
}

// An effect image that names the look it stands for, so the screen text shows the look.
engine::Image* LookImage(const std::string& name, GameObject* parent, const std::string& look)
{
    auto* go = UiLayout::Sized(name, parent, {160, 40});
    auto* image = go->AddComponent<engine::Image>();
    // Not a raycast target, so a touch on a look goes through to what lies under it, such as the
    // button on a tile's root.
    image->SetRaycastTarget(false);
    UiLayout::AddText("Look", go, look, {160, 40});
    return image;
}

// The image has no sprite yet; the pointer goes into a presenter field, through which one can be
// set.
engine::Image* Picture(const std::string& name, GameObject* parent, engine::Vector2 size)
{
    auto* image = UiLayout::Sized(name, parent, size)->AddComponent<engine::Image>();
    image->SetRaycastTarget(false);
    return image;
}

// A column that grows with what is put into it.
GameObject* GrowingColumn(const std::string& name, GameObject* parent, engine::Vector2 size)
{
    auto* go = UiLayout::Sized(name, parent, size);
    UiLayout::Column(go);
    // The fitter takes the height from the column layout added just before, so the height in
    // `size` is replaced and callers can pass 0. Only the vertical fit is set, which leaves the
    // width as given.
    go->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);
    return go;
}

// The button and the animator sit on the root beside the presenter, while the parts the presenter
// changes are children handed over through its fields.
engine::Prefab BadgeTile()
{
    return engine::Prefab([](Transform* parent) {
        auto* root = TemplateRoot("BadgeTile", parent, kTileSize);
        UiLayout::Row(root);
        root->AddComponent<engine::Image>();
        root->AddComponent<engine::Button>();
        auto* animator = root->AddComponent<engine::Animator>();
        // Triggers are found by name, so code that fires one must use exactly these spellings.
        for (const char* trigger : {"trigDefault", "trigUnlock", "trigShining"})
            animator->AddParameter(trigger, engine::Animator::ParameterType::Trigger);
        auto* tile = root->AddComponent<BadgeItemPresenterV2>();
        // The tile's face is light: an unlocked badge's name is dark, a locked one's grey.
        tile->_unLockedTextColor = engine::Text::kDefaultColor;
        tile->_name = UiLayout::AddText("Name", root, "", {420, 60});
        tile->_icon = Picture("Icon", root, {60, 60});
        tile->_badgeIconMask = Picture("IconMask", root, {60, 60});
        // The looks share one place on the tile, as overlays do.
        auto* looks = UiLayout::Sized("Looks", root, {300, 60});
        tile->_lockedFX = LookImage("LockedFX", looks, "locked");
        tile->_unlockedFX = LookImage("UnlockedFX", looks, "unlocked");
        tile->_activeStateOverlay = LookImage("ActiveStateOverlay", looks, "in progress");
        auto* tiers = UiLayout::Sized("Tiers", root, {100, 60});
        tile->_badgeTier2Decor = LookImage("Tier2Decor", tiers, "tier 2");
        tile->_badgeTier3Decor = LookImage("Tier3Decor", tiers, "tier 3");
        // Untiered until a tier is applied.
        tile->_badgeTier2Decor->SetEnabled(false);
        tile->_badgeTier3Decor->SetEnabled(false);
        tile->_tier2.MaskSprite = engine::Sprite::Placeholder("badge_mask_tier2", 64, 64);
        tile->_tier3.MaskSprite = engine::Sprite::Placeholder("badge_mask_tier3", 64, 64);
        root->SetActive(true);
        return root;
    });
}

// The label is the first child of the column, so tiles added to the root afterwards stack below
// it.
engine::Prefab ModuleGroup()
{
    return engine::Prefab([](Transform* parent) {
        auto* root = TemplateRoot("BadgeModule", parent, {1080, 100});
        UiLayout::Column(root);
        root->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(
            engine::ContentSizeFitter::FitMode::PreferredSize);
        // Its one own child: a group is kept only once a tile joins the label.
        root->AddComponent<BadgeModulePresenterV2>()->_moduleLabel =
            UiLayout::AddText("ModuleName", root, "");
        root->SetActive(true);
        return root;
    });
}

// The bar is 1000 wide like a tile, so it lines up with the tiles it separates. It takes no
// touches.
engine::Prefab SplitBar()
{
    return engine::Prefab([](Transform* parent) {
        auto* root = TemplateRoot("ModuleSplitBar", parent, {1000, 4});
        root->AddComponent<engine::Image>()->SetRaycastTarget(false);
        root->SetActive(true);
        return root;
    });
}

engine::Prefab DetailPagedList()
{
    return engine::Prefab([](Transform* parent) {
        auto* root = TemplateRoot("BadgeDetailScrollView", parent, {0, 0});
        // With a size delta of zero the anchors alone decide the size: on a parent 1920 high the
        // list runs from 192 to 1728. The top tenth stays free for the DetailHeader band with the
        // close button, which the detail views place from 0.9 to 1.
        UiLayout::Rect(root)->SetAnchors({0, 0.1f}, {1, 0.9f});
        auto* snap = root->AddComponent<engine::ScrollSnap>();
        // A drag anywhere on the view turns the pages.
        root->AddComponent<engine::Image>()->SetColor(engine::Color::clear());
        // The pages go into this child and not into the root, because the snap moves its content
        // while the root stays in place to catch the drags.
        snap->SetContent(UiLayout::Rect(UiLayout::Stretched("Pages", root)));
        root->SetActive(true);
        return root;
    });
}

// The parts both kinds of card share, in the order they are read; `between` adds what one kind
// shows under the name.
template <typename CardPresenter>
engine::Prefab Card(const std::function<void(CardPresenter*, GameObject*)>& between)
{
    // `between` is captured by copy. The callers pass a temporary, and the build function stored
    // in the prefab can run after Card has returned, when a captured reference would dangle.
    return engine::Prefab([between](Transform* parent) {
        auto* root = TemplateRoot("BadgeCard", parent, {1080, 1200});
        UiLayout::Column(root);
        root->AddComponent<engine::CanvasGroup>();
        auto* shadow = root->AddComponent<engine::Shadow>();
        // CardPresenter can be any component that has the fields assigned below; a type without
        // one of them fails to compile.
        auto* card = root->AddComponent<CardPresenter>();
        card->_snapedFX = shadow;
        auto* fade = root->AddComponent<BadgeItemDetailScrollFX>();
        // The two values equal half and all of the card's width of 1080, so look at them again
        // when that width changes.
        fade->_threshold = 540;
        fade->_distance = 1080;
        card->_badgeIcon = Picture("Icon", root, {200, 200});
        card->_badgeName = UiLayout::AddText("Name", root, "", {900, 60});
        // The V3 cards pass an empty function, and calling an empty std::function throws
        // std::bad_function_call.
        if (between)
            between(card, root);
        card->_badgeDescription = UiLayout::AddText("Description", root, "", {900, 120});
        card->_badgeAwardedDate =
            UiLayout::AddLocalizedText("AwardedDate", root, "badge_awarded_label", "Awarded on", false);
        card->_badgeNotComplete =
            UiLayout::AddLocalizedText("NotComplete", root, "badge_not_complete", "Not completed yet", true);
        card->_lockedFX = LookImage("LockedFX", root, "locked");
        card->_unlockedFX = LookImage("UnlockedFX", root, "unlocked");
        card->_activeStateOverlay = LookImage("ActiveStateOverlay", root, "in progress");
        // One button serves both activating and completing: its own label is empty and two texts
        // are put on it. The card keeps only the button, so the texts have to be reached through
        // its children, and their object names matter.
        auto* status = UiLayout::AddButton("StatusButton", root, "", {400, 80});
        UiLayout::AddLocalizedText("ActivateStateText", status->gameObject(), "badge_activate", "Activate",
                                   true);
        UiLayout::AddLocalizedText("CompleteStateText", status->gameObject(), "badge_complete",
                                   "Mark complete", true);
        card->_badgeStatusButton = status;
        root->SetActive(true);
        return root;
    });
}

// The module name and the cross-module text come between the badge's name and its description,
// because Card calls the function at that point and the column stacks its children in the order
// they are added.
engine::Prefab DetailCard()
{
    return Card<BadgeItemDetailPresenterV2>([](BadgeItemDetailPresenterV2* card, GameObject* root) {
        card->_badgeModuleName = UiLayout::AddText("ModuleName", root, "", {900, 50});
        card->_badgeCrossModuleName =
            UiLayout::AddLocalizedText("CrossModuleName", root, "badge_cross_module", "Cross-module", true);
    });
}

// A look over the tab below its label (drawn first, the label would lie under the look's face):
// the tab is hit wherever it is touched, on the look or on the label.
engine::Image* TabLook(const std::string& name, GameObject* tab, const std::string& look)
{
    auto* go = UiLayout::Band(name, tab, 0, 0.7f);
    // Unlike in LookImage, the raycast target is left as it is, so a touch on the look counts for
    // the tab button above it in the tree.
    auto* image = go->AddComponent<engine::Image>();
    // In a tab 150 high the look is 105 high, and this band covers 42 to 63 of it. That keeps the
    // text above nearly all of the chart, which ends at 45.
    if (!look.empty())
        UiLayout::AddText("Look", UiLayout::Band("LookText", go, 0.4f, 0.6f), look, {160, 30});
    return image;
}

// Tab button with its label, its two looks and its chart ("Achieve" of "Capacity" and the bar).
engine::Button* Tab(const std::string& name, GameObject* parent, const std::string& key,
                    const std::string& label)
{
    // Three tabs of 330 take 990 units, which fits the width of 1080 the page's content is laid
    // out for.
    auto* go = UiLayout::Sized(name, parent, {330, 150});
    auto* tab = go->AddComponent<engine::Button>();
    auto* labelText =
        UiLayout::AddLocalizedText("Label", UiLayout::Band("Top", go, 0.7f, 1), key, label, true);
    labelText->gameObject()->transform()->parent()->SetAsFirstSibling();
    // Both looks fill the same band, so the one added later is drawn over the first while both are
    // on. Only the selected look is referenced, as the button's target graphic; the other is
    // reachable just by its name, for example "ProficiencyTabDeactivation".
    tab->SetTargetGraphic(TabLook(name + "Activation", go, "selected"));
    TabLook(name + "Deactivation", go, "");
    // The chart shares the lower part of the tab with the looks and has to be added after them, or
    // they would be drawn over it. Its bar and numbers are not returned, so they too are found by
    // their object names.
    auto* chart = UiLayout::Band("Chart", go, 0, 0.3f);
    UiLayout::Row(chart);
    chart->AddComponent<engine::Shadow>();
    UiLayout::AddBar("ChartProgress", chart);
    UiLayout::AddText("Achieve", chart, "0", {30, 40});
    UiLayout::AddText("Of", chart, "/", {10, 40});
    UiLayout::AddText("Capacity", chart, "0", {30, 40});
    return tab;
}

// The popup comes back active, unlike those of ActivatePopup and CongratsPanel. Its button is kept
// in no field and is reached through the popup's children.
GameObject* InfoPopup(const std::string& name, GameObject* parent, const std::string& key,
                      const std::string& text)
{
    auto* popup = UiLayout::Centred(name, parent, {0.5f, 0.5f}, {900, 400});
    UiLayout::Column(popup);
    popup->AddComponent<engine::Image>();
    UiLayout::AddLocalizedText("Info", popup, key, text, true)->gameObject();
    UiLayout::AddLocalizedButton("GotItButton", popup, "badge_got_it", "Got it");
    return popup;
}

// Hands the two rects of a new section back to the screen builder. `bookmark` marks where the
// section starts and `parent` receives its badges; both objects belong to the scroll content, so a
// Section owns nothing.
struct Section {
    engine::RectTransform* bookmark;
    engine::RectTransform* parent;
};

Section AddSection(const std::string& name, GameObject* content, const std::string& key,
                   const std::string& title)
{
    // One unit high and placed before the title, so its position in the column is the top of the
    // section: scrolling to it brings the title into view as well as the badges.
    auto* bookmark = UiLayout::Sized(name + "Bookmark", content, {1080, 1});
    UiLayout::AddLocalizedText(name + "Title", content, key, title, true);
    auto* parent = GrowingColumn(name + "Category", content, kSectionSize);
    return {UiLayout::Rect(bookmark), UiLayout::Rect(parent)};
}

// One popup asks both questions. It holds a header and a message for starting a goal and another
// pair for completing it, and all four texts go to the presenter along with the shared buttons.
BadgeActivateConfirmPresenter* ActivatePopup(GameObject* root)
{
    auto* popup = UiLayout::Centred("BadgeActivateConfirm", root, {0.5f, 0.5f}, {900, 600});
    // Switched off before the presenter is added and not switched on again here, so the popup
    // stays closed when the screen's root is activated and its presenter wakes at the first
    // opening.
    popup->SetActive(false);
    UiLayout::Column(popup);
    popup->AddComponent<engine::Image>();
    auto* confirm = popup->AddComponent<BadgeActivateConfirmPresenter>();
    confirm->_headerActivateGoalText = UiLayout::AddLocalizedText(
        "ActivateHeader", popup, "badge_activate_header", "Start this goal?", true);
    confirm->_headerGoalCompleteText =
        UiLayout::AddLocalizedText("CompleteHeader", popup, "badge_complete_header", "Goal reached?", true);
    confirm->_activatedMessageText = UiLayout::AddLocalizedText(
        "ActivateMessage", popup, "badge_activate_message", "You commit to: []", false);
    confirm->_completeMessageText = UiLayout::AddLocalizedText(
        "CompleteMessage", popup, "badge_complete_message", "You have done: []", false);
    auto* buttons = UiLayout::Sized("Buttons", popup, {900, 80});
    UiLayout::Row(buttons);
    confirm->_cancelButton = UiLayout::AddLocalizedButton("CancelButton", buttons, "badge_cancel", "Cancel");
    confirm->_okButton = UiLayout::AddLocalizedButton("OkButton", buttons, "badge_ok", "OK");
    return confirm;
}

BadgeCongratsPresenter* CongratsPanel(GameObject* root)
{
    auto* panel = UiLayout::Stretched("BadgeCongrats", root);
    // Stays off like the activation popup; otherwise this full-size panel would cover the screen
    // as soon as the root is switched on.
    panel->SetActive(false);
    UiLayout::Column(panel);
    auto* congrats = panel->AddComponent<BadgeCongratsPresenter>();
    congrats->_background = panel->AddComponent<engine::Image>();
    // One sprite for each badge category. The application category's sprite goes into the field
    // named for actions.
    congrats->_proficiencyCategorySprite = engine::Sprite::Placeholder("badge_congrats_proficiency", 64, 64);
    congrats->_ProgressCategorySprite = engine::Sprite::Placeholder("badge_congrats_progress", 64, 64);
    congrats->_actionCategorySprite = engine::Sprite::Placeholder("badge_congrats_application", 64, 64);
    UiLayout::AddLocalizedText("Title", panel, "badge_congrats_title", "Congratulations!", true);
    congrats->_badgeIcon = Picture("Icon", panel, {200, 200});
    congrats->_badgeCongratulationsDetail = UiLayout::AddText("Detail", panel, "", {900, 120});
    congrats->_gotItButton = UiLayout::AddLocalizedButton("GotItButton", panel, "badge_got_it", "Got it");
    return congrats;
}

BadgesPresenterV2* BuildBadges(GameObject* panel)
{
    auto* root = UiLayout::Stretched("BadgesScreen", panel);
    // The root stays off until all fields below are set. Components added to it or its children in
    // between do not wake, so the order of assignments is free, but the order of the children is
    // not: later siblings are drawn over earlier ones.
    root->SetActive(false);
    auto* screen = root->AddComponent<BadgesPresenterV2>();

    auto* defaultView = UiLayout::Stretched("DefaultView", root);
    defaultView->AddComponent<engine::CanvasGroup>();
    // The default view is divided into bands by fractions of its height. At 1920 high the tabs get
    // about 230, the info buttons 77 and the scroll area 1421, and the lowest 192 stay free. The
    // edges 0.88 and 0.84 are shared by neighbouring bands and must be changed in pairs.
    auto* tabs = UiLayout::Band("Tabs", defaultView, 0.88f, 1);
    UiLayout::Row(tabs);
    screen->_proficiencyTab = Tab("ProficiencyTab", tabs, "badges_tab_proficiency", "Proficiency");
    screen->_progressTab = Tab("ProgressTab", tabs, "badges_tab_progress", "Progress");
    screen->_applicationTab = Tab("ApplicationTab", tabs, "badges_tab_application", "Application");
    auto* infos = UiLayout::Band("InfoButtons", defaultView, 0.84f, 0.88f);
    UiLayout::Row(infos);
    screen->_proficiencyCategoryInfoButton = UiLayout::AddLocalizedButton(
        "ProficiencyInfoButton", infos, "badges_info_proficiency_button", "About proficiency");
    screen->_progressCategoryInfoButton = UiLayout::AddLocalizedButton(
        "ProgressInfoButton", infos, "badges_info_progress_button", "About progress");
    screen->_applicationCategoryInfoButton = UiLayout::AddLocalizedButton(
        "ApplicationInfoButton", infos, "badges_info_application_button", "About application");

    auto* scroll = UiLayout::Band("DefaultScrollArea", defaultView, 0.1f, 0.84f);
    auto* scrollRect = scroll->AddComponent<engine::ScrollRect>();
    scrollRect->SetHorizontal(false);
    auto* content = UiLayout::Sized("Content", scroll, {1080, 0});
    auto* contentRect = UiLayout::Rect(content);
    // Anchored and pivoted at the top, the content hangs from the upper edge of the scroll area
    // and grows downwards as badges are added. With a centred pivot it would grow both ways and
    // push its first section out of view.
    contentRect->SetAnchors({0, 1}, {1, 1});
    contentRect->SetPivot({0.5f, 1});
    // Once the anchors stretch across the area, the size delta is added to the area's width. The
    // 1080 given at creation would make the content 1080 too wide, so it is reset to zero; the
    // fitter supplies the height.
    contentRect->SetSizeDelta({0, 0});
    UiLayout::Column(content);
    content->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);
    scrollRect->SetContent(contentRect);
    screen->_defaultScrollArea = scrollRect;
    screen->_defaultViewContent = contentRect;

    auto proficiency = AddSection("Proficiency", content, "badges_tab_proficiency", "Proficiency");
    screen->_proficiencyBookmark = proficiency.bookmark;
    screen->_proficiencyCategoryParent = proficiency.parent;
    // This legacy column is a sibling of the proficiency section's column in the scroll content,
    // so it appears between that section and the progress section.
    screen->_proficiencyCatagoryParentLegacy =
        UiLayout::Rect(GrowingColumn("ProficiencyLegacy", content, {1080, 0}));
    auto progress = AddSection("Progress", content, "badges_tab_progress", "Progress");
    screen->_progressBookmark = progress.bookmark;
    screen->_progressCategoryParent = progress.parent;
    auto application = AddSection("Application", content, "badges_tab_application", "Application");
    screen->_applicationBookmark = application.bookmark;
    screen->_applicationCategoryParent = application.parent;
    // Here the legacy column lies inside the application section's own column, unlike the
    // proficiency one. Its height counts towards the section, and removing all children of that
    // column would remove it too.
    screen->_applicationCategoryParentLegacy =
        UiLayout::Rect(GrowingColumn("ApplicationLegacy", application.parent->gameObject(), {1080, 0}));

    screen->_badgeItemTemplate = BadgeTile();
    screen->_badgeModuleTemplate = ModuleGroup();
    screen->_badgeModuleSplitBarTemplate = SplitBar();
    screen->_badgeDetailScrollViewTemplate = DetailPagedList();
    screen->_badgeItemDetailTemplate = DetailCard();
    // Both detail fields get the same kind of card from separate prefabs, so one can be changed
    // without touching the other.
    screen->_badgeItemDetailNewestTemplate = DetailCard();

    auto* detail = UiLayout::Stretched("DetailView", root);
    // The image gives the detail view a face and takes the touches on it, so they do not reach the
    // page underneath.
    detail->AddComponent<engine::Image>();
    screen->_detailView = UiLayout::Rect(detail);
    screen->_badgesDetailCloseButton = UiLayout::AddLocalizedButton(
        "CloseButton", UiLayout::Band("DetailHeader", detail, 0.9f, 1), "badge_close", "Close");

    screen->_proficiencyPopup = InfoPopup("ProficiencyPopup", root, "badges_info_proficiency",
                                          "Proficiency badges reward high scores in a module's games.");
    screen->_progressPopup =
        InfoPopup("ProgressPopup", root, "badges_info_progress", "Progress badges reward steady practice.");
    screen->_applicationPopup = InfoPopup("ApplicationPopup", root, "badges_info_application",
                                          "Application badges are goals you set and complete at work.");
    auto* confirm = ActivatePopup(root);
    screen->_badgeActiveConfirm = confirm;
    auto* congrats = CongratsPanel(root);
    screen->_badgeAchievedCongratPanel = congrats;

    // Everything drawn over the page covers it, for the screen text and for touches.
    auto* occlusion = defaultView->AddComponent<SiblingOcclusion>();
    // These are the six siblings added after DefaultView. A new overlay on this screen must be
    // added here too, or the page under it is not treated as covered.
    for (GameObject* cover : {detail, screen->_proficiencyPopup.Get(), screen->_progressPopup.Get(),
                              screen->_applicationPopup.Get(), confirm->gameObject(), congrats->gameObject()})
        occlusion->_occluders.emplace_back(cover);
    // The panel was switched off by PanelObject, so this does not wake the screen yet; that
    // happens when the panel itself is activated.
    root->SetActive(true);
    return screen;
}

// Shows the application badges alone, in a single column without tabs, info popups or a
// congratulations panel. It shares the tile, the paged list and the activation popup with the full
// screen but uses the V3 card.
BadgePresenterV3* BuildApplicationBadges(GameObject* parent)
{
    auto* root = UiLayout::Stretched("ApplicationBadgesScreen", parent);
    root->SetActive(false);
    auto* screen = root->AddComponent<BadgePresenterV3>();

    auto* defaultView = UiLayout::Stretched("DefaultView", root);
    screen->_defaultView = UiLayout::Rect(defaultView);
    UiLayout::AddLocalizedText("Title", UiLayout::Band("Header", defaultView, 0.9f, 1),
                               "badges_tab_application", "Application", true);
    auto* grid = UiLayout::Band("Grid", defaultView, 0.1f, 0.9f);
    screen->_actionBadgesParent = UiLayout::Rect(GrowingColumn("ActionBadges", grid, {1080, 0}));
    screen->_badgeItemTemplate = BadgeTile();
    screen->_badgeDetailScrollViewTemplate = DetailPagedList();
    screen->_badgeItemDetailTemplate = Card<BadgeItemDetailPresenterV3>({});

    auto* detail = UiLayout::Stretched("DetailView", root);
    detail->AddComponent<engine::Image>();
    screen->_detailView = UiLayout::Rect(detail);
    screen->_badgesDetailCloseButton = UiLayout::AddLocalizedButton(
        "CloseButton", UiLayout::Band("DetailHeader", detail, 0.9f, 1), "badge_close", "Close");
    auto* confirm = ActivatePopup(root);
    screen->_badgeActiveConfirm = confirm;

    auto* occlusion = defaultView->AddComponent<SiblingOcclusion>();
    // Only the detail view and the activation popup can cover this page, so the list is shorter
    // than on the full screen.
    for (GameObject* cover : {detail, confirm->gameObject()})
        occlusion->_occluders.emplace_back(cover);
    root->SetActive(true);
    return screen;
}

} // namespace

// Returns null without a parent. The strip comes back without its detail view and close button,
// which AddPerformanceStripDetail adds to the returned strip.
BadgePerformancePresenter* BadgePanels::BuildPerformanceStrip(GameObject* parent)
{
    if (!parent)
        return nullptr;
    auto* root = GrowingColumn("BadgeStrip", parent, {1080, 0});
    root->SetActive(false);
    auto* strip = root->AddComponent<BadgePerformancePresenter>();
    auto* header = UiLayout::Sized("StripHeader", root, {1080, 60});
    UiLayout::Row(header);
    UiLayout::AddLocalizedText("Title", header, "performance_badges", "Progress badges", true);
    auto* marker = UiLayout::Sized("NewBadges", header, {200, 60});
    UiLayout::Row(marker);
    UiLayout::AddLocalizedText("Label", marker, "performance_new_badges", "New:", true);
    strip->_numberRecentUnlockedBadge = UiLayout::AddText("Count", marker, "0", {60, 60});
    // The marker object holds both the label and the count, so switching it hides or shows the two
    // together.
    strip->_unlockedBadgeNotification = marker;
    auto* tiles = GrowingColumn("DefaultView", root, {1080, 0});
    strip->_defaultView = UiLayout::Rect(tiles);
    // The three parts stack in the order they are created, and a part with no badges starts with
    // no height of its own.
    strip->_performanceBadgesFirstPartParent = UiLayout::Rect(GrowingColumn("FirstPart", tiles, {1080, 0}));
    strip->_performanceBadgesMiddlePartParent = UiLayout::Rect(GrowingColumn("MiddlePart", tiles, {1080, 0}));
    strip->_performanceBadgesLastPartParent = UiLayout::Rect(GrowingColumn("LastPart", tiles, {1080, 0}));
    strip->_badgeItemTemplate = BadgeTile();
    strip->_badgeDetailScrollViewTemplate = DetailPagedList();
    strip->_badgeItemDetailTemplate = Card<BadgeItemDetailPresenterV3>({});
    root->SetActive(true);
    return strip;
}

// Does nothing when either pointer is null, so the result of BuildPerformanceStrip can be passed
// on unchecked.
void BadgePanels::AddPerformanceStripDetail(BadgePerformancePresenter* strip, GameObject* overlayParent)
{
    if (!strip || !overlayParent)
        return;
    // Over the whole screen, not inside the scrolling page.
    auto* detail = UiLayout::Stretched("BadgeStripDetail", overlayParent);
    detail->AddComponent<engine::Image>();
    strip->_detailView = UiLayout::Rect(detail);
    strip->_badgesDetailCloseButton = UiLayout::AddLocalizedButton(
        "CloseButton", UiLayout::Band("DetailHeader", detail, 0.9f, 1), "badge_close", "Close");
    // Switched off here because the overlay parent may already be on screen, where the stretched
    // view would cover everything at once.
    detail->SetActive(false);
}

BadgePresenterV3* BadgePanels::BuildApplicationBadgesScreen(GameObject* parent)
{
    return parent ? BuildApplicationBadges(parent) : nullptr;
}

BadgePanels::Built BadgePanels::Build(NavigationController* navigation)
{
    Built built;
    if (!navigation)
        return built;
    // The two panels are independent: if one is missing, an error is logged, its field in the
    // result keeps its initial value and the other is still set up.
    if (auto* panel = PanelObject(navigation, "Badges"))
        built.badges = BuildBadges(panel);
    // On the panel itself: each showing of the panel hides it again and goes back.
    if (auto* panel = PanelObject(navigation, "CongratsBadge"))
        built.congratsShower = panel->AddComponent<BadgeCongratsShower>();
    return built;
}
