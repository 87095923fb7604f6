/*
 * Assembles the session role-play scene in code: it creates the objects, adds their components and
 * stores references between them. Register only hands the scene manager a callback, which runs
 * Build when the scene is made. The helpers before Build each create one piece under a given
 * parent and return what Build has to store. Build makes the dialogue runtime, presenter and
 * controller first, then the interview area that points back to them, then the header, briefing,
 * result panel and popups. Creation order is also stacking order, so moving a block can change
 * what covers what. The conversation waits for the briefing's end event.
 */
#include "roleplay/RoleplayV3Scene.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "model/CoreGameModel.h"
#include "model/records/GameData.h"
#include "platform/Device.h"
#include "platform/dialogue/AlertPanel.h"
#include "platform/dialogue/ResponseButton.h"
#include "platform/dialogue/ResponseMenu.h"
#include "platform/dialogue/Runtime.h"
#include "platform/dialogue/SubtitlePanel.h"
#include "platform/dialogue/Typewriter.h"
#include "roleplay/ContextInfoModel.h"
#include "roleplay/ResponseButtonPresenter.h"
#include "roleplay/ResponseButtonPresenterV2.h"
#include "roleplay/RolePlayFeedbackPresenter.h"
#include "roleplay/RoleplayAssetErrorPopup.h"
#include "roleplay/RoleplayBackgroundScroll.h"
#include "roleplay/RoleplayBriefingLayout.h"
#include "roleplay/RoleplayConversationControllerV2.h"
#include "roleplay/RoleplayEntryPresenterV2.h"
#include "roleplay/RoleplayPausePopup.h"
#include "roleplay/RoleplayPresenterV2.h"
#include "roleplay/RoleplayResultPanel.h"
#include "roleplay/RoleplayStaffController.h"
#include "roleplay/RoleplayV3Panels.h"
#include "roleplay/SceneText.h"
#include "roleplay/VoxaPracticeMakesPerfectPopup.h"
#include "services/session/PersistentService.h"
#include "services/ui/LoadingOverlay.h"
#include "services/ui/UiLayout.h"
#include "services/ui/widgets/MultipliedGraphicFade.h"
#include "training/TrainingEditorData.h"

using engine::GameObject;
using engine::Vector2;

