/*
 * Builds a minigame's whole scene in code: the play screen, the screens around it, the popups and
 * the presenters that fill them. Build creates everything under one canvas in drawing order, and
 * the helpers below it each make one screen or one reusable play widget. With the wire option, the
 * screens start hidden apart from the objective, and the navigation frame is handed direct
 * references. Without it they start active so that they can be found by tag. The game's own play
 * content comes last through the buildPlay callback, when the canvas, the result presenter and the
 * frame already exist.
 */
#include "minigames/frame/GameSceneBuilder.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "minigames/MinigameTags.h"
#include "minigames/frame/FeedbackHelpfulPresenter.h"
#include "minigames/frame/FeedbackItem.h"
#include "minigames/frame/FeedbackPresenter.h"
#include "minigames/frame/GameContextPresenter.h"
#include "minigames/frame/GamePreparePresenter.h"
#include "minigames/frame/HowToPlayPageProgress.h"
#include "minigames/frame/InfomationResponse.h"
#include "minigames/frame/ProgressTimeBar.h"
#include "minigames/frame/QuizGamePresenter.h"
#include "minigames/frame/ResponseButton.h"
#include "minigames/frame/ScoreAnimation.h"
#include "minigames/frame/UIMinigameNavigation.h"
#include "services/localization/LocalizedTextLabel.h"
#include "services/ui/LoadingOverlay.h"
#include "services/ui/UiLayout.h"

using engine::GameObject;
using engine::Vector2;

