/*
 * Assembles the conversation screen for an opened task: line panels, four answer menus, a
 * typed-answer field, an area for the date picker page, the briefing and the popups. The task is
 * read first and given to the conversation controller; the entry presenter then receives most of
 * the pieces through its fields. The answer templates share one base button and differ in who
 * handles the tap: the runtime's button or a component added on top. Some wiring depends on order,
 * since the exposition panel needs the rectangle of a menu built after it. The conversation itself
 * waits for the briefing's end event.
 */
#include "roleplay/RoleplayV4Scene.h"

#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "model/missions/MissionDataModel.h"
#include "platform/dialogue/ResponseButton.h"
#include "platform/dialogue/ResponseMenu.h"
#include "platform/dialogue/Runtime.h"
#include "platform/dialogue/SubtitlePanel.h"
#include "roleplay/ContextInfoModel.h"
#include "roleplay/CustomTextFieldDialogue.h"
#include "roleplay/DataUsersInputManager.h"
#include "roleplay/ExpoAnimationController.h"
#include "roleplay/FlashCardPresenter.h"
#include "roleplay/ResponseButtonPresenterV4.h"
#include "roleplay/ResponseConfirmButton.h"
#include "roleplay/ResponseMultiChoiceAcceptButton.h"
#include "roleplay/ResponseUserChoiceButton.h"
#include "roleplay/RolePlayFields.h"
#include "roleplay/RoleplayAssetErrorPopup.h"
#include "roleplay/RoleplayBriefingLayout.h"
#include "roleplay/RoleplayConversationControllerV4.h"
#include "roleplay/RoleplayEntryPresenterV4.h"
#include "roleplay/RoleplayPausePopup.h"
#include "roleplay/RoleplayPresenterV4.h"
#include "roleplay/SceneText.h"
#include "roleplay/character/RoleplayCharacterV2.h"
#include "services/connectivity/RetryInternetConnectionPopup.h"
#include "services/session/PersistentService.h"
#include "services/ui/LoadingOverlay.h"
#include "services/ui/RetryPopupLayout.h"
#include "services/ui/UiLayout.h"
#include "services/ui/widgets/MultipliedGraphicFade.h"
#include "services/ui/widgets/ResizeByReferencedRectTransform.h"

#ifndef VOXLA_RESOURCES_DIR
// Used when the build defines no folder. Any replacement must be a string literal too, because the
// date picker path is formed by joining it to another literal at compile time.
#define VOXLA_RESOURCES_DIR "resources"
#endif

using engine::GameObject;
using engine::Vector2;