namespace {

constexpr engine::Color kGradeA{0.30f, 0.69f, 0.31f, 1};
constexpr engine::Color kGradeB{1.00f, 0.76f, 0.03f, 1};
constexpr engine::Color kGradeC{0.90f, 0.22f, 0.21f, 1};
constexpr engine::Color kPanelColor{1, 1, 1, 0.9f};

// The first two fields take the grade colour as it is and the third takes it at 0.3 alpha. Grade A
// gives {0.30, 0.69, 0.31, 1} twice, then {0.30, 0.69, 0.31, 0.3}.
ResponseColors Colors(const engine::Color& grade)
{
    return {grade, grade, grade.WithAlpha(0.3f)};
}

// The same three colours as Colors, with the V2 type's fourth field left null.
ResponseColorsV2 ColorsV2(const engine::Color& grade)
{
    return {grade, grade, grade.WithAlpha(0.3f), nullptr};
}

// The image fills its parent. `touches` decides whether it catches taps; a full-size decoration
// must pass false, or it would block the controls beneath it.
engine::Image* AddImage(const std::string& name, GameObject* parent, const engine::Color& color, bool touches)
{
    auto* image = UiLayout::Stretched(name, parent)->AddComponent<engine::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(touches);
    return image;
}

engine::Text* AddLine(const std::string& name, GameObject* parent, Vector2 at, Vector2 size)
{
    // The text sits in a holder named after it with "Area" added. `at` is a fraction of the parent
    // and places the holder; the text then gets the holder's size. The returned component belongs
    // to the inner object, so moving that shifts the text within its holder and leaves the holder
    // where it is.
    auto* text = UiLayout::AddText(name, UiLayout::Centred(name + "Area", parent, at, size));
    UiLayout::Rect(text->gameObject())->SetSizeDelta(size);
    return text;
}

// A line panel: its background (which the customer-response panel colours by grade), the speaker's
// name, the line typed out, and the continue button.
dialogue::SubtitlePanel* AddLinePanel(const std::string& name, GameObject* parent)
{
    // Band takes bottom and top, then left and right, as fractions of the parent: here 5% to 40%
    // of the height and 4% to 96% of the width. Build makes its five line panels with this helper,
    // so they occupy the same rectangle and one built later lies over one built earlier.
    GameObject* go = UiLayout::Band(name, parent, 0.05f, 0.4f, 0.04f, 0.96f);
    go->AddComponent<engine::Image>()->SetColor(kPanelColor);
    auto* panel = go->AddComponent<dialogue::SubtitlePanel>();
    panel->SetPortraitName(AddLine("PortraitName", go, {0.5f, 0.88f}, {800, 60}));
    engine::Text* line = AddLine("Line", go, {0.5f, 0.55f}, {900, 200});
    line->gameObject()->AddComponent<dialogue::Typewriter>();
    panel->SetLineText(line);
    engine::Button* next = UiLayout::AddLocalizedButton("ContinueButton", go, "game_continue",
                                                        roleplay::SceneText("game_continue", "Continue"));
    // Equal minimum and maximum anchors pin the button to one point, 15% up the panel, so it keeps
    // its own size and does not stretch with the panel.
    UiLayout::Rect(next->gameObject())->SetAnchors({0.5f, 0.15f}, {0.5f, 0.15f});
    panel->SetContinueButton(next);
    return panel;
}

// An answer button: its background, a radio mark (ring and dot), the answer's text and, with
// `icon`, a grade icon that fades in when tapped. The runtime's button leaves the pick to `T`.
template <class T> T* AddAnswerParts(GameObject* go, bool icon)
{
    // `go` must already have a RectTransform; both templates below create it with one.
    UiLayout::Rect(go)->SetSizeDelta({900, 110});
    auto* background = go->AddComponent<engine::Image>();
    auto* button = go->AddComponent<engine::Button>();
    auto* border =
        UiLayout::Centred("RadioBorder", go, {0.06f, 0.5f}, {50, 50})->AddComponent<engine::Image>();
    // The mark and the icon let taps through, so a tap on them still counts for the button on the
    // background.
    border->SetRaycastTarget(false);
    auto* fill = UiLayout::Centred("RadioFill", go, {0.06f, 0.5f}, {24, 24})->AddComponent<engine::Image>();
    fill->SetRaycastTarget(false);
    auto* label = AddLine("Label", go, {0.55f, 0.5f}, {760, 100});
    auto* runtimeButton = go->AddComponent<dialogue::ResponseButton>();
    runtimeButton->SetLabel(label);
    runtimeButton->selectOnClick = false;
    auto* presenter = go->AddComponent<T>();
    // T must have these four fields under exactly these spellings, because one template fills both
    // presenter classes. Renaming a field in one class means renaming it in the other.
    presenter->_responeButton = button;
    presenter->_responseRadioBorder = border;
    presenter->_responseRadioFill = fill;
    presenter->_responseButtonImage = background;
    if (icon) {
        auto* image =
            UiLayout::Centred("GradeIcon", go, {0.95f, 0.5f}, {60, 60})->AddComponent<engine::Image>();
        image->SetRaycastTarget(false);
        image->SetAlpha(0);
        // `if constexpr` drops the assignment for any other T, so such a type need not have the
        // icon field. A plain `if` would have to compile for each T. Passing `icon` as true with
        // another type would build a transparent image that no presenter knows of.
        if constexpr (std::is_same_v<T, ResponseButtonPresenterV2>)
            presenter->_reponseIconImage = image;
    }
    return presenter;
}

engine::Prefab AnswerTemplate()
{
    // The prefab is a function, not a stored object: the button is built when the prefab is
    // instantiated, under the parent given then. The lambda captures nothing, so it can run long
    // after Build has returned.
    return engine::Prefab([](engine::Transform* parent) {
        auto* go = GameObject::CreateWith<engine::RectTransform>("AnswerButton", parent);
        auto* presenter = AddAnswerParts<ResponseButtonPresenter>(go, false);
        presenter->_answerAColors = Colors(kGradeA);
        presenter->_answerBColors = Colors(kGradeB);
        presenter->_answerCColors = Colors(kGradeC);
        return go;
    });
}

engine::Prefab GreenZoneAnswerTemplate()
{
    return engine::Prefab([](engine::Transform* parent) {
        auto* go = GameObject::CreateWith<engine::RectTransform>("GreenZoneAnswerButton", parent);
        // Unlike the plain template, this one asks for the grade icon, which AddAnswerParts passes
        // on only to the V2 presenter.
        auto* presenter = AddAnswerParts<ResponseButtonPresenterV2>(go, true);
        presenter->_answerAColor = ColorsV2(kGradeA);
        presenter->_answerBColor = ColorsV2(kGradeB);
        presenter->_answerCColor = ColorsV2(kGradeC);
        return go;
    });
}

dialogue::ResponseMenu* AddMenu(const std::string& name, GameObject* parent, engine::Prefab buttonTemplate)
{
    // This band runs from 3% to 50% of the height and so encloses the line panels' 5% to 40%. A
    // menu and a line shown together share the lower half of the screen.
    GameObject* go = UiLayout::Band(name, parent, 0.03f, 0.5f, 0.04f, 0.96f);
    auto* menu = go->AddComponent<dialogue::ResponseMenu>();
    menu->SetPromptName(AddLine("PromptName", go, {0.5f, 0.95f}, {800, 50}));
    menu->SetPromptText(AddLine("Prompt", go, {0.5f, 0.85f}, {900, 100}));
    // The buttons get the lower 78% of the menu, below the prompt's texts centred at 85% and 95%.
    // The menu is 0.47 of the interview area high, so the holder ends at 0.03 + 0.78 x 0.47, about
    // 0.40.
    GameObject* holder = UiLayout::Band("Buttons", go, 0, 0.78f);
    UiLayout::Column(holder);
    menu->SetButtonHolder(holder->transform());
    menu->SetButtonTemplate(std::move(buttonTemplate));
    return menu;
}

// The side-by-side view of two or three customers: one picture per slot in a row.
engine::Prefab SideBySideTemplate(int slots)
{
    // `slots` is captured by value because the lambda runs after this function has returned.
    return engine::Prefab([slots](engine::Transform* parent) {
        auto* go =
            GameObject::CreateWith<engine::RectTransform>(slots == 3 ? "TripleView" : "DoubleView", parent);
        // A zero size delta makes the view exactly as large as its anchors: the full width, from
        // 35% of the height to the top. That matches the band of SingleView in BuildStaging;
        // change the two together, or the customers jump when the view switches.
        UiLayout::Rect(go)->SetAnchors({0, 0.35f}, {1, 1});
        UiLayout::Rect(go)->SetSizeDelta({0, 0});
        // The view starts transparent, so instantiating it does not show it yet.
        go->AddComponent<engine::CanvasGroup>()->SetAlpha(0);
        for (int i = 0; i < slots; ++i) {
            // Each slot takes an equal share of the width. With three slots the share is 1/3 and
            // Slot2 runs from 1/3 to 2/3; with two, Slot1 ends and Slot2 begins at 0.5.
            const float width = 1.0f / static_cast<float>(slots);
            UiLayout::Band("Slot" + std::to_string(i + 1), go, 0, 1, width * static_cast<float>(i),
                           width * static_cast<float>(i + 1))
                ->AddComponent<engine::RawImage>()
                ->SetRaycastTarget(false);
        }
        return go;
    });
}

engine::Prefab AvatarTemplate()
{
    return engine::Prefab([](engine::Transform* parent) {
        auto* go = GameObject::CreateWith<engine::RectTransform>("AvatarPortrait", parent);
        UiLayout::Rect(go)->SetSizeDelta({120, 120});
        AddImage("Avatar", go, engine::Color::white(), false);
        return go;
    });
}

// Gives the staff controller its pictures, templates and bars, and the presenter its foreground.
// The side-by-side views are only stored as templates here, while the single view is built at
// once.
void BuildStaging(GameObject* interview, RoleplayStaffController* staff, RoleplayPresenterV2* presenter)
{
    GameObject* single = UiLayout::Band("SingleView", interview, 0.35f, 1);
    single->AddComponent<engine::CanvasGroup>();
    // The three pictures lie on top of each other, each filling the single view. Their position in
    // the vector is the slot's index, so Slot1 must be added first.
    for (int i = 0; i < RoleplayStaffController::kSlotCount; ++i) {
        auto* raw =
            UiLayout::Stretched("Slot" + std::to_string(i + 1), single)->AddComponent<engine::RawImage>();
        raw->SetRaycastTarget(false);
        staff->_renderTextureCharacters.emplace_back(raw);
    }
    staff->_currentSingleRenderTextures = UiLayout::Rect(single);
    // The holder spans the whole interview area because the view templates set their own 35% lower
    // edge; a smaller holder would apply that margin twice.
    staff->_renderTextureParent = UiLayout::Band("SideBySide", interview, 0, 1)->transform();
    staff->_renderTextureDoubleCharacterPrefab = SideBySideTemplate(2);
    staff->_renderTextureTripleCharacterPrefab = SideBySideTemplate(3);

    // The foreground starts at the single view's height and fully clear, so it holds its place and
    // size without showing.
    auto* foreground = UiLayout::Centred("Foreground", interview, {0.5f, 0.83f},
                                         {RoleplayStaffController::kForegroundWidth,
                                          RoleplayStaffController::kSingleForegroundHeight})
                           ->AddComponent<engine::Image>();
    foreground->SetRaycastTarget(false);
    foreground->SetColor(engine::Color::clear());
    presenter->_foreGround = foreground;

    GameObject* avatars = UiLayout::Band("AvatarBar", interview, 0.9f, 0.97f, 0.1f, 0.9f);
    UiLayout::Row(avatars);
    staff->_avatarsParent = avatars->transform();
    staff->_avatarPrefab = AvatarTemplate();
    // This image is a child of the avatar row but starts inactive, so it does not show among the
    // portraits.
    auto* mini = AddImage("MiniBackground", avatars, engine::Color::white(), false);
    mini->gameObject()->SetActive(false);
    staff->_miniBackground = mini;
    // The marker hangs on the interview area, not on the avatar row, so the row's layout does not
    // fix its position and it can slide. It sits just under the row, which begins at 0.9, and is
    // 120 wide like a portrait.
    GameObject* marker = UiLayout::Centred("AvatarSlideBar", interview, {0.5f, 0.895f}, {120, 8});
    marker->AddComponent<engine::Image>()->SetRaycastTarget(false);
    staff->_avatarSlideBar = UiLayout::Rect(marker);
    staff->_avatarBigBar = UiLayout::Band("AvatarBigBar", interview, 0.86f, 0.97f)->transform();
    // The customers' parent is made at the scene's root, outside the canvas: the characters are
    // drawn into the pictures and are not interface elements themselves.
    staff->_staffParent = GameObject::Create("Staff")->transform();
}

// The practise-first popup: hidden until a scene shows it.
GameObject* BuildPracticeFirstPopup(GameObject* canvas)
{
    GameObject* go = UiLayout::Stretched("PracticeFirstPopup", canvas);
    // The image starts clear; the colour set on the fade, black at 60%, is what it shows once
    // faded in.
    go->AddComponent<engine::Image>()->SetColor(engine::Color::clear());
    go->AddComponent<MultipliedGraphicFade>()->visibleColor = {0, 0, 0, 0.6f};
    auto* popup = go->AddComponent<VoxaPracticeMakesPerfectPopup>();
    engine::Button* practise =
        UiLayout::AddLocalizedButton("PracticeFirstButton", go, "roleplay_practice_first",
                                     roleplay::SceneText("roleplay_practice_first", "Practise first"));
    UiLayout::Rect(practise->gameObject())->SetAnchors({0.5f, 0.55f}, {0.5f, 0.55f});
    engine::Button* again =
        UiLayout::AddLocalizedButton("TryAgainNowButton", go, "roleplay_try_again_now",
                                     roleplay::SceneText("roleplay_try_again_now", "Try again now"));
    UiLayout::Rect(again->gameObject())->SetAnchors({0.5f, 0.45f}, {0.5f, 0.45f});
    popup->_practiceFirstButton = practise;
    popup->_tryAgainNowButton = again;
    // The object is returned, not the popup component, because the presenter's field takes the
    // object.
    return go;
}

} // namespace

