/*
 * Builds the more-packages carousel and the season trailer inside panels that the navigation
 * already owns. Build finds each panel, switches it off and passes it to its builder, which
 * creates the objects and fills the presenter's fields. The carousel gets a page template and a
 * notification template, both functions that produce a fresh object under a given parent. The
 * objects are inactive while they are being filled, so components wake only once their fields are
 * set.
 */
#include "scenes/PackagePanels.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/video/VideoPlayer.h"
#include "scenes/TrainingTemplates.h"
#include "services/navigation/NavigationController.h"
#include "services/ui/UiLayout.h"
#include "training/packages/MorePackageIntroductionPagePresenter.h"
#include "training/packages/MorePackagePresenter.h"
#include "training/packages/PackageInterestedSlidePopup.h"
#include "training/packages/PackageIntroductionPageScaleEffect.h"
#include "webviews/video/SeasonTrailerVideoPlayer.h"

using engine::GameObject;
using engine::Transform;

namespace {

// A template's root, inactive while its fields are set so that it wakes complete.
GameObject* Root(const std::string& name, Transform* parent, engine::Vector2 size)
{
    // A template may be built without a parent; a null transform is turned into a null parent
    // object instead of being followed.
    auto* go = UiLayout::Sized(name, parent ? parent->gameObject() : nullptr, size);
    go->SetActive(false);
    return go;
}

// Returns the first entry that has this name and a live object. An entry with the right name but
// no object is passed over and the search goes on; if nothing fits, the error is logged and null
// returned. The navigation itself must not be null, which Build checks.
GameObject* PanelObject(NavigationController* navigation, const std::string& name)
{
    for (const auto& p : navigation->panels)
        if (p.panelName == name)
            if (auto* panel = p.panelObject.Get()) {
                // Closed until the navigation opens it: each entry starts the screen's work.
                panel->SetActive(false);
                return panel;
            }
    engine::Debug::LogError("No panel object named " + name + " to build its screen in");
    return nullptr;
}

// Builds the carousel screen under its own inactive root: header from 0.92 up, pages from 0.3 to
// 0.92 and the page markers in the strip from 0.25 to 0.3.
MorePackagePresenter* BuildMorePackage(GameObject* panel)
{
    auto* root = UiLayout::Stretched("MorePackages", panel);
    root->SetActive(false);
    auto* presenter = root->AddComponent<MorePackagePresenter>();
    presenter->_thisRectTransform = UiLayout::Rect(root);

    auto* header = UiLayout::Band("PackagesHeader", root, 0.92f, 1);
    UiLayout::Row(header);
    presenter->_backButton =
        UiLayout::AddLocalizedButton("BackButton", header, "training_back", "Back", {180, 70});
    UiLayout::AddText("Title", header, "More packages", {400, 70});
    presenter->_programsButton = UiLayout::AddButton("ProgramsButton", header, "My programmes", {300, 70});

    auto* list = UiLayout::Band("PackageList", root, 0.3f, 0.92f);
    auto* snap = list->AddComponent<engine::ScrollSnap>();
    auto* pages = UiLayout::Stretched("Pages", list);
    // The snap component and the presenter must share this one object: the first scrolls it, the
    // second uses it as the root for its pages.
    snap->SetContent(UiLayout::Rect(pages));
    presenter->_morePackageScrollSnap = snap;
    presenter->_morePackagePageRoot = pages->transform();
    presenter->_packageIntroductionPagePrefab = PackagePanels::PackagePage();

    auto* pagination = UiLayout::Band("PackagePagination", root, 0.25f, 0.3f);
    UiLayout::Row(pagination);
    // The toggle group and the page toggles belong to the same strip. The snap gets the group,
    // while the presenter gets the strip as both object and transform.
    auto* group = pagination->AddComponent<engine::ToggleGroup>();
    snap->SetPagination(group);
    presenter->_paginationManager = pagination;
    presenter->_paginationRoot = pagination->transform();
    presenter->_paginationButtetPrefab = TrainingTemplates::PageToggle();
    presenter->_packageInterestedPopupTemplate = PackagePanels::InterestedNotification();
    root->SetActive(true);
    return presenter;
}

// The trailer sits on the panel object itself: leaving it closes the panel, and the next opening
// starts it again.
SeasonTrailerVideoPlayer* BuildSeasonTrailer(GameObject* panel)
{
    // The video player and the image it is shown on share one stretched object. The image ignores
    // touches so that it cannot take them from the buttons.
    auto* video = UiLayout::Stretched("TrailerVideo", panel);
    auto* player = video->AddComponent<engine::VideoPlayer>();
    video->AddComponent<engine::RawImage>()->SetRaycastTarget(false);
    // No inactive holder is needed here: PanelObject has already switched the panel off, so the
    // component can be added first and its fields set afterwards.
    auto* trailer = panel->AddComponent<SeasonTrailerVideoPlayer>();
    trailer->_videoPlayer = player;
    auto* bar = UiLayout::Band("TrailerBar", panel, 0.92f, 1);
    UiLayout::Row(bar);
    trailer->_exitButton = UiLayout::AddButton("ExitButton", bar, "Exit", {180, 70});

    auto* callToAction = UiLayout::Band("CallToAction", panel, 0.1f, 0.8f);
    UiLayout::Column(callToAction);
    callToAction->AddComponent<engine::Image>();
    auto* ending = UiLayout::Sized("EndingImage", callToAction, {400, 400})->AddComponent<engine::Image>();
    ending->SetRaycastTarget(false);
    trailer->_endingImage = ending;
    trailer->_endingDescription = UiLayout::AddText("EndingDescription", callToAction, "", {800, 120});
    // The button keeps a checked reference instead of a bare pointer, so a press after the trailer
    // is gone does nothing. Continue and Exit are separate buttons; this one calls the exit
    // directly.
    engine::Ref<SeasonTrailerVideoPlayer> self{trailer};
    UiLayout::AddButton("ContinueButton", callToAction, "Continue", {300, 80})->onClick().AddListener([self] {
        if (auto* t = self.Get())
            t->ExitVideoPlayer();
    });
    // The closing card starts hidden, so that it does not cover the video while it plays.
    callToAction->SetActive(false);
    trailer->_callToAction = callToAction;
    return trailer;
}

} // namespace