namespace {

// Text sizes in canvas units: kWide for single lines, kTall for the multi-line objective and
// context texts.
constexpr Vector2 kWide{900, 80};
constexpr Vector2 kTall{900, 500};

// Puts both anchors on one point, given as a fraction of the parent, so the object keeps its own
// size instead of stretching. Fractions outside 0 to 1 are valid and place it beyond the parent's
// edge, which the skill category and time texts rely on.
void Place(GameObject* go, Vector2 at)
{
    UiLayout::Rect(go)->SetAnchors(at, at);
}

// A full-screen screen with its tag and a background that takes the touches under it.
GameObject* Screen(const std::string& name, const char* tag, GameObject* parent, bool active)
{
    // The active state is set before the caller adds any content, so with wiring on the rest of
    // the screen is built under an object that is already inactive.
    auto* go = UiLayout::Stretched(name, parent);
    go->SetTag(tag);
    go->AddComponent<engine::Image>()->SetColor({0.96f, 0.96f, 0.96f, 1});
    go->SetActive(active);
    return go;
}

// A stretched image that ignores touches, so a decoration or a full-screen background cannot
// swallow a press meant for something else.
engine::Image* Picture(GameObject* parent, const std::string& name)
{
    auto* go = UiLayout::Stretched(name, parent);
    auto* image = go->AddComponent<engine::Image>();
    image->SetRaycastTarget(false);
    return image;
}

// For fixed wording that comes from a localisation key, with the fallback text beside it. Text
// that a game or presenter fills in at run time goes through GameSceneBuilder::AddText instead.
engine::Text* Localized(GameObject* parent, const std::string& name, const std::string& key,
                        const std::string& fallback, Vector2 at, Vector2 size = kWide)
{
    auto* text = UiLayout::AddLocalizedText(name, parent, key, fallback, true);
    UiLayout::Rect(text->gameObject())->SetSizeDelta(size);
    Place(text->gameObject(), at);
    return text;
}

// The names and nesting of these objects are the only handle on them, since no presenter gets a
// reference to the texts or the icon here. Renaming or moving one can break code that looks it up.
GameObject* BuildObjective(GameObject* canvas, bool active)
{
    auto* screen = Screen("GameObjective", MinigameTags::GameObjectiveTag, canvas, active);
    auto* background = UiLayout::Stretched("Background", screen);
    Picture(background, "Gradient");
    auto* namePanel = UiLayout::Band("NameOfGamePanel", screen, 0.72f, 0.95f);
    auto* name = GameSceneBuilder::AddText(namePanel, "GameNameText", {0.5f, 0.6f}, kWide);
    // A child of the name text, so it moves with it. The anchor of -0.5 on a parent 80 high lies
    // 40 units below the parent's lower edge, which puts the category on the line under the name.
    GameSceneBuilder::AddText(name->gameObject(), "SkillCategoryText", {0.5f, -0.5f}, kWide);
    auto* icon = UiLayout::Centred("GameIcon", namePanel, {0.5f, 0.15f}, {96, 96});
    Picture(icon, "Background");
    Picture(icon, "Icon");
    auto* objective = UiLayout::Band("ObjectivePanel", screen, 0.35f, 0.7f);
    auto* content = UiLayout::Stretched("Content", objective);
    auto* text = GameSceneBuilder::AddText(content, "Text", {0.5f, 0.5f}, kTall);
    text->SetAlignment(engine::TextAnchor::UpperLeft);
    GameSceneBuilder::AddButton(screen, "HowPlayButton", "game_how_to_play", "How to play", {0.5f, 0.27f});
    GameSceneBuilder::AddButton(screen, "GoButton", "game_go", "Go", {0.5f, 0.18f});
    GameSceneBuilder::AddButton(screen, "ExitButton", "game_exit", "Exit", {0.15f, 0.95f});
    return screen;
}

GameObject* BuildInstruction(GameObject* canvas, bool active)
{
    auto* screen = Screen("GameInstruction", MinigameTags::GameInstructionTag, canvas, active);
    auto* background = UiLayout::Stretched("Background", screen);
    Picture(background, "Gradient");
    // The pager is added early, but its fields are filled at the end of the function, once the
    // dots, the captions and the snap list exist.
    auto* pager = screen->AddComponent<HowToPlayPageProgress>();
    auto* mask = UiLayout::Band("Maks", screen, 0.3f, 0.9f);
    // Clips the pages to this band, so the neighbours of the current page do not show beside it.
    mask->AddComponent<engine::RectMask2D>();
    auto* list = UiLayout::Stretched("Horizontal Scroll Snap", mask);
    auto* content = UiLayout::Stretched("Content", list);
    // The page count is tied to the three dots below and to the pager's three point fields; a
    // fourth page needs a change in all three places.
    for (int i = 1; i <= 3; ++i) {
        auto* page = UiLayout::Sized("Page" + std::to_string(i), content, {1080, 1000});
        GameSceneBuilder::AddText(page, "GuideContent", {0.5f, 0.7f}, kWide);
        auto* device = UiLayout::Band("Device", page, 0.0f, 0.55f, 0.2f, 0.8f);
        Picture(device, "Content");
        Picture(device, "Dot");
    }
    auto* snap = list->AddComponent<engine::ScrollSnap>();
    snap->SetContent(UiLayout::Rect(content));
    snap->SetTransitionSpeed(99999);
    // With dragging off, a swipe does not turn the page; the page has to be changed from code.
    snap->SetDragEnabled(false);
    auto* dots = UiLayout::Band("Dots", screen, 0.24f, 0.27f, 0.4f, 0.6f);
    engine::Image* dot[3]{};
    for (int i = 0; i < 3; ++i) {
        // The centres fall at 0.2, 0.5 and 0.8 of the band's width for i = 0, 1 and 2.
        auto* go = UiLayout::Centred("Dot" + std::to_string(i + 1), dots, {0.2f + 0.3f * i, 0.5f}, {24, 24});
        dot[i] = go->AddComponent<engine::Image>();
        dot[i]->SetRaycastTarget(false);
    }
    // The empty fallback makes AddButton create a button without a localised label, because this
    // button carries two captions of its own. Both sit on the same spot, so only one should be
    // visible at a time; the pager gets a reference to each.
    auto* go = GameSceneBuilder::AddButton(screen, "GoButton", "game_next", "", {0.5f, 0.15f});
    auto* next =
        Localized(go->gameObject(), "NextText", "game_next", "Next", {0.5f, 0.5f}, UiLayout::kButtonSize);
    auto* done =
        Localized(go->gameObject(), "DoneText", "game_done", "Done", {0.5f, 0.5f}, UiLayout::kButtonSize);
    pager->_point1 = dot[0];
    pager->_point2 = dot[1];
    pager->_point3 = dot[2];
    pager->_buttonNextText = next;
    pager->_buttonDoneText = done;
    pager->_swipeSnap = snap;
    return screen;
}

GameObject* BuildPrepare(GameObject* canvas, bool active)
{
    auto* screen = Screen("GamePrepare", MinigameTags::GamePrepareTag, canvas, active);
    auto* prepare = screen->AddComponent<GamePreparePresenter>();
    // Created before the buttons so that it is drawn beneath them.
    prepare->_background = Picture(screen, "Background");
    prepare->_continueButton =
        GameSceneBuilder::AddButton(screen, "ContinueButton", "game_continue", "Continue", {0.5f, 0.2f});
    prepare->_exitButton =
        GameSceneBuilder::AddButton(screen, "ExitButton", "game_exit", "Exit", {0.15f, 0.95f});
    return screen;
}

GameObject* BuildRound(GameObject* canvas, bool active)
{
    auto* screen = Screen("GameRound", MinigameTags::RoundInformTag, canvas, active);
    GameSceneBuilder::AddText(screen, "RoundNumber", {0.5f, 0.5f}, kWide);
    return screen;
}

// A result row template: the icon, then the question, the choice and on wrong rows the labelled
// correct answer, one under the other.
engine::Prefab RowTemplate(bool right)
{
    // The prefab is a function that builds a fresh row under the given parent. It runs after
    // RowTemplate has returned, so the flag must be captured by value.
    return engine::Prefab([right](engine::Transform* parent) {
        auto* row =
            GameObject::CreateWith<engine::RectTransform>(right ? "GoodFeedback" : "BadFeedback", parent);
        // The parts add up to the row: 10 + 60 + 900 + 10 = 980 of the 1000 in width, and 10 + 130
        // + 10 = 150 in height. Keep the sums in step when changing the icon, the content or the
        // padding.
        UiLayout::Rect(row)->SetSizeDelta({1000, 150});
        auto* group = row->AddComponent<engine::HorizontalLayoutGroup>();
        group->SetPadding({10, 10, 10, 10});
        // The group only positions the icon and the content and leaves their sizes alone, because
        // FeedbackItem sets the row's size from the preferred heights of its texts.
        group->SetChildControlWidth(false);
        group->SetChildControlHeight(false);
        group->SetChildForceExpandWidth(false);
        group->SetChildForceExpandHeight(false);
        auto* item = row->AddComponent<FeedbackItem>();
        auto* icon = UiLayout::Sized("Icon", row, {60, 60});
        auto* image = icon->AddComponent<engine::Image>();
        image->SetRaycastTarget(false);
        image->SetColor(right ? engine::Color{0, 0.7f, 0, 1} : engine::Color{0.8f, 0, 0, 1});
        auto* content = UiLayout::Sized("Content", row, {900, 130});
        UiLayout::Column(content);
        // Adds one line to the content column. Captures by reference are fine here, as the helper
        // is used only while the row is being built.
        auto text = [&](const std::string& name) {
            auto* t = UiLayout::AddText(name, content, {}, {900, 40});
            t->gameObject()->AddComponent<engine::LayoutElement>();
            return t;
        };
        item->_responseIcon = image;
        item->_gameContent = text("Question");
        item->_userSelection = text("Choice");
        // Right rows have no correct-answer text, so the item's _correctAnswer stays empty there.
        // _reasoning is left empty on both kinds of row.
        if (!right) {
            item->_correctAnswer = text("CorrectAnswer");
            auto* label = item->_correctAnswer->gameObject()->AddComponent<LocalizedTextLabel>();
            label->localizedKey = "game_feedback_correct_answer";
            // The label only carries the key, which FeedbackItem::LabelOf looks up. Automatic
            // updating is off because the text also holds the answer, and a refresh by the label
            // would overwrite it.
            label->AutoUpdateTextComponent = false;
        }
        item->_content = UiLayout::Rect(content);
        return row;
    });
}

// Fills the presenter's fields for the final result. The presenter lives on another object, so
// hiding this screen does not disable it and its stored answers survive.
GameObject* BuildResult(GameObject* canvas, FeedbackPresenter* feedback, bool active)
{
    auto* screen = Screen("GameFeedback", MinigameTags::GameFeedbackTag, canvas, active);
    feedback->_gameTitle = GameSceneBuilder::AddText(screen, "Title", {0.5f, 0.95f}, kWide);
    feedback->_scorePercentage = GameSceneBuilder::AddText(screen, "Percent", {0.5f, 0.89f}, kWide);
    feedback->_resultFeedbackAwesome =
        Localized(screen, "Awesome", "game_result_awesome", "Awesome!", {0.5f, 0.84f});
    feedback->_resultFeedbackGreatJob =
        Localized(screen, "GreatJob", "game_result_great_job", "Great job!", {0.5f, 0.84f});
    feedback->_resultFeedbackGoodjob =
        Localized(screen, "GoodJob", "game_result_good_job", "Good job!", {0.5f, 0.84f});
    feedback->_resultFeedbackTryagain =
        Localized(screen, "TryAgain", "game_result_try_again", "Try again", {0.5f, 0.84f});
    // All four banners share one position, so they start hidden and the presenter shows the one
    // that fits the score.
    for (auto* banner : {feedback->_resultFeedbackAwesome.Get(), feedback->_resultFeedbackGreatJob.Get(),
                         feedback->_resultFeedbackGoodjob.Get(), feedback->_resultFeedbackTryagain.Get()})
        banner->gameObject()->SetActive(false);
    auto* totals = UiLayout::Band("Totals", screen, 0.76f, 0.8f);
    Localized(totals, "RightLabel", "game_result_right", "Right", {0.2f, 0.5f}, {200, 50});
    feedback->_totalGoodAnswer = GameSceneBuilder::AddText(totals, "RightCount", {0.35f, 0.5f}, {100, 50});
    Localized(totals, "WrongLabel", "game_result_wrong", "Wrong", {0.6f, 0.5f}, {200, 50});
    feedback->_totalBadAnswer = GameSceneBuilder::AddText(totals, "WrongCount", {0.75f, 0.5f}, {100, 50});
    auto* list = UiLayout::Band("List", screen, 0.25f, 0.75f, 0.02f, 0.98f);
    auto* column = list->AddComponent<engine::VerticalLayoutGroup>();
    // The column must not resize its children, since each row works out its own height; it only
    // stacks them with a gap of 10.
    column->SetChildControlWidth(false);
    column->SetChildControlHeight(false);
    column->SetChildForceExpandWidth(false);
    column->SetChildForceExpandHeight(false);
    column->SetSpacing(10);
    // A marker without a graphic, handed to the presenter as _siblingTransform. It is 1 unit high,
    // so apart from the column's gap it takes almost no room.
    auto* end = UiLayout::Sized("EndOfList", list, {10, 1});
    feedback->_gameFeedbackList = list->transform();
    feedback->_siblingTransform = end->transform();
    feedback->_goodFeedback = RowTemplate(true);
    feedback->_badFeedback = RowTemplate(false);

    auto* helpful = UiLayout::Band("Helpful", screen, 0.13f, 0.22f);
    helpful->AddComponent<FeedbackHelpfulPresenter>();
    Localized(helpful, "Question", "game_feedback_helpful", "Was this helpful?", {0.5f, 0.75f});
    // std::pair turns both literals into const char*, so the two entries have the same type
    // although the words differ in length.
    for (auto [name, x] : {std::pair{"Yes", 0.35f}, std::pair{"No", 0.65f}}) {
        auto* go = UiLayout::Centred(name, helpful, {x, 0.25f}, {200, 60});
        go->AddComponent<engine::Image>();
        auto* toggle = go->AddComponent<engine::Toggle>();
        // Sets the starting state without raising the change event, so that building the toggle
        // cannot pass for an answer.
        toggle->SetIsOnWithoutNotify(false);
        // The name is a const char*, so it is compared through std::string; a plain == would
        // compare addresses, not letters.
        Localized(go, "Label", name == std::string("Yes") ? "game_feedback_yes" : "game_feedback_no", name,
                  {0.5f, 0.5f}, {200, 60});
    }
    GameSceneBuilder::AddButton(screen, "ContinueButton", "game_continue", "Continue", {0.5f, 0.06f});
    return screen;
}

// Fills the round fields of the same presenter that BuildResult fills. The round counts and the
// game totals are separate texts, so neither screen overwrites the other's numbers.
GameObject* BuildRoundFeedback(GameObject* canvas, FeedbackPresenter* feedback, bool active)
{
    auto* screen = Screen("RoundFeedback", MinigameTags::RoundFeedbackTag, canvas, active);
    auto* list = UiLayout::Band("List", screen, 0.3f, 0.85f, 0.02f, 0.98f);
    UiLayout::Column(list);
    feedback->_roundFeedbackList = list->transform();
    feedback->_goodAnswerPerRound = GameSceneBuilder::AddText(screen, "RightCount", {0.3f, 0.9f}, {200, 50});
    feedback->_badAnswerPerRound = GameSceneBuilder::AddText(screen, "WrongCount", {0.7f, 0.9f}, {200, 50});
    GameSceneBuilder::AddButton(screen, "NextRoundButton", "game_next_round", "Next round", {0.5f, 0.15f});
    GameSceneBuilder::AddButton(screen, "MoreFeedbackButton", "game_more_feedback", "More", {0.5f, 0.06f});
    return screen;
}

// A full-screen, half-transparent black layer that dims the screen beneath it. The caller adds the
// card, the message and the buttons, in that order, so that the card lies behind them.
GameObject* Popup(const std::string& name, const char* tag, GameObject* canvas, bool active)
{
    auto* popup = UiLayout::Stretched(name, canvas);
    popup->SetTag(tag);
    popup->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.5f});
    popup->SetActive(active);
    return popup;
}

