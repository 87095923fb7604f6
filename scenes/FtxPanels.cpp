/*
 * Builds the first-time experience: welcome splash, header, context slides, consent popup and
 * profile popups. Build finds the panel in the navigation, closes it and passes it to BuildScreen,
 * which puts the presenter on it, adds the parts and stores references to them in the presenter's
 * fields. Apart from the header, the parts start closed. An older slide show is built separately
 * from that screen, but takes its decks from the same template.
 */
#include "scenes/FtxPanels.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Text.h"
#include "engine/ui/ToggleGroup.h"
#include "scenes/TrainingTemplates.h"
#include "services/consent/GDPRPopupPresenter.h"
#include "services/navigation/NavigationController.h"
#include "services/ui/UiLayout.h"
#include "training/ftx/ContextDeck.h"
#include "training/ftx/ContextSliders.h"
#include "training/ftx/ContextSliders2.h"
#include "training/ftx/FTXPanelPresenter.h"

using engine::GameObject;
using engine::Transform;

namespace {

// Leaves room for a deck's column: picture 600, text 200 and the last deck's button 90 make 890 of
// the 1100, before any spacing.
constexpr engine::Vector2 kDeckSize{1080, 1100};

// Closed until its step shows it.
GameObject* Closed(GameObject* go)
{
    go->SetActive(false);
    // Handed back so that a call can wrap the line that creates the object; components added later
    // then land on an inactive one.
    return go;
}

// The rows stack in the order they are added, and their heights come to 520 of the popup's 900.
// The popup is returned because BuildScreen stores both it and its continue button in the
// presenter.
GDPRPopupPresenter* BuildConsentPopup(GameObject* panel)
{
    auto* root = Closed(UiLayout::Centred("ConsentPopup", panel, {0.5f, 0.5f}, {1000, 900}));
    root->AddComponent<engine::Image>()->SetColor({1, 1, 1, 1});
    UiLayout::Column(root);
    auto* popup = root->AddComponent<GDPRPopupPresenter>();
    UiLayout::AddText("Heading", root, "Before you start", {900, 100});
    UiLayout::AddText("Terms", root, "Please accept the privacy policy to go on.", {900, 150});
    popup->_notificationButton = UiLayout::AddButton("NotificationButton", root, "Notifications", {500, 90});
    popup->_privacyPolicyButton =
        UiLayout::AddButton("PrivacyPolicyButton", root, "Privacy policy", {500, 90});
    popup->_continueButton = UiLayout::AddButton("ContinueButton", root, "Continue", {400, 90});
    return popup;
}

// Uses the template the sliders also receive, so the two fixed decks are built just like any other
// deck made from it.
ContextDeck* AddDeck(const std::string& name, Transform* content)
{
    auto* go = engine::Instantiate(FtxPanels::ContextDeckTemplate(), content);
    go->SetName(name);
    return go->GetComponent<ContextDeck>();
}

// Bands are fractions of their parent. The screen takes the lower 0.9 of the panel, below the
// header, and the slides take 0.24 to 1 of that, which is 0.216 to 0.9 of the panel. The marks end
// at 0.22 of the screen, so they stay clear of the slides.
ContextSliders2* BuildSlides(GameObject* panel, FTXPanelPresenter* presenter)
{
    auto* screen = Closed(UiLayout::Band("ContextSliderScreen", panel, 0, 0.9f));
    auto* sliders = screen->AddComponent<ContextSliders2>();
    auto* list = UiLayout::Band("Slides", screen, 0.24f, 1);
    // Takes the swipes wherever they start on the slides.
    list->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0});
    auto* snap = list->AddComponent<engine::ScrollSnap>();
    auto* content = UiLayout::Stretched("SlideContent", list);
    snap->SetContent(UiLayout::Rect(content));
    sliders->_horizontalScrollSnap = snap;
    sliders->_sliderContent = content->transform();
    sliders->_deckContextTemplate = FtxPanels::ContextDeckTemplate();
    sliders->_theFirstDeck = AddDeck("FirstDeck", content->transform());
    // Kept in a local because the button below goes inside this deck: it joins the deck's column
    // under the text and moves with it.
    auto* last = AddDeck("LastDeck", content->transform());
    sliders->_theLastDeck = last;
    sliders->_letgoButton = UiLayout::AddButton("LetGoButton", last->gameObject(), "Let's go", {360, 90});

    // One strip serves two users: the snap gets its toggle group, the sliders get the object and
    // its transform.
    auto* pagination = Closed(UiLayout::Band("SlideMarks", screen, 0.16f, 0.22f));
    UiLayout::Row(pagination);
    snap->SetPagination(pagination->AddComponent<engine::ToggleGroup>());
    sliders->_pagination = pagination;
    sliders->_paginationContent = pagination->transform();
    sliders->_SliderMarkPointTemplate = TrainingTemplates::PageToggle();
    presenter->_contextSliderScreen = screen;
    return sliders;
}

