/*
 * Builds the single-customer scene in code and returns its presenter, which is the simulator's or
 * the role-play's according to the options. Build makes the event system, canvas and dialogue
 * runtime first, then the presenter and the conversation controller, and then hangs the screens on
 * the canvas, wiring each part into the presenter's or the dialogue screen's fields as it goes.
 * The helpers above it place things by fractions of their parent, with 0 at the bottom and 1 at
 * the top. Canvas children are made from back to front, so moving a block can change what covers
 * what.
 */
#include "roleplay/SingleCustomerSceneBuilder.h"

#include "engine/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "minigames/frame/GameSceneBuilder.h"
#include "model/CoreGameModel.h"
#include "model/records/GameData.h"
#include "platform/dialogue/ResponseButton.h"
#include "platform/dialogue/ResponseMenu.h"
#include "platform/dialogue/Runtime.h"
#include "platform/dialogue/SubtitlePanel.h"
#include "platform/dialogue/Typewriter.h"
#include "roleplay/RolePlayFeedbackPresenter.h"
#include "roleplay/RolePlayPresenter.h"
#include "roleplay/RoleplayAssetErrorPopup.h"
#include "roleplay/RoleplayConversationController.h"
#include "roleplay/RoleplayEntryPresenter.h"
#include "roleplay/RoleplayGreenZonePresenter.h"
#include "roleplay/RoleplayHintChoicePresenter.h"
#include "roleplay/SceneText.h"
#include "roleplay/SimulatorPresenter.h"
#include "services/session/PersistentService.h"
#include "services/ui/LoadingOverlay.h"
#include "services/ui/UiLayout.h"

using engine::GameObject;
using engine::Vector2;