// The holder stays active and only its two panels are switched, so the presenter can open either
// one at any time.
GameContextPresenter* BuildContext(GameObject* canvas, bool wire)
{
    auto* holder = UiLayout::Stretched("GameContext", canvas);
    holder->SetTag(MinigameTags::GameContextTag);
    auto* presenter = holder->AddComponent<GameContextPresenter>();
    auto panel = [&](const std::string& name, bool picture) {
        auto* go = UiLayout::Stretched(name, holder);
        go->AddComponent<engine::Image>();
        auto* context = go->AddComponent<GameContext>();
        if (picture) {
            auto* image = UiLayout::Centred("Picture", go, {0.5f, 0.65f}, {600, 400});
            context->_illustrateImage = image->AddComponent<engine::Image>();
            context->_illustrateImage->SetRaycastTarget(false);
        }
        // Without a picture the text moves up from 0.35 to 0.55 of the height to use the free
        // space, and _illustrateImage stays empty.
        context->_contextText = GameSceneBuilder::AddText(go, "Text", {0.5f, picture ? 0.35f : 0.55f}, kTall);
        context->_goButton = GameSceneBuilder::AddButton(go, "GoButton", "game_go", "Go", {0.5f, 0.15f});
        // Inactive until a question opens it; its Go button is wired, as it cannot be found then.
        go->SetActive(!wire);
        return context;
    };
    presenter->_illustrateContext = panel("IllustrateContext", true);
    presenter->_nonIllustrateContext = panel("NonIllustrateContext", false);
    if (wire) {
        presenter->_buttonOnIllustrate = presenter->_illustrateContext->_goButton;
        presenter->_buttonOnNonIllustrate = presenter->_nonIllustrateContext->_goButton;
    }
    return presenter;
}

} // namespace

