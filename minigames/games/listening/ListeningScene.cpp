/*
 * Builds the listening game's objects in code and hands them to ListeningGamePresenter and the two
 * popup presenters through their public references. GameSceneBuilder sets up the standard frame,
 * and the callback fills its play screen: texts, score and time bar at the top, the question area
 * below, the popups over that same area. Positions are fractions of the parent with y growing
 * upwards, while sizes are in layout units.
 */
#include "minigames/games/listening/ListeningScene.h"

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "minigames/frame/GameSceneBuilder.h"
#include "minigames/frame/PauseProgressTimeBar.h"
#include "minigames/frame/ProgressTimeBar.h"
#include "minigames/frame/ResponseButton.h"
#include "minigames/frame/ScoreAnimation.h"
#include "minigames/frame/UIMinigameNavigation.h"
#include "minigames/games/listening/ListeningGamePresenter.h"
#include "minigames/games/listening/PlaySoundPresenter.h"
#include "minigames/games/listening/QuestionFeedBack.h"
#include "services/ui/UiLayout.h"

using engine::GameObject;

namespace {

// A popup over the question area; the play screen's Exit above it stays reachable.
GameObject* Popup(const std::string& name, GameObject* play)
{
    // The height from 0.05 to 0.8 is the band the question area uses too, so a popup covers the
    // tiles while the time bar, centred at 0.83, lies above it.
    auto* popup = UiLayout::Band(name, play, 0.05f, 0.8f, 0.04f, 0.96f);
    popup->AddComponent<engine::Image>()->SetColor({0.1f, 0.1f, 0.15f, 0.9f});
    // Hidden from the start, so the popup's presenter is added and given its references on an
    // inactive object, before the game first shows it.
    popup->SetActive(false);
    return popup;
}

// A text straight on a popup's dark face is light.
engine::Text* AddLightText(GameObject* parent, const std::string& name, engine::Vector2 at,
                           engine::Vector2 size, const std::string& text = {})
{
    auto* label = GameSceneBuilder::AddText(parent, name, at, size, text);
    label->SetColor(engine::Color::white());
    return label;
}

PlaySoundPresenter* BuildPlaySound(GameObject* play)
{
    auto* popup = Popup("PlaySoundPopup", play);
    auto* avatar = UiLayout::Centred("Avatar", popup, {0.5f, 0.65f}, {360, 360});
    auto* avatarImage = avatar->AddComponent<engine::Image>();
    avatarImage->SetRaycastTarget(false);
    // A negative y lies below the parent's lower edge: 0.05 of 360 puts the name's anchor 18 units
    // under the picture.
    AddLightText(avatar, "Name", {0.5f, -0.05f}, {360, 50}, "Speaker");
    // The dots are a child of this object, so switching _voiceAnimation on or off takes the image
    // and the text together.
    auto* talking = UiLayout::Centred("Talking", popup, {0.5f, 0.4f}, {200, 60});
    talking->AddComponent<engine::Image>()->SetRaycastTarget(false);
    GameSceneBuilder::AddText(talking, "Speaking", {0.5f, 0.5f}, {200, 60}, "...");
    auto* sound = popup->AddComponent<PlaySoundPresenter>();
    sound->_avatarImage = avatarImage;
    sound->_voiceAnimation = talking;
    sound->_audioSource = avatar->AddComponent<engine::AudioSource>();
    sound->_replayButton =
        GameSceneBuilder::AddButton(popup, "ReplayButton", "game_replay", "Replay", {0.3f, 0.15f});
    auto* hint = AddLightText(popup, "ReadyHint", {0.5f, 0.27f}, {800, 50}, "Tap Continue to answer");
    hint->gameObject()->SetActive(false);
    sound->_readyHint = hint->gameObject();
    sound->_continueButton =
        GameSceneBuilder::AddButton(popup, "ContinueButton", "game_continue", "Continue", {0.7f, 0.15f});
    return sound;
}

QuestionFeedBack* BuildFeedback(GameObject* play)
{
    auto* popup = Popup("QuestionFeedbackPopup", play);
    auto* feedback = popup->AddComponent<QuestionFeedBack>();
    feedback->_questionText = AddLightText(popup, "Question", {0.5f, 0.8f}, {860, 160});
    feedback->_correctAnswerText = AddLightText(popup, "CorrectAnswer", {0.5f, 0.6f}, {860, 120});
    feedback->_feedbackText = AddLightText(popup, "Feedback", {0.5f, 0.42f}, {860, 200});
    feedback->_nextButton =
        GameSceneBuilder::AddButton(popup, "NextButton", "game_next", "Next", {0.5f, 0.15f});
    return feedback;
}

} // namespace

void ListeningScene::Build()
{
    GameSceneBuilder::Options options;
    // StepNextRound announces each round through the navigator, so the frame is built with a round
    // screen.
    options.round = true;
    GameSceneBuilder::Build(options, [](GameObject* play, GameSceneBuilder::Built& built) {
        auto* game = play->AddComponent<ListeningGamePresenter>();
        game->_navigator = built.frame;
        game->_gameNameText = GameSceneBuilder::AddText(play, "GameName", {0.5f, 0.96f}, {600, 60});
        game->_roundText = GameSceneBuilder::AddText(play, "Round", {0.15f, 0.89f}, {160, 60});
        game->_scoreAnim = GameSceneBuilder::AddScore(play, {0.85f, 0.89f});
        game->_scoreText = game->_scoreAnim->_scoreText;
        auto* bar = GameSceneBuilder::AddTimeBar(play, {0.45f, 0.83f});
        game->_timeProgress = bar;
        // Sits on the time bar's own object to recolour its fill while the answer popup is up. If
        // the bar has no Bar/Fill child, the image reference stays unset.
        auto* pause = bar->gameObject()->AddComponent<PauseProgressTimeBar>();
        if (auto* fill = bar->gameObject()->transform()->Find("Bar/Fill"))
            pause->_progessBarImgage = fill->gameObject()->GetComponent<engine::Image>();
        pause->_pauseColor = {0.6f, 0.6f, 0.6f, 1};
        game->_pauseProgressTimeBar = pause;

        auto* content = UiLayout::Band("QuestionAndAnswers", play, 0.05f, 0.8f);
        game->_answersAndQuestionContent = content;
        game->_questionText = GameSceneBuilder::AddText(content, "Question", {0.5f, 0.85f}, {900, 200});
        // The tiles stand at heights 0.55, 0.38 and 0.21. Their order in _buttons must follow the
        // order of the choices, and their number matches the _maxTiles of 3 set by the presenter.
        for (int i = 0; i < 3; ++i)
            game->_answerTiles._buttons.emplace_back(
                GameSceneBuilder::AddAnswerTile(content, "Answer" + std::to_string(i + 1), i + 1,
                                                {0.5f, 0.55f - 0.17f * static_cast<float>(i)}, {900, 130}));
        game->_questionFeedback = BuildFeedback(play);
        game->_playSoundController = BuildPlaySound(play);
    });
}

void ListeningScene::Register()
{
    // Build runs when the scene is loaded, not here, so registering creates no objects.
    engine::SceneManager::RegisterScene(kSceneName, [](engine::Scene&) { Build(); });
}