namespace {

constexpr const char* kDialogueManagerName = "DialogueManager";
constexpr engine::Color kPanelColor{1, 1, 1, 0.92f};
constexpr engine::Color kPopupShade{0, 0, 0, 0.5f};

// The picture fills its parent. With touches on it catches the taps over its area, so they do not
// reach what lies behind; with touches off they pass through.
engine::Image* AddImage(const std::string& name, GameObject* parent, const engine::Color& color, bool touches)
{
    auto* image = UiLayout::Stretched(name, parent)->AddComponent<engine::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(touches);
    return image;
}

// The text stands in an extra object named after it, so "Line" ends up under "LineArea". Both get
// the same size, and at is a point in fractions of the parent: {0.5, 0.88} is centred near the
// top.
engine::Text* AddLine(const std::string& name, GameObject* parent, Vector2 at, Vector2 size,
                      const std::string& text = {})
{
    auto* line = UiLayout::AddText(name, UiLayout::Centred(name + "Area", parent, at, size), text);
    UiLayout::Rect(line->gameObject())->SetSizeDelta(size);
    return line;
}

// Laid out like AddLine, with the text looked up by key while the scene is built. The fallback is
// used when there is no current device or the device has no text for the key.
engine::Text* AddLabel(const std::string& name, GameObject* parent, const std::string& key,
                       const std::string& fallback, Vector2 at, Vector2 size)
{
    auto* label = UiLayout::AddLocalizedText(name, UiLayout::Centred(name + "Area", parent, at, size), key,
                                             roleplay::SceneText(key, fallback), true);
    UiLayout::Rect(label->gameObject())->SetSizeDelta(size);
    return label;
}

engine::Button* AddButton(const std::string& name, GameObject* parent, const std::string& key,
                          const std::string& fallback, Vector2 at)
{
    engine::Button* button =
        UiLayout::AddLocalizedButton(name, parent, key, roleplay::SceneText(key, fallback));
    // Both anchors are the same point, so the button does not stretch with its parent: {0.35,
    // 0.45} places it left of the middle and a little below it.
    UiLayout::Rect(button->gameObject())->SetAnchors(at, at);
    return button;
}

// A line panel: its background, the speaker's name, the line and the continue button.
NPCDialogue AddLinePanel(const std::string& name, GameObject* parent, float yMin, float yMax)
{
    GameObject* go = UiLayout::Band(name, parent, yMin, yMax, 0.04f, 0.96f);
    NPCDialogue panel;
    // The background comes first so that the name, the line and the button stand in front of it.
    // It takes touches, which keeps taps on the panel from reaching what is behind.
    panel.portraitImage = AddImage("Background", go, kPanelColor, true);
    panel.portraitName = AddLine("PortraitName", go, {0.5f, 0.88f}, {800, 60});
    panel.line = AddLine("Line", go, {0.5f, 0.55f}, {900, 200});
    panel.continueButton = AddButton("ContinueButton", go, "game_continue", "Continue", {0.5f, 0.14f});
    // The subtitle component is given the same objects that the returned NPCDialogue holds, so the
    // runtime and the dialogue screen work on one set of parts. A part replaced in one of them
    // must be replaced in the other.
    auto* subtitle = go->AddComponent<dialogue::SubtitlePanel>();
    subtitle->SetLineText(panel.line.Get());
    subtitle->SetPortraitName(panel.portraitName.Get());
    subtitle->SetPortraitImage(panel.portraitImage.Get());
    subtitle->SetContinueButton(panel.continueButton.Get());
    panel.panel = subtitle;
    return panel;
}

// An answer button: the runtime's button over a background and its label.
engine::Prefab AnswerTemplate(const std::string& name, const engine::Color& color)
{
    // The name and colour are captured by value because the prefab can run this after
    // AnswerTemplate has returned, when references to its arguments would dangle. Each run makes a
    // new button under the parent it is given.
    return engine::Prefab([name, color](engine::Transform* parent) {
        auto* go = GameObject::CreateWith<engine::RectTransform>(name, parent);
        UiLayout::Rect(go)->SetSizeDelta({900, 110});
        go->AddComponent<engine::Image>()->SetColor(color);
        go->AddComponent<engine::Button>();
        auto* label = AddLine("Label", go, {0.5f, 0.5f}, {860, 100});
        auto* answer = go->AddComponent<dialogue::ResponseButton>();
        answer->SetLabel(label);
        return go;
    });
}

// The settings the conversations name after their last "_", with pictures made here (nothing is
// packaged with the app).
RoleplayBackgroundAssets BackgroundPackages()
{
    RoleplayBackgroundAssets assets;
    // The name is both the key a conversation is matched by and the stem of its pictures: a
    // conversation ending in "_Garage" gets "Garage-green-zone", "Garage-coach-popup" and
    // "Garage-background". The pictures are listed in the order of the package's fields, so a new
    // setting must keep that order.
    for (const char* order : {"BikeShop", "Garage"}) {
        const std::string name = order;
        assets._roleplayBackgroundPackages.push_back(
            {name, engine::Sprite::Placeholder(name + "-green-zone", 1080, 400),
             engine::Sprite::Placeholder(name + "-coach-popup", 960, 700),
             engine::Sprite::Placeholder(name + "-background", 1080, 1920)});
    }
    return assets;
}

std::shared_ptr<GameData> CurrentGame()
{
    auto* session = PersistentService::Instance();
    // Since one branch is nullptr, the conditional makes a temporary shared pointer, and binding
    // it to a const reference keeps it alive until the function returns. Without a session or a
    // core model the result is null, which BuildBriefing allows for.
    const auto& core = session ? session->GetCoreGameModel() : nullptr;
    return core ? core->CurrentGameData() : nullptr;
}

// The objective and how-to-play panels show the current game's own texts.
void BuildBriefing(GameObject* canvas, SingleCustomerPresenterBase* presenter)
{
    // May be null, in which case the panels and their buttons are still built and keep the texts
    // GameSceneBuilder gave them. The child names and paths looked up below must match the ones
    // that builder uses, so a rename there has to be followed here.
    const auto game = CurrentGame();
    GameObject* objective = GameSceneBuilder::AddObjectiveScreen(canvas, true);
    presenter->_gameStartPanel = objective;
    presenter->_gameStartLetGoButton =
        objective->transform()->Find("GoButton")->gameObject()->GetComponent<engine::Button>();
    presenter->_gameStartHowToPlayButton =
        objective->transform()->Find("HowPlayButton")->gameObject()->GetComponent<engine::Button>();
    presenter->_gameStartPanelExitButton =
        objective->transform()->Find("ExitButton")->gameObject()->GetComponent<engine::Button>();
    if (game) {
        if (auto* name = objective->transform()->Find("NameOfGamePanel/GameNameText"))
            name->gameObject()->GetComponent<engine::Text>()->SetText(game->Name);
        // A line break goes before a goal only when there is already text: "Greet" and "Sell"
        // become "Greet", a break, then "Sell", with none at either end. A game without goals sets
        // an empty text.
        std::string goals;
        for (const auto& line : game->Objective)
            goals += (goals.empty() ? "" : "\n") + line;
        if (auto* text = objective->transform()->Find("ObjectivePanel/Content/Text"))
            text->gameObject()->GetComponent<engine::Text>()->SetText(goals);
    }

    GameObject* howToPlay = GameSceneBuilder::AddInstructionScreen(canvas, true);
    presenter->_howToPlayPanel = howToPlay;
    presenter->_howToPlayNextButton =
        howToPlay->transform()->Find("GoButton")->gameObject()->GetComponent<engine::Button>();
    // The pages are named from 1 and the texts are stored from 0, so Page1 takes HowToPlay[0]. A
    // game with two texts fills Page1 and Page2 and leaves Page3 as it was built, and without a
    // game the loop does not run.
    for (int page = 1; game && page <= 3; ++page) {
        const auto index = static_cast<size_t>(page - 1);
        auto* text = howToPlay->transform()->Find("Maks/Horizontal Scroll Snap/Content/Page" +
                                                  std::to_string(page) + "/GuideContent");
        if (text && index < game->HowToPlay.size())
            text->gameObject()->GetComponent<engine::Text>()->SetText(game->HowToPlay[index]);
    }
}

void BuildResultPanels(GameObject* canvas, SingleCustomerPresenterBase* presenter)
{
    // The pass and fail panels fill the same banner, so just one may show at a time; StartPanels
    // hides both and ShowResult turns one on. The titles are centred at 0.4 of the width, which
    // leaves the right side to the continue button at 0.85. That button hangs on the banner
    // itself, so hiding either panel does not take it away.
    GameObject* banner = UiLayout::Band("ResultBanner", canvas, 0.9f, 0.97f);
    GameObject* pass = UiLayout::Stretched("ResultPassSimsPanel", banner);
    AddImage("Background", pass, {0.30f, 0.69f, 0.31f, 1}, true);
    AddLabel("Title", pass, "roleplay_sims_passed", "The customer is happy: you passed!", {0.4f, 0.5f},
             {700, 60});
    GameObject* fail = UiLayout::Stretched("ResultFailSimsPanel", banner);
    AddImage("Background", fail, {0.90f, 0.22f, 0.21f, 1}, true);
    AddLabel("Title", fail, "roleplay_sims_failed", "The customer was not convinced.", {0.4f, 0.5f},
             {700, 60});
    presenter->_resultPassSimsPanel = pass;
    presenter->_resultFailSimsPanel = fail;
    // One continue serves both panels.
    presenter->_feedbackContinueButton =
        AddButton("FeedbackContinueButton", banner, "game_continue", "Continue", {0.85f, 0.5f});
}

void BuildPausePopup(GameObject* canvas, SingleCustomerPresenterBase* presenter)
{
    // The shade fills the canvas and the card is added before the message and buttons, so that
    // they stand on it. The popup is not hidden here: that is left to the presenter's StartPanels.
    GameObject* pause = UiLayout::Stretched("GamePausePopup", canvas);
    pause->AddComponent<engine::Image>()->SetColor(kPopupShade);
    UiLayout::AddCard(pause, {0.5f, 0.53f}, {960, 480});
    AddLabel("Message", pause, "game_pause_question", "Leave the game? Your answers will not be saved.",
             {0.5f, 0.6f}, {900, 100});
    presenter->_gamePausePopup = pause;
    presenter->_gamePauseQuitButton =
        AddButton("CloseConfirmButton", pause, "game_quit", "Quit", {0.35f, 0.45f});
    presenter->_gamePauseResumeButton =
        AddButton("ResumeGameButton", pause, "game_resume", "Resume", {0.65f, 0.45f});
}

} // namespace