// Gives callers outside Build this one screen on a canvas of their own. Nothing is connected to a
// navigation frame, so the caller has to do that itself.
GameObject* GameSceneBuilder::AddObjectiveScreen(GameObject* canvas, bool active)
{
    return BuildObjective(canvas, active);
}

GameObject* GameSceneBuilder::AddInstructionScreen(GameObject* canvas, bool active)
{
    return BuildInstruction(canvas, active);
}

engine::Text* GameSceneBuilder::AddText(GameObject* parent, const std::string& name, Vector2 at, Vector2 size,
                                        const std::string& text)
{
    auto* label = UiLayout::AddText(name, parent, text, size);
    Place(label->gameObject(), at);
    return label;
}

// An empty fallback gives a button without a label, and then the key is ignored. The instruction
// screen uses this to add its own captions.
engine::Button* GameSceneBuilder::AddButton(GameObject* parent, const std::string& name,
                                            const std::string& key, const std::string& fallback, Vector2 at)
{
    engine::Button* button = fallback.empty() ? UiLayout::AddButton(name, parent, {})
                                              : UiLayout::AddLocalizedButton(name, parent, key, fallback);
    Place(button->gameObject(), at);
    return button;
}

// Meant to be called from the play builder: built.frame must be set already, and Build sets it
// before running that callback.
void GameSceneBuilder::AddGameHeader(GameObject* play, QuizGamePresenter* game, const Built& built)
{
    game->_navigator = built.frame;
    game->_gameNameText = AddText(play, "GameName", {0.5f, 0.96f}, {600, 60});
    game->_roundText = AddText(play, "Round", {0.15f, 0.89f}, {160, 60});
    game->_scoreAnim = AddScore(play, {0.85f, 0.89f});
    // The same text object as the animation's, not a second one, so the game and the animation
    // write to one number on screen. AddScore must run first.
    game->_scoreText = game->_scoreAnim->_scoreText;
    game->_timeProgress = AddTimeBar(play, {0.45f, 0.83f});
}