// One carousel page: the theme background on the root itself, then picture, name, description and
// the interest toggle in a column.
engine::Prefab PackagePanels::PackagePage()
{
    return engine::Prefab([](Transform* parent) {
        auto* root = Root("PackagePage", parent, {1080, 900});
        UiLayout::Column(root);
        auto* page = root->AddComponent<MorePackageIntroductionPagePresenter>();
        page->_packageThemeBackground = root->AddComponent<engine::Image>();
        auto* picture = UiLayout::Sized("PackageImage", root, {300, 300})->AddComponent<engine::Image>();
        picture->SetRaycastTarget(false);
        page->_packageImage = picture;
        page->_packageName = UiLayout::AddText("PackageName", root, "", {800, 70});
        page->_packageDescription = UiLayout::AddText("PackageDescription", root, "", {800, 120});
        auto* interested = UiLayout::Sized("InterestedToggle", root, {400, 80});
        auto* toggle = interested->AddComponent<engine::Toggle>();
        // The toggle has two images: the full 400 by 80 area is what the user presses, and the 40
        // by 40 mark shows whether it is on.
        toggle->SetTargetGraphic(interested->AddComponent<engine::Image>());
        toggle->SetGraphic(UiLayout::Sized("Mark", interested, {40, 40})->AddComponent<engine::Image>());
        // The label lies over the toggle's area and ignores touches, so that pressing the word
        // also works the toggle.
        UiLayout::AddText("Label", interested, "Interested", {300, 80})->SetRaycastTarget(false);
        page->_packageInterested = toggle;
        root->AddComponent<PackageIntroductionPageScaleEffect>();
        root->SetActive(true);
        return root;
    });
}

// Builds the notice as a row of icon and message. The icon lies inside its background, so the two
// move together.
engine::Prefab PackagePanels::InterestedNotification()
{
    return engine::Prefab([](Transform* parent) {
        auto* root = Root("PackageInterestedNotification", parent, {900, 140});
        auto* rect = UiLayout::Rect(root);
        // Both anchors are the same point, so the notice keeps its 900 by 140 size whatever its
        // parent measures. In a parent 2000 high, the anchor lies 1700 above the bottom edge, at
        // half the width.
        rect->SetAnchors({0.5f, 0.85f}, {0.5f, 0.85f});
        UiLayout::Row(root);
        root->AddComponent<engine::Image>();
        auto* popup = root->AddComponent<PackageInterestedSlidePopup>();
        auto* iconBackground = UiLayout::Sized("IconBackground", root, {120, 120});
        popup->_iconBackgroundImage = iconBackground->AddComponent<engine::Image>();
        auto* icon = UiLayout::Sized("Icon", iconBackground, {100, 100})->AddComponent<engine::Image>();
        icon->SetRaycastTarget(false);
        popup->_iconImage = icon;
        popup->_contentMessage = UiLayout::AddText("Message", root, "", {700, 120});
        root->SetActive(true);
        return root;
    });
}

// Each panel is handled on its own: if one is missing, its pointer stays null and the other is
// still built. Without a navigation both are null.
PackagePanels::Built PackagePanels::Build(NavigationController* navigation)
{
    Built built;
    if (!navigation)
        return built;
    if (auto* panel = PanelObject(navigation, "MorePackage"))
        built.morePackage = BuildMorePackage(panel);
    if (auto* panel = PanelObject(navigation, "SeasonTrailer"))
        built.seasonTrailer = BuildSeasonTrailer(panel);
    return built;
}