void RoleplayV3Scene::Build(const RoleplayResultPanel::DialBuilder& overallScoreDial, bool developerTools)
{
    // An event system that already exists is kept, so building the scene does not add a second
    // one. Without any, the buttons would get no input.
    if (!engine::EventSystem::current())
        GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    GameObject* canvas = UiLayout::Canvas("Canvas", 0);
    auto* runtime = GameObject::Create(kDialogueManagerName)->AddComponent<dialogue::Runtime>();
    // Every line waits for a continue; a single player line after a line is the player's auto
    // response (a cross-linked START), so the menu is not forced; lines type out at once.
    auto& options = runtime->options();
    // `options` is a reference, so these settings reach the runtime itself; a copy would be
    // changed and then lost.
    options.continueMode = dialogue::ContinueMode::Always;
    options.alwaysForceResponseMenu = false;
    options.defaultSequence = "None()";
    options.responseTimeout = 0;
    options.typewriterCharactersPerSecond = 0;

    // The presenter and controller come before the interview area because the screen and the
    // staging below store pointers to them. The links run both ways, so the presenter's reference
    // to the screen can only be filled in later.
    auto* presenter = GameObject::Create("RoleplayPresenter")->AddComponent<RoleplayPresenterV2>();
    auto* controller =
        GameObject::Create("ConversationController")->AddComponent<RoleplayConversationControllerV2>();
    presenter->_roleplayConversationController = controller;
    presenter->_badgeDataReference = TrainingEditorData::ScenarioBadges();

    // The background stands at its left edge, so a picture wider than the screen can pan.
    GameObject* backgroundObject = UiLayout::Centred(
        "Background", canvas, {0, 0.5f},
        {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())});
    // With anchor and pivot both at x = 0, a wider picture grows to the right only. With a centred
    // pivot, a picture 1000 units wider would have its left edge 500 units off the screen.
    UiLayout::Rect(backgroundObject)->SetPivot({0, 0.5f});
    auto* background = backgroundObject->AddComponent<engine::Image>();
    background->SetRaycastTarget(false);
    presenter->_background = background;
    auto* scroll = backgroundObject->AddComponent<RoleplayBackgroundScroll>();

    // The interview area: the customers, the overlay that dims them, and the dialogue panels.
    GameObject* interview = UiLayout::Stretched("InterviewSpace", canvas);
    // The whole area is built and wired while transparent, so nothing in it shows behind the
    // briefing until its alpha is raised.
    interview->AddComponent<engine::CanvasGroup>()->SetAlpha(0);
    auto* screen = interview->AddComponent<RoleplayEntryPresenterV2>();
    auto* staff = interview->AddComponent<RoleplayStaffController>();
    // The two `_dialogueUI` fields differ in type: the presenter's takes the screen component, the
    // controller's the object that carries it.
    presenter->_dialogueUI = screen;
    controller->_dialogueUI = interview;
    screen->_roleplayPresenter = presenter;
    screen->_conversationController = controller;
    screen->_interviewSpace = interview;
    // These are the colours the answer buttons use, so a customer response coloured by grade
    // matches the answer that was tapped.
    screen->_answerAColor = kGradeA;
    screen->_answerBColor = kGradeB;
    screen->_answerCColor = kGradeC;
    BuildStaging(interview, staff, presenter);

    // The overlay must come after the staging and before the line panels and menus: it then dims
    // the customers but leaves the dialogue on top readable. It lets taps through, since it covers
    // the whole area.
    auto* overlayImage = AddImage("FadingOverlay", interview, engine::Color::clear(), false);
    auto* overlay = overlayImage->gameObject()->AddComponent<MultipliedGraphicFade>();
    // The colour is read from the screen component's own default, so that component has to exist
    // by now.
    overlay->visibleColor = screen->_normalColor;
    screen->_fadingOverlay = overlay;

    GameObject* avatar2D = UiLayout::Centred("Avatar2D", interview, {0.1f, 0.45f}, {120, 120});
    auto* inner = AddImage("InnerBackground", avatar2D, screen->_avatarDefaultColor, false);
    auto* highlight = AddImage("Highlight", avatar2D, engine::Color::white(), false);
    // The ring is hidden through its group's alpha, which leaves the image's white colour
    // untouched.
    highlight->gameObject()->AddComponent<engine::CanvasGroup>()->SetAlpha(0);
    // The trainee's avatar picture over its background and ring, which show around it; the
    // scene ships no art, so it stands as a labelled box.
    auto* picture = UiLayout::Stretched("AvatarPicture", avatar2D);
    // A negative size delta shrinks a stretched rect: 120 - 24 leaves a picture 96 units wide and
    // high, with a rim of 12 units on each side.
    UiLayout::Rect(picture)->SetSizeDelta({-24, -24});
    auto* pictureImage = picture->AddComponent<engine::RawImage>();
    pictureImage->SetRaycastTarget(false);
    pictureImage->SetStandInLabel("Avatar");
    screen->_avatar2DInnerBackground = inner;
    screen->_avatar2DHighlight = highlight;

    screen->_customerExpo = AddLinePanel("CustomerExpo", interview);
    screen->_customerResponse = AddLinePanel("CustomerResponse", interview);
    screen->_playerChoice = AddLinePanel("PlayerChoice", interview);
    auto* feedbackPanel = AddLinePanel("Feedback", interview);
    // An anchor above 1 puts the title over the panel's top edge. The panel is 0.35 of the area
    // high and ends at 0.4, so the title's centre lies at 0.4 + 0.05 x 0.35, about 0.42.
    auto* failedTitle = AddLine("FeedbackTitle", feedbackPanel->gameObject(), {0.5f, 1.05f}, {800, 60});
    failedTitle->SetText("The customer is not happy");
    screen->_textfeedbackTitle = failedTitle;
    screen->_feedback = feedbackPanel;
    screen->_greenZone = AddLinePanel("GreenZone", interview);
    screen->_defaultResponseMenuControl = AddMenu("ResponseMenu", interview, AnswerTemplate());
    screen->_greenZoneResponseMenuControl = AddMenu("GreenZoneMenu", interview, GreenZoneAnswerTemplate());
    // The alert strip starts at 42%, just above the line panels' top at 40%, so a message does not
    // cover the current line.
    GameObject* alertObject = UiLayout::Band("AlertPanel", interview, 0.42f, 0.5f, 0.04f, 0.96f);
    auto* alert = alertObject->AddComponent<dialogue::AlertPanel>();
    alert->SetLineText(AddLine("Message", alertObject, {0.5f, 0.5f}, {900, 80}));
    screen->SetAlertPanel(alert);

    // The header and the pause popup lie over the interview area.
    GameObject* header = UiLayout::Band("Header", canvas, 0.97f, 1);
    // Narrower than the header, so the name clears the objective button on the left and the close on the
    // right.
    screen->_headerGameName = AddLine("GameName", header, {0.5f, 0.5f}, {640, 50});
    // Light: it lies on the 3D scene, which is dark.
    screen->_headerGameName->SetColor(engine::Color::white());
    engine::Button* close = UiLayout::AddButton("CloseButton", header, "x", {70, 50});
    UiLayout::Rect(close->gameObject())->SetAnchors({0.95f, 0.5f}, {0.95f, 0.5f});
    presenter->_closeButton = close;

    // Only the briefing's end starts the conversation; the pan's own end event stays unbound.
    ContextInfoModel* briefing = RoleplayBriefingLayout::Build(canvas, scroll, interview);
    // The listener holds a Ref and not a raw pointer, because the event may fire after the screen
    // is gone; Get then gives null and nothing starts.
    briefing->OnContextMenuEnd.AddListener([screen = engine::Ref<RoleplayEntryPresenterV2>(screen)] {
        if (auto* s = screen.Get())
            s->OnStartRoleplayConversation();
    });

    // `game` stays null when there is no session service or no core model, and the panels then
    // receive a null pointer. The local shared pointer keeps the data alive only until Build
    // returns, so it cannot be what keeps a stored raw pointer valid.
    std::shared_ptr<GameData> game;
    if (auto* session = PersistentService::Instance())
        if (auto core = session->GetCoreGameModel())
            game = core->CurrentGameData();
    RoleplayV3Panels::BuildObjectiveAndHowToPlay(canvas, header, presenter, game.get());
    // This adds a second listener to the briefing's end event. Keep it after the screen's
    // listener, which starts the conversation that brings in the customers.
    if (developerTools) {
        RoleplayV3Panels::BuildDeveloperTools(canvas, header, presenter);
        // The validation list needs the customers, which exist once the conversation starts.
        briefing->OnContextMenuEnd.AddListener([target = engine::Ref<RoleplayPresenterV2>(presenter)] {
            if (auto* p = target.Get())
                p->OnStartRoleplayConversation();
        });
    }

    // The screen gets the result presenter and the scene's presenter gets the object carrying it,
    // so both act on the same panel.
    auto* result = RoleplayResultPanel::Build(canvas, overallScoreDial);
    screen->_feedbackPresenter = result;
    presenter->_resultPassSimsPanel = result->gameObject();

    // The popups are the last children added to the canvas, so they cover the header, briefing and
    // result panel. Among themselves the asset error popup is topmost, then the practise-first
    // popup, then pause.
    auto pause = RoleplayPausePopup::Build(canvas);
    presenter->_gamePausePopup = pause.popup;
    presenter->_gamePauseQuitButton = pause.quit;
    presenter->_gamePauseResumeButton = pause.resume;
    presenter->_voxaPracticeMakesPerfectPopup = BuildPracticeFirstPopup(canvas);
    auto assetError = RoleplayAssetErrorPopup::Build(canvas);
    presenter->_assetErrorPopup = assetError.popup;
    presenter->_assetErrorCloseButton = assetError.close;

    LoadingOverlay::Build();
}

void RoleplayV3Scene::Register(RoleplayResultPanel::DialBuilder overallScoreDial)
{
    // Nothing is built at registration. The dial builder is captured by copy, because the callback
    // runs when the scene is made, after this function's parameter is gone.
    engine::SceneManager::RegisterScene(
        kSceneName, [overallScoreDial](engine::Scene&) { Build(overallScoreDial, kDeveloperTools); });
}