// The employee popup is a child of the profile screen, so it can be seen only while that screen is
// open too. The ready popup hangs on the panel itself and can be shown with the profile screen
// closed.
void BuildProfilePopups(GameObject* panel, FTXPanelPresenter* presenter)
{
    auto* profile = Closed(UiLayout::Stretched("SelectProfileScreen", panel));
    UiLayout::Column(profile);
    UiLayout::AddText("Heading", profile, "Who are you?", {900, 100});
    presenter->_selectProfileScreen = profile;
    auto* employee = Closed(UiLayout::Centred("EmployeePopup", profile, {0.5f, 0.5f}, {800, 600}));
    UiLayout::Column(employee);
    employee->AddComponent<engine::Image>();
    auto* icon = UiLayout::Sized("EmployeeIcon", employee, {300, 300})->AddComponent<engine::Image>();
    icon->SetRaycastTarget(false);
    presenter->_ftxEmployeePopupIcon = icon;
    UiLayout::AddText("Message", employee, "Great choice", {700, 100});
    presenter->_selectProfileEmployPopup = employee;

    auto* ready = Closed(UiLayout::Centred("ReadyToStartPopup", panel, {0.5f, 0.5f}, {800, 600}));
    UiLayout::Column(ready);
    ready->AddComponent<engine::Image>();
    UiLayout::AddText("Message", ready, "Ready to start?", {700, 100});
    presenter->_readyToStartLetgoButton = UiLayout::AddButton("StartButton", ready, "Start", {360, 90});
    presenter->_readyToStartPopup = ready;
}

} // namespace

// The Prefab holds a function that builds a deck from scratch, not a finished object. The function
// captures nothing, so it does not depend on anything from this call. Without a parent the deck is
// made with none.
engine::Prefab FtxPanels::ContextDeckTemplate()
{
    return engine::Prefab([](Transform* parent) {
        auto* root = UiLayout::Sized("ContextDeck", parent ? parent->gameObject() : nullptr, kDeckSize);
        root->SetActive(false);
        UiLayout::Column(root);
        auto* deck = root->AddComponent<ContextDeck>();
        auto* picture = UiLayout::Sized("ContextImage", root, {600, 600})->AddComponent<engine::Image>();
        picture->SetRaycastTarget(false);
        deck->_contextImage = picture;
        deck->_contextDescription = UiLayout::AddText("ContextDescription", root, "", {900, 200});
        // Unlike the closed screens, a deck ends up active and shows as soon as its parents do.
        root->SetActive(true);
        return root;
    });
}

// Needs a panel that is not null, and should run once for it, since a second call would add
// another presenter and another set of children.
FTXPanelPresenter* FtxPanels::BuildScreen(GameObject* panel)
{
    // The screen sits on the panel object itself: finishing empties the panel of its children.
    auto* presenter = panel->AddComponent<FTXPanelPresenter>();
    auto* welcome = Closed(UiLayout::Stretched("WelcomeSplash", panel));
    auto* splash = welcome->AddComponent<engine::Image>();
    splash->SetRaycastTarget(false);
    presenter->_welcomeSpashScreen = splash;
    auto* header = UiLayout::Band("FtxHeader", panel, 0.9f, 1);
    UiLayout::Row(header);
    presenter->_ftxTitle = UiLayout::AddText("FtxTitle", header, "", {600, 80});
    BuildSlides(panel, presenter);
    // Hidden by itself, so the header can stay open with just the title.
    auto* exit = UiLayout::AddButton("ExitButton", header, "Skip", {200, 80});
    exit->gameObject()->SetActive(false);
    presenter->_exitButton = exit;
    auto* consent = BuildConsentPopup(panel);
    presenter->_gDPRPopup = consent;
    // The popup and the presenter hold the same button, not two.
    presenter->_gDPRContinueButton = consent->_continueButton;
    BuildProfilePopups(panel, presenter);
    return presenter;
}

// Returns null silently without a navigation, and null with a logged error when no entry fits. An
// entry named FTX whose object is gone is passed over and the search goes on.
FTXPanelPresenter* FtxPanels::Build(NavigationController* navigation)
{
    if (!navigation)
        return nullptr;
    for (const auto& p : navigation->panels)
        if (p.panelName == "FTX")
            if (auto* panel = p.panelObject.Get()) {
                // Closed until the navigation opens it: each entry starts the screen's work.
                panel->SetActive(false);
                return BuildScreen(panel);
            }
    engine::Debug::LogError("No panel object named FTX to build the first-time experience in");
    return nullptr;
}

// Uses no scroll snap: three markers give the places for a deck before, during and after its turn.
// They stand one full width apart. On a parent 1080 wide their centres are at 1620, 540 and -540,
// so a 1080 wide deck centred on the first begins right at the right edge, and on the last it ends
// at the left edge. The root is returned closed, and the caller has to open it.
ContextSliders* FtxPanels::BuildOlderSlideShow(GameObject* parent)
{
    auto* root = Closed(UiLayout::Stretched("ContextSlides", parent));
    auto* sliders = root->AddComponent<ContextSliders>();
    auto* content = UiLayout::Stretched("SlideContent", root);
    sliders->_sliderContent = content->transform();
    sliders->_deckContextTemmplate = ContextDeckTemplate();
    // Off the screen to the right, on it, and off to the left.
    sliders->_startPosition = UiLayout::Centred("StartPosition", root, {1.5f, 0.55f}, {10, 10})->transform();
    sliders->_showPosition = UiLayout::Centred("ShowPosition", root, {0.5f, 0.55f}, {10, 10})->transform();
    sliders->_endPosition = UiLayout::Centred("EndPosition", root, {-0.5f, 0.55f}, {10, 10})->transform();
    auto* bar = UiLayout::Band("ContinueBar", root, 0, 0.1f);
    UiLayout::Row(bar);
    sliders->_continueButton = UiLayout::AddButton("ContinueButton", bar, "Continue", {360, 90});
    return sliders;
}