ProgressTimeBar* GameSceneBuilder::AddTimeBar(GameObject* parent, Vector2 at)
{
    auto* go = UiLayout::Centred("TimeBar", parent, at, {600, 40});
    auto* bar = go->AddComponent<ProgressTimeBar>();
    auto* sliderObject = UiLayout::Stretched("Bar", go);
    auto* fill = UiLayout::Stretched("Fill", sliderObject);
    auto* fillImage = fill->AddComponent<engine::Image>();
    fillImage->SetRaycastTarget(false);
    fillImage->SetColor({0.2f, 0.55f, 0.95f, 1}); // seen on the play screen's white
    auto* slider = sliderObject->AddComponent<engine::Slider>();
    slider->SetFillRect(UiLayout::Rect(fill));
    // The bar only displays the time, so the player must not be able to drag it.
    slider->SetInteractable(false);
    slider->SetValue(1);
    bar->_progressBar = slider;
    // The anchor lies outside the bar on the right: 1.15 × 600 = 690, which is 90 units past the
    // edge and keeps the time clear of the fill.
    bar->_timeText = AddText(go, "Time", {1.15f, 0.5f}, {120, 50});
    return bar;
}

ScoreAnimation* GameSceneBuilder::AddScore(GameObject* parent, Vector2 at)
{
    auto* go = UiLayout::Centred("Score", parent, at, {160, 60});
    auto* number = AddText(go, "ScoreNumber", {0.5f, 0.5f}, {160, 60}, "0");
    auto* animation = go->AddComponent<ScoreAnimation>();
    animation->_scoreText = number;
    animation->_deltaMove = {0, 80};
    // Each call builds a new floating text for a score change. It ignores touches, so it cannot
    // block the answers it passes over.
    animation->_scoreTextPrefab = engine::Prefab([](engine::Transform* under) {
        auto* pop = GameObject::CreateWith<engine::RectTransform>("ScorePop", under);
        UiLayout::Rect(pop)->SetSizeDelta({120, 60});
        auto* text = pop->AddComponent<engine::Text>();
        text->SetRaycastTarget(false);
        return pop;
    });
    return animation;
}