SingleCustomerPresenterBase* SingleCustomerSceneBuilder::Build(const Options& options)
{
    // An event system that is already current is used as it is, so building this scene does not
    // add a second one.
    if (!engine::EventSystem::current())
        GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    GameObject* canvas = UiLayout::Canvas("Canvas", 0);
    auto* runtime = GameObject::Create(kDialogueManagerName)->AddComponent<dialogue::Runtime>();
    // Every line waits for a continue; a single answer is still offered as a menu (the screen
    // passes a lone way back to a START through); lines show whole at once.
    auto& settings = runtime->options();
    settings.continueMode = dialogue::ContinueMode::Always;
    settings.alwaysForceResponseMenu = true;
    settings.defaultSequence = "None()";
    settings.responseTimeout = 0;
    settings.typewriterCharactersPerSecond = 0;

    // Both pointers lead to the same component in the role-play, while roleplay stays null in the
    // simulator. That null is passed on to the dialogue screen and also keeps the auto-win button
    // out, so code that needs the role-play's own presenter must test it.
    SingleCustomerPresenterBase* presenter = nullptr;
    RolePlayPresenter* roleplay = nullptr;
    GameObject* presenterObject =
        GameObject::Create(options.simulator ? "SimulatorPresenter" : "RolePlayPresenter");
    if (options.simulator) {
        presenter = presenterObject->AddComponent<SimulatorPresenter>();
    } else {
        roleplay = presenterObject->AddComponent<RolePlayPresenter>();
        roleplay->_developerTools = options.developerTools;
        presenter = roleplay;
    }
    auto* controller =
        GameObject::Create("ConversationController")->AddComponent<RoleplayConversationController>();

    // The first child of the canvas, so everything made after it lies in front. It takes no
    // touches.
    auto* background = AddImage("RoleplayBackground", canvas, engine::Color::white(), false);

    GameObject* screenObject = UiLayout::Stretched("DialogueScreen", canvas);
    auto* screen = screenObject->AddComponent<RoleplayEntryPresenter>();
    presenter->_dialogueUI = screen;
    controller->_dialogueUI = screenObject;
    screen->_roleplayPresenter = roleplay;
    screen->_roleplayBackground = background;
    // The customer's parent is an object of its own, made without the canvas as its parent.
    screen->_customerParent = GameObject::Create("Customer")->transform();
    screen->_roleplayBackgroundAssetsManager = BackgroundPackages();

    // The introduction prompt scrolls: its text sizes itself to what it holds.
    screen->_introductoryPrompt = AddLinePanel("IntroductionPrompt", screenObject, 0.45f, 0.85f);
    screen->_introductoryPromptCached = screen->_introductoryPrompt.panel->gameObject();
    if (auto* line = screen->_introductoryPrompt.line.Get()) {
        // The parent is the 900 by 200 "LineArea" that AddLine made. The scrolling belongs there
        // and the fitter on the text inside, so a long prompt can outgrow the area while the area
        // keeps its size.
        line->gameObject()->parent()->AddComponent<engine::ScrollRect>();
        line->gameObject()->AddComponent<engine::ContentSizeFitter>();
    }
    screen->_customerReponse = AddLinePanel("CustomerResponse", screenObject, 0.05f, 0.4f);
    auto* writer = screen->_customerReponse.line->gameObject()->AddComponent<dialogue::Typewriter>();
    screen->_customerResponseTypeWriterEffect = writer;
    GameObject* customerPanel = screen->_customerReponse.panel->gameObject();
    screen->_customerReponse.askTrainerButton =
        AddButton("AskTrainerButton", customerPanel, "roleplay_ask_trainer", "Ask trainer", {0.8f, 0.88f});

    screen->_feedbackPopup = AddLinePanel("FeedbackPopup", screenObject, 0.3f, 0.7f);
    GameObject* popup = screen->_feedbackPopup.panel->gameObject();
    screen->_interruptiveFeedbackCached = popup;
    // Both fields name one image, the "Background" that AddLinePanel stored as the portrait image.
    // A colour or sprite set through either field therefore shows through the other.
    screen->_interruptiveFeedbackBackground = screen->_feedbackPopup.portraitImage.Get();
    screen->_feedbackPopupBackground = screen->_feedbackPopup.portraitImage.Get();
    GameObject* name = screen->_feedbackPopup.portraitName->gameObject();
    // The two titles lie on the same spot inside the name's object, so only one may be active. The
    // ordinary title starts visible and the failed one hidden; showing the failed title means
    // hiding this one as well.
    AddLabel("FeedbackTitle", name, "roleplay_feedback_title", "Coach's feedback", {0.5f, 0.5f}, {800, 60});
    AddLabel("FailedTitle", name, "roleplay_feedback_failed", "The customer is not happy", {0.5f, 0.5f},
             {800, 60})
        ->gameObject()
        ->SetActive(false);

    // The player's line takes the same band as the customer's response, 0.05 to 0.4, so the two
    // appear in one place. Just the subtitle panel is kept from the returned parts.
    screen->_playerLine = AddLinePanel("PlayerLine", screenObject, 0.05f, 0.4f).panel;

    // The green-zone question stands above the menu its answers make.
    GameObject* greenZone = UiLayout::Band("GreenZoneQuestion", screenObject, 0.62f, 0.8f, 0.04f, 0.96f);
    // The question's band starts at 0.62 and the menu's ends at 0.6, so both can be up together
    // without overlapping.
    screen->_greenZoneBackground = AddImage("Background", greenZone, {0.85f, 0.95f, 0.85f, 1}, false);
    auto* question = greenZone->AddComponent<RoleplayGreenZonePresenter>();
    question->_contentText = AddLine("NPCGreenZoneLine", greenZone, {0.5f, 0.5f}, {900, 150});
    question->_thisRectTransform = UiLayout::Rect(greenZone);
    screen->_greenZoneQuestionCached = greenZone;

    GameObject* menuObject = UiLayout::Band("ResponseMenu", screenObject, 0.03f, 0.6f, 0.04f, 0.96f);
    auto* menu = menuObject->AddComponent<dialogue::ResponseMenu>();
    menu->SetPromptName(AddLine("PromptName", menuObject, {0.5f, 0.95f}, {800, 50}));
    menu->SetPromptText(AddLine("Prompt", menuObject, {0.5f, 0.86f}, {900, 100}));
    // The answers fill the lower 0.78 of the menu, clear of the prompt lines centred at 0.86 and
    // 0.95. The menu spans 0.03 to 0.6 of the screen, so the list ends at 0.03 + 0.78 * 0.57,
    // about 0.47 of the screen's height.
    GameObject* choices = UiLayout::Band("UserChoices", menuObject, 0, 0.78f);
    UiLayout::Column(choices);
    screen->_userChoice = {AnswerTemplate("UserChoiceButton", kPanelColor), choices->transform()};
    // The rush answers lie over the same area as the ordinary ones, so the two lists are
    // alternatives. Their own list stops at 0.88 of that area to leave room for the title at 0.95.
    GameObject* rush = UiLayout::Band("RushMenu", menuObject, 0, 0.78f);
    AddLabel("RushTitle", rush, "roleplay_rush_title", "Quick, choose!", {0.5f, 0.95f}, {800, 50});
    GameObject* rushChoices = UiLayout::Band("RushChoices", rush, 0, 0.88f);
    UiLayout::Column(rushChoices);
    screen->_rushChoice = {AnswerTemplate("RushChoiceButton", {1, 0.9f, 0.7f, 1}), rushChoices->transform()};
    screen->_rushMenuCached = rush;
    // The menu starts with the ordinary answers. The template and the holder come from the same
    // pair, so whoever changes one must change the other, or buttons of one style would land in
    // the other list.
    menu->SetButtonTemplate(screen->_userChoice.buttonTemplate);
    menu->SetButtonHolder(choices->transform());
    screen->SetCurrentResponseMenu(menu);

    // The hint popup, in front of the lines when the trainee asks for it.
    GameObject* hint = UiLayout::Stretched("HintChoice", screenObject);
    GameObject* hintPopup = UiLayout::Band("HintPopup", hint, 0.35f, 0.7f, 0.06f, 0.94f);
    screen->_hintPopupBackground = AddImage("Background", hintPopup, {1, 0.97f, 0.85f, 1}, true);
    GameObject* contents = UiLayout::Stretched("Contents", hintPopup);
    // The presenter sits on the outer object that fills the screen, not on the popup's band. The
    // rectangle it is given is therefore the whole screen's, while the visible card covers 0.35 to
    // 0.7 of the height.
    auto* tip = hint->AddComponent<RoleplayHintChoicePresenter>();
    tip->_contentText = AddLine("NPCSubtitleLine", contents, {0.5f, 0.55f}, {850, 200});
    tip->_trainerNameText =
        AddLabel("NPCPortraitName", contents, "roleplay_hint_title", "Helpful Tip", {0.5f, 0.88f}, {800, 60});
    tip->_gotItButton = AddButton("NPCGotItButton", contents, "badge_got_it", "Got it", {0.5f, 0.14f});
    tip->_thisRectTransform = UiLayout::Rect(hint);
    screen->_hintChoiceCached = hint;

    // The header with the game's name and the pause popup's opener.
    GameObject* header = UiLayout::Band("Header", canvas, 0.97f, 1);
    screen->_headerGameName = AddLine("GameName", header, {0.5f, 0.5f}, {800, 50});
    engine::Button* close = UiLayout::AddButton("CloseButton", header, "x", {70, 50});
    UiLayout::Rect(close->gameObject())->SetAnchors({0.95f, 0.5f}, {0.95f, 0.5f});
    presenter->_closeButton = close;
    // Needs both the developer option and the role-play's presenter, so the simulator has no such
    // button even with the option on.
    if (roleplay && options.developerTools) {
        engine::Button* win = UiLayout::AddButton("AutoWinButton", header, "Auto win", {160, 50});
        UiLayout::Rect(win->gameObject())->SetAnchors({0.1f, 0.5f}, {0.1f, 0.5f});
        roleplay->_autoWinButton = win;
    }

    // From here on the order sets the layers: the result screen, the pass and fail banner over it,
    // the briefing panels, the pause popup and last the asset error popup, which must be able to
    // cover the others.
    auto* result = RoleplayResultPanel::Build(canvas, options.overallScoreDial);
    screen->_feedbackPresenter = result;
    BuildResultPanels(canvas, presenter);
    BuildBriefing(canvas, presenter);
    BuildPausePopup(canvas, presenter);
    auto assetError = RoleplayAssetErrorPopup::Build(canvas);
    presenter->_assetErrorPopup = assetError.popup;
    presenter->_assetErrorCloseButton = assetError.close;
    // StartPanels binds the asset error popup only when this reference is set, because it asks the
    // controller whether the conversation can be played. It has to be in place, with the two popup
    // fields above, before the presenter starts.
    presenter->_conversationController = controller;
    LoadingOverlay::Build();
    return presenter;
}