namespace {

constexpr engine::Color kPanelColor{1, 1, 1, 0.92f};
// Green marks a picked option and grey one that is not picked. The user-choice answer uses the
// green alone, as it has a single look.
constexpr engine::Color kChosen{0.30f, 0.69f, 0.31f, 1};
constexpr engine::Color kIdle{0.62f, 0.62f, 0.62f, 1};
// Shared by the answer buttons and by the hidden rectangle that tells the exposition panel how
// tall one option is. Keeping it in one place stops the two from drifting apart.
constexpr float kOptionHeight = 100;

// `at` is a fraction of the parent and may exceed 1 to place the text above it, as the whiteboard
// title does. Without `text` the label starts empty, for whoever owns it to fill.
engine::Text* Label(const std::string& name, GameObject* parent, Vector2 at, Vector2 size,
                    const std::string& text = {})
{
    GameObject* area = UiLayout::Centred(name + "Area", parent, at, size);
    engine::Text* label = UiLayout::AddText(name, area, text);
    UiLayout::Rect(label->gameObject())->SetSizeDelta(size);
    return label;
}

// Returns the button with no listener attached, so the caller decides who continues: LinePanel
// gives it to the subtitle panel, while the exposition gives it to its animation controller.
engine::Button* Continue(GameObject* panel)
{
    engine::Button* next = UiLayout::AddLocalizedButton("ContinueButton", panel, "game_continue",
                                                        roleplay::SceneText("game_continue", "Continue"));
    UiLayout::Rect(next->gameObject())->SetAnchors({0.5f, 0.12f}, {0.5f, 0.12f});
    return next;
}

// A line panel over the lower part of the screen: the speaker, the line and, unless the panel
// continues through its own controller, a continue button.
dialogue::SubtitlePanel* LinePanel(const std::string& name, GameObject* parent, bool ownContinue = true)
{
    GameObject* go = UiLayout::Band(name, parent, 0.05f, 0.42f, 0.04f, 0.96f);
    go->AddComponent<engine::Image>()->SetColor(kPanelColor);
    auto* panel = go->AddComponent<dialogue::SubtitlePanel>();
    panel->SetPortraitName(Label("PortraitName", go, {0.5f, 0.9f}, {800, 60}));
    panel->SetLineText(Label("Line", go, {0.5f, 0.55f}, {900, 220}));
    if (ownContinue)
        panel->SetContinueButton(Continue(go));
    return panel;
}

// The four menus share this layout. The answers stop at 15% from the bottom, which keeps a strip
// free for the Accept button that the multi-choice menu adds at 6%.
dialogue::ResponseMenu* Menu(const std::string& name, GameObject* parent, engine::Prefab buttonTemplate)
{
    GameObject* go = UiLayout::Band(name, parent, 0.04f, 0.55f, 0.04f, 0.96f);
    auto* menu = go->AddComponent<dialogue::ResponseMenu>();
    menu->SetPromptName(Label("PromptName", go, {0.5f, 0.95f}, {800, 50}));
    menu->SetPromptText(Label("Prompt", go, {0.5f, 0.86f}, {900, 100}));
    GameObject* holder = UiLayout::Band("Buttons", go, 0.15f, 0.78f);
    UiLayout::Column(holder);
    menu->SetButtonHolder(holder->transform());
    menu->SetButtonTemplate(std::move(buttonTemplate));
    return menu;
}

// An answer button's common parts: background, the runtime's button with its label (which never
// selects by itself: the app's component on the button does).
GameObject* AnswerObject(const std::string& name, engine::Transform* parent)
{
    // The image and the button are added here because RadioAnswer later fetches them from this
    // object. Removing either would leave null in the presenter's fields.
    auto* go = GameObject::CreateWith<engine::RectTransform>(name, parent);
    UiLayout::Rect(go)->SetSizeDelta({900, kOptionHeight});
    go->AddComponent<engine::Image>();
    go->AddComponent<engine::Button>();
    auto* runtimeButton = go->AddComponent<dialogue::ResponseButton>();
    runtimeButton->SetLabel(Label("Label", go, {0.55f, 0.5f}, {760, 90}));
    runtimeButton->selectOnClick = false;
    return go;
}

// Adds the radio mark, the icon and the component that handles the tap. `go` must come from
// AnswerObject, since the button and background are looked up on it and not created. T can be any
// component that has these fields under the same names.
template <class T> T* RadioAnswer(GameObject* go)
{
    auto* presenter = go->AddComponent<T>();
    presenter->_responeButton = go->GetComponent<engine::Button>();
    presenter->_responseButtonImage = go->GetComponent<engine::Image>();
    auto* border =
        UiLayout::Centred("RadioBorder", go, {0.06f, 0.5f}, {50, 50})->AddComponent<engine::Image>();
    // Ring, dot and icon let touches through, so a tap on them still reaches the button they lie
    // on.
    border->SetRaycastTarget(false);
    auto* fill = UiLayout::Centred("RadioFill", go, {0.06f, 0.5f}, {24, 24})->AddComponent<engine::Image>();
    fill->SetRaycastTarget(false);
    auto* icon = UiLayout::Centred("Icon", go, {0.95f, 0.5f}, {60, 60})->AddComponent<engine::Image>();
    icon->SetRaycastTarget(false);
    // Hidden by alpha and not by switching the object off, so the icon can simply be faded in.
    icon->SetAlpha(0);
    presenter->_responseRadioBorder = border;
    presenter->_responseRadioFill = fill;
    presenter->_reponseIconImage = icon;
    return presenter;
}

// Two members at full strength, the third at 0.3 alpha and the fourth left empty. kIdle, for
// instance, gives grey 0.62 twice and then the same grey at 0.3.
ResponseColorsV2 Look(const engine::Color& color)
{
    return {color, color, color.WithAlpha(0.3f), nullptr};
}

// The one template that turns selectOnClick back on. AnswerObject switches it off, and no other
// component is added here to take the tap, so without this the answer could not be picked.
engine::Prefab DefaultAnswer()
{
    return engine::Prefab([](engine::Transform* parent) {
        GameObject* go = AnswerObject("AnswerButton", parent);
        // A plain answer: the runtime's button selects it.
        go->GetComponent<dialogue::ResponseButton>()->selectOnClick = true;
        return go;
    });
}

// Options carry two looks because they can be picked or not picked while the question is open; the
// Accept button completes the answer for the whole menu.
engine::Prefab MultiChoiceOption()
{
    return engine::Prefab([](engine::Transform* parent) {
        GameObject* go = AnswerObject("OptionButton", parent);
        auto* option = RadioAnswer<ResponseButtonPresenterV4>(go);
        option->_selectedColor = Look(kChosen);
        option->_unselectedColor = Look(kIdle);
        return go;
    });
}

// Needs one look instead of two. The colour is set on the presenter that RadioAnswer returns, so
// it is in place before the button is handed back.
engine::Prefab UserChoiceAnswer()
{
    return engine::Prefab([](engine::Transform* parent) {
        GameObject* go = AnswerObject("UserChoiceButton", parent);
        RadioAnswer<ResponseUserChoiceButton>(go)->_answerColor = Look(kChosen);
        return go;
    });
}

// Uses the base button without radio mark or icon. ResponseConfirmButton is given no fields here,
// unlike the radio answers, so it depends on what sits on the same object.
engine::Prefab YesNoAnswer()
{
    return engine::Prefab([](engine::Transform* parent) {
        GameObject* go = AnswerObject("ConfirmButton", parent);
        go->AddComponent<ResponseConfirmButton>();
        return go;
    });
}

// Builds the typed-answer panel and fills the fields of its controller. The controller sits on the
// stretched root and the visible parts on a child panel, so the panel can move while the root and
// its two place marks stay put.
CustomTextFieldDialogue* BuildTextField(GameObject* parent)
{
    GameObject* root = UiLayout::Stretched(CustomTextFieldDialogue::kObjectName, parent);
    auto* field = root->AddComponent<CustomTextFieldDialogue>();
    GameObject* panelObject = UiLayout::Band("Panel", root, 0.05f, 0.4f, 0.04f, 0.96f);
    auto* panel = panelObject->AddComponent<engine::Image>();
    panel->SetColor(kPanelColor);
    field->panel = panel;
    field->label = Label("Question", panelObject, {0.5f, 0.82f}, {900, 120});

    GameObject* input = UiLayout::Centred("AnswerField", panelObject, {0.5f, 0.5f}, {900, 90});
    input->AddComponent<engine::Image>();
    auto* inputField = input->AddComponent<engine::InputField>();
    inputField->SetTextComponent(Label("Text", input, {0.5f, 0.5f}, {860, 80}));
    inputField->SetPlaceholder(Label("Placeholder", input, {0.5f, 0.5f}, {860, 80}));
    field->_inputField = inputField;
    // The same size as the field's visible text, 860 by 80, so text in it would wrap alike. It is
    // switched off and never drawn in this state.
    auto* hidden = Label("EditCopy", panelObject, {0.5f, 0.5f}, {860, 80});
    hidden->gameObject()->SetActive(false);
    field->_invisibleText = hidden;

    engine::Button* next = UiLayout::AddLocalizedButton("NextButton", panelObject, "game_next",
                                                        roleplay::SceneText("game_next", "Next"));
    UiLayout::Rect(next->gameObject())->SetAnchors({0.5f, 0.15f}, {0.5f, 0.15f});
    // The button follows the size of its first child. This relies on AddLocalizedButton having put
    // a child there, so changing that helper's child order affects this line and the Accept
    // button.
    next->gameObject()->AddComponent<ResizeByReferencedRectTransform>()->_referencedRectTransform =
        UiLayout::Rect(next->gameObject()->transform()->GetChild(0)->gameObject());
    field->_nextButton = next;
    // Two empty bands that mark where the panel may stand. The lower one has the panel's own
    // range, 0.05 to 0.4, and the upper one runs from 0.5 to 0.85; both are 0.35 high, so a move
    // between them keeps the height.
    field->_botRect = UiLayout::Rect(UiLayout::Band("BottomPlace", root, 0.05f, 0.4f));
    field->_topRect = UiLayout::Rect(UiLayout::Band("TopPlace", root, 0.5f, 0.85f));
    return field;
}

// Returns null when there are no resources, when the prefab is not found or when it lacks the
// character component, so the entry presenter's _character may be null. The stage object is
// created in each of these cases.
roleplay::RoleplayCharacterV2* BuildCharacter()
{
    engine::Resources* resources = engine::Resources::Current();
    // The two parts are joined with nothing between them, so the folder constant has to end with
    // its own separator.
    const std::string path = std::string(roleplay::kCharactersPath) + RoleplayV4Scene::kCharacterName;
    engine::Prefab prefab = resources ? resources->LoadPrefab(path) : engine::Prefab{};
    GameObject* stage = GameObject::Create("Character");
    GameObject* go = prefab ? engine::Instantiate(prefab, stage->transform()) : nullptr;
    return go ? go->GetComponent<roleplay::RoleplayCharacterV2>() : nullptr;
}

} // namespace