ResponseButton* GameSceneBuilder::AddAnswerTile(GameObject* parent, const std::string& name, int number,
                                                Vector2 at, Vector2 size)
{
    auto* tile = UiLayout::Centred(name, parent, at, size);
    auto* background = tile->AddComponent<engine::Image>();
    // The caption gives up 120 units of width to leave room for the number badge. On a tile 900
    // wide it gets 780, while the badge is anchored at 0.06 × 900 = 54. The tile must be wider
    // than 120.
    auto* caption = AddText(tile, "Text", {0.55f, 0.5f}, {size.x - 120, size.y});
    auto* badge = UiLayout::Centred("Number", tile, {0.06f, 0.5f}, {60, 60});
    auto* badgeImage = badge->AddComponent<engine::Image>();
    badgeImage->SetRaycastTarget(false);
    AddText(badge, "Digit", {0.5f, 0.5f}, {60, 60}, std::to_string(number));
    auto* look = tile->AddComponent<InfomationResponse>();
    look->_contentText = caption;
    // Dark words on the tile's light colours; a picked tile shows light blue until judged.
    look->_textContentColor.NormalColor = look->_textContentColor.SelectedColor = engine::Text::kDefaultColor;
    look->_backgroundColor.SelectedColor = {0.8f, 0.9f, 1, 1};
    look->_backgroundColor.Target = background;
    // The badge takes the border colours of the look component, while the tile's own image takes
    // the background colours.
    look->_normalBolderColor.Target = badgeImage;
    return tile->AddComponent<ResponseButton>();
}