std::string RoleplayV4Scene::PackagedDatePickerPage()
{
    return VOXLA_RESOURCES_DIR "/date-picker/index.html";
}

// Builds the scene from scratch on each call. An empty `datePickerPage` is allowed and leaves the
// entry presenter's own address as it is.
void RoleplayV4Scene::Build(const std::string& datePickerPage)
{
    if (!engine::EventSystem::current())
        GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    GameObject* canvas = UiLayout::Canvas("Canvas", 0);
    auto* runtime = GameObject::Create(kDialogueManagerName)->AddComponent<dialogue::Runtime>();
    // Every line waits for a continue; every player answer is offered as a menu, also alone.
    auto& options = runtime->options();
    // Written through a reference to the runtime's settings, before any conversation can begin.
    // Unlike the V3 scene, this one forces the menu, so a lone player answer has to be tapped and
    // is not played by itself.
    options.continueMode = dialogue::ContinueMode::Always;
    options.alwaysForceResponseMenu = true;
    options.defaultSequence = "None()";
    options.responseTimeout = 0;
    options.typewriterCharactersPerSecond = 0;

    auto* presenter = GameObject::Create("RoleplayPresenter")->AddComponent<RoleplayPresenterV4>();
    auto* controller =
        GameObject::Create("ConversationController")->AddComponent<RoleplayConversationControllerV4>();
    // The task the card opened, read once here for the conversation.
    auto missions = PersistentService::CurrentMissionData();
    // The task must be taken first: the next line moves `missions` away, and reading through it
    // afterwards would fail. Mission data has to be present when the scene loads.
    controller->SetTask(missions->OpenedTask());
    controller->SetMissionData(std::move(missions));

    UiLayout::Stretched("Background", canvas)->AddComponent<engine::Image>()->SetRaycastTarget(false);

    GameObject* dialogueObject = UiLayout::Stretched("DialogueUI", canvas);
    auto* screen = dialogueObject->AddComponent<RoleplayEntryPresenterV4>();
    screen->_dataUserInputManager = dialogueObject->AddComponent<DataUsersInputManager>();
    controller->_dialogueUI = dialogueObject;
    screen->_character = BuildCharacter();
    if (!datePickerPage.empty())
        screen->_datePickerUrl = "file://" + datePickerPage;

    // The first child of the dialogue area, so the panels and menus made later lie over it and
    // stay bright while the background is dimmed. It lets touches through even when visible.
    auto* overlayImage = UiLayout::Stretched("FadingOverlay", dialogueObject)->AddComponent<engine::Image>();
    overlayImage->SetColor(engine::Color::clear());
    overlayImage->SetRaycastTarget(false);
    auto* overlay = overlayImage->gameObject()->AddComponent<MultipliedGraphicFade>();
    overlay->visibleColor = {0, 0, 0, 0.6f};
    screen->_fadingOverlay = overlay;

    screen->_customerResponseUISubtitleControl = LinePanel("CustomerResponse", dialogueObject);
    auto* board = LinePanel("Whiteboard", dialogueObject);
    // Stands above its board: the panel spans 0.05 to 0.42, so 1.1 of its height lands at 0.05 +
    // 1.1 × 0.37, about 0.46 of the screen. It is a child of the board and so hides along with it.
    screen->_whiteBoardTitle = Label("WhiteboardTitle", board->gameObject(), {0.5f, 1.1f}, {900, 70});
    screen->_customizeBackgroundUISubtitleControl = board;
    auto* card = LinePanel("FlashCard", dialogueObject);
    auto* flash = card->gameObject()->AddComponent<FlashCardPresenter>();
    // Placed above the card in the same way: 1.4 of the panel's height puts the picture's centre
    // at about 0.57 of the screen.
    auto* picture = UiLayout::Centred("Picture", card->gameObject(), {0.5f, 1.4f}, {600, 400})
                        ->AddComponent<engine::Image>();
    picture->SetRaycastTarget(false);
    flash->_image = picture;
    // The card's own line text doubles as the description, so the line the runtime writes is what
    // the flash card presents. LinePanel has already set that text, otherwise there would be
    // nothing to take here.
    flash->_description = card->lineText()->gameObject();
    screen->_flashCardController = flash;
    screen->_flashCardUISubtitleControl = card;

    auto* expo = LinePanel("CustomerExpo", dialogueObject, false);
    // Its height is its own (840 while shown), so it sits on a point, not on a band.
    UiLayout::Rect(expo->gameObject())->SetAnchors({0.5f, 0.3f}, {0.5f, 0.3f});
    // With both anchors on one point the size delta is the panel's real size. Left on the band,
    // these numbers would be added to the band's width and height instead.
    UiLayout::Rect(expo->gameObject())->SetSizeDelta({1000, ExpoAnimationController::defaultHeight});
    expo->gameObject()->AddComponent<engine::CanvasGroup>();
    auto* expoAnimation = expo->gameObject()->AddComponent<ExpoAnimationController>();
    // This button goes to the animation controller and not to the subtitle panel, which was built
    // without one. Giving it to both would make a single tap continue twice.
    expoAnimation->_continueButton = Continue(expo->gameObject());
    expoAnimation->_subtitlePanel = expo;
    screen->_customerExpo = expo;
    screen->_expoAnimationController = expoAnimation;

    // The four menus take the same band and differ in their templates, so they are meant to be
    // shown one at a time.
    screen->_defaultResponseMenuControl = Menu("ResponseMenu", dialogueObject, DefaultAnswer());
    screen->_responseYesNoUI = Menu("YesNoMenu", dialogueObject, YesNoAnswer());
    auto* userChoice = Menu("UserChoiceMenu", dialogueObject, UserChoiceAnswer());
    screen->_responseUserChoiceUI = userChoice;
    auto* multiChoice = Menu("MultiChoiceMenu", dialogueObject, MultiChoiceOption());
    screen->_responseMultiChoiceUI = multiChoice;
    engine::Button* acceptButton =
        UiLayout::AddLocalizedButton("AcceptButton", multiChoice->gameObject(), "game_accept",
                                     roleplay::SceneText("game_accept", "Accept"));
    UiLayout::Rect(acceptButton->gameObject())->SetAnchors({0.5f, 0.06f}, {0.5f, 0.06f});
    acceptButton->gameObject()->AddComponent<ResizeByReferencedRectTransform>()->_referencedRectTransform =
        UiLayout::Rect(acceptButton->gameObject()->transform()->GetChild(0)->gameObject());
    auto* accept = acceptButton->gameObject()->AddComponent<ResponseMultiChoiceAcceptButton>();
    accept->_acceptButton = acceptButton;
    // Gets the holder and not a list of options, because the options do not exist yet: the menu
    // creates them from its template under this holder.
    accept->_responseHolder = multiChoice->buttonHolder();
    screen->_responseMultiChoiceAcceptButton = accept;
    // The exposition panel grows to the menu that follows it: one option's height, or the user
    // choice panel's.
    GameObject* optionSize = UiLayout::Sized("OptionSize", dialogueObject, {900, kOptionHeight});
    // Only its rectangle is of interest, 900 by 100, and an inactive object keeps that while
    // drawing nothing.
    optionSize->SetActive(false);
    expoAnimation->_rectResponseButton = UiLayout::Rect(optionSize);
    // Set this late because the user-choice menu did not exist when the exposition panel was
    // built. Both rectangles must be in place before the first exposition line plays.
    expoAnimation->_rectResponseUserChoice = UiLayout::Rect(userChoice->gameObject());

    screen->_customTextFieldDialogue = BuildTextField(dialogueObject);
    // An empty band over the lower 60% of the screen; its rectangle tells where the date picker
    // page goes, and nothing is drawn in it.
    screen->_webviewReferenceTransform =
        UiLayout::Rect(UiLayout::Band("DatePickerArea", dialogueObject, 0, 0.6f));

    // The briefing lies over the conversation; its end starts conversation 0, once.
    ContextInfoModel* briefing = RoleplayBriefingLayout::Build(canvas, nullptr, dialogueObject);
    // Set while the scene is being built, before the conversation could begin, so that the
    // controller leaves the start to the event wired below. The null given to the briefing layout
    // means this scene has no background to pan.
    controller->_hasBriefing = true;
    // Holds the controller through an engine::Ref, so an end event that arrives after the
    // controller is destroyed is ignored.
    briefing->OnContextMenuEnd.AddListener([c = engine::Ref<RoleplayConversationControllerV4>(controller)] {
        if (auto* started = c.Get())
            started->OnContextMenuEnd();
    });

    // Made after the briefing and therefore over it, so the close button can be reached while the
    // briefing is up. The popups that follow cover the header in turn.
    GameObject* header = UiLayout::Band("Header", canvas, 0.96f, 1);
    presenter->_headerGameName = Label("TaskName", header, {0.5f, 0.5f}, {800, 50});
    engine::Button* close = UiLayout::AddButton("CloseButton", header, "x", {70, 50});
    UiLayout::Rect(close->gameObject())->SetAnchors({0.95f, 0.5f}, {0.95f, 0.5f});
    presenter->_closeButton = close;
    auto pause = RoleplayPausePopup::Build(canvas);
    presenter->_gamePausePopup = pause.popup;
    presenter->_gamePauseQuitButton = pause.quit;
    presenter->_gamePauseResumeButton = pause.resume;
    auto assetError = RoleplayAssetErrorPopup::Build(canvas);
    presenter->_assetErrorPopup = assetError.popup;
    presenter->_assetErrorCloseButton = assetError.close;
    presenter->_conversationController = controller;

    // Neither this overlay nor the retry popup is given the scene's canvas, so their place on the
    // screen does not follow from the order of the pieces above.
    LoadingOverlay::Build();
    RetryPopupLayout::Build<RetryInternetConnectionPopup>("RetryInternetConnectionPopup",
                                                          "No connection. Please check and retry.");
}

// Nothing is built until the scene loads. The path is copied into the callback, so it outlives the
// caller's string and is used again for each load.
void RoleplayV4Scene::Register(std::string datePickerPage)
{
    engine::SceneManager::RegisterScene(kSceneName,
                                        [datePickerPage](engine::Scene&) { Build(datePickerPage); });
}