GameSceneBuilder::Built GameSceneBuilder::Build(const Options& options, const PlayBuilder& buildPlay)
{
    // The next scene may find an event system already running, so one is created only when none is
    // current.
    if (!engine::EventSystem::current())
        GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    Built built;
    const bool startActive = !options.wire;
    auto* canvas = UiLayout::Canvas("Canvas", 0);
    built.canvas = canvas;

    // The play screen first: everything after it is drawn above it.
    auto* play = UiLayout::Stretched("GamePlay", canvas);
    play->SetTag(MinigameTags::GameScreenTag);
    play->AddComponent<engine::Image>()->SetColor({1, 1, 1, 1});
    play->SetActive(false);
    AddButton(play, "ExitButton", "game_exit", "Exit", {0.12f, 0.96f});
    built.play = play;

    auto* round = options.round ? BuildRound(canvas, startActive) : nullptr;
    // Active in both modes, because it is the first screen the player sees.
    auto* objective = BuildObjective(canvas, true);
    auto* instruction = BuildInstruction(canvas, startActive);
    auto* prepare = options.prepare ? BuildPrepare(canvas, startActive) : nullptr;

    // The result presenter stays active for the whole scene, beside the result screen.
    auto* presenterHolder = UiLayout::Stretched("GameFeedbackPresenter", canvas);
    presenterHolder->SetTag(MinigameTags::GameFeedbackPresenterTag);
    // A game can supply its own presenter through the option. The function must return a valid
    // pointer, as the fields are filled through it straight away.
    auto* feedback = options.feedbackPresenter ? options.feedbackPresenter(presenterHolder)
                                               : presenterHolder->AddComponent<FeedbackPresenter>();
    built.feedback = feedback;
    auto* roundFeedback = options.roundFeedback ? BuildRoundFeedback(canvas, feedback, startActive) : nullptr;
    auto* result = BuildResult(canvas, feedback, startActive);
    feedback->_gameFeedbackPanel = result;
    // Left empty for games without round feedback; IsRoundFeedbackScreen answers from this field.
    if (roundFeedback)
        feedback->_roundFeedbackPanel = roundFeedback;

    auto* context = BuildContext(canvas, options.wire);
    GameObject* roundPopup = nullptr;
    if (options.roundFeedbackPopup) {
        roundPopup = Popup("RoundFeedbackPopup", MinigameTags::RoundFeedbackPopupTag, canvas, startActive);
        AddButton(roundPopup, "NextRoundButton", "game_next_round", "Next round", {0.5f, 0.3f});
    }
    GameObject* timeUp = nullptr;
    if (options.timed) {
        timeUp = Popup("TimeOverPopup", MinigameTags::TimeOverPopupTag, canvas, startActive);
        UiLayout::AddCard(timeUp, {0.5f, 0.5f}, {960, 400});
        Localized(timeUp, "Message", "game_time_over", "Time is up!", {0.5f, 0.55f});
        AddButton(timeUp, "OvertimeButton", "game_see_results", "See results", {0.5f, 0.42f});
    }
    // The last screen put on the canvas here, so the quit question is drawn above the time-up
    // popup and all the other screens.
    auto* pause = Popup("GamePausePopup", MinigameTags::GamePausePopupTag, canvas, startActive);
    UiLayout::AddCard(pause, {0.5f, 0.53f}, {960, 480});
    Localized(pause, "Message", "game_pause_question", "Leave the game? Your answers will not be saved.",
              {0.5f, 0.6f});
    AddButton(pause, "CloseConfirmButton", "game_quit", "Quit", {0.35f, 0.45f});
    AddButton(pause, "ResumeGameButton", "game_resume", "Resume", {0.65f, 0.45f});

    auto* frameObject = GameObject::Create("UIMinigameNavigation");
    auto* frame = frameObject->AddComponent<UIMinigameNavigation>();
    built.frame = frame;
    // Screens the options left out are null here, so their fields in the frame stay empty. The
    // hidden screens are passed directly because the frame does not have to search for them.
    if (options.wire) {
        frame->_gameObjective = objective;
        frame->_gameInstruction = instruction;
        frame->_gameRound = round;
        frame->_gamePresenter = play;
        frame->_roundFeedback = roundFeedback;
        frame->_gameFeedback = result;
        frame->_gamePrepareScene = prepare;
        frame->_roundFeedbackPopup = roundPopup;
        frame->_timeUpPopup = timeUp;
        frame->_gamePausePopup = pause;
        frame->_gameContextPresenter = context;
        if (prepare)
            frame->_gamePreparePresenter = prepare->GetComponent<GamePreparePresenter>();
    } else {
        // Found by tag at start, so the play screen must be active too.
        play->SetActive(true);
    }
    // Runs after the frame and the presenter are in place, so the game can connect to both through
    // built. A scene without play content may pass an empty function.
    if (buildPlay)
        buildPlay(play, built);
    LoadingOverlay::Build();
    return built;
}
