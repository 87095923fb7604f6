/*
 * Moves the minigame scene from screen to screen and passes control between the shared buttons and
 * the running game. Start resolves screens, then the buttons inside them, then opens the objective
 * screen; from there button handlers and calls from the game choose what shows next. Most changes
 * go through HideAllExceptOne, and a screen's buttons are bound after it is activated, because
 * deactivating it ends the bindings. When a screen or popup is done, its handler hides it first
 * and then tells the game to start, step or resume, so the game is free to open another one at
 * once.
 */
#include "minigames/frame/UIMinigameNavigation.h"

#include "engine/Debug.h"
#include "engine/SceneManager.h"
#include "engine/render/Sprite.h"
#include "engine/rx/FrameStreams.h"
#include "minigames/MinigameTags.h"
#include "minigames/frame/GameContextPresenter.h"
#include "minigames/frame/GamePreparePresenter.h"
#include "minigames/frame/HowToPlayPageProgress.h"
#include "minigames/frame/IFeedbackPresenter.h"
#include "minigames/frame/IGameTemplatePresenter.h"
#include "minigames/frame/ScreenLife.h"
#include "model/CoreGameModel.h"
#include "model/MiniGameLocalModel.h"
#include "model/records/GameData.h"
#include "model/records/TrainingModuleData.h"
#include "platform/culture/Culture.h"
#include "services/analytics/AnalyticsServiceHelper.h"
#include "services/audio/AudioManager.h"
#include "services/localization/LocalizationManager.h"
#include "services/scenes/SceneNames.h"
#include "services/session/PersistentService.h"

using engine::GameObject;

namespace {

constexpr const char* kMissingContent = "Missing content!";

// Null without a session, so callers test the result before using it.
std::shared_ptr<model::CoreGameModel> Core()
{
    auto* session = PersistentService::Instance();
    return session ? session->GetCoreGameModel() : nullptr;
}

// Takes the first active match and returns null when there is none; inactive objects are passed
// over, so lookups have to run before the screens are hidden.
GameObject* FindActiveWithTag(const char* tag)
{
    for (auto* go : GameObject::FindGameObjectsWithTag(tag))
        if (go->activeInHierarchy())
            return go;
    return nullptr;
}

// A missing root, path or component gives null. The fields filled from it are tested before use,
// so a scene lacking one of these nodes simply leaves that part unset.
template <class T> T* At(GameObject* root, std::string_view path)
{
    if (!root)
        return nullptr;
    auto* found = root->transform()->Find(path);
    return found ? found->gameObject()->GetComponent<T>() : nullptr;
}

// The button named `name` among the active buttons under the screen; the last one found wins.
engine::Button* ButtonNamed(GameObject* screen, std::string_view name)
{
    engine::Button* found = nullptr;
    if (!screen)
        return nullptr;
    // Inactive objects are searched as well, and then the button's own flag is tested rather than
    // its state in the hierarchy. A button under a hidden parent is therefore still found, while
    // one switched off itself is not.
    for (auto* button : screen->GetComponentsInChildren<engine::Button>(true))
        if (button->gameObject()->activeSelf() && button->gameObject()->name() == name)
            found = button;
    return found;
}

void SetActive(const engine::Ref<GameObject>& screen, bool on)
{
    if (auto* go = screen.Get())
        go->SetActive(on);
}

} // namespace

void UIMinigameNavigation::Log(const std::string& line) const
{
    engine::Debug::Log(std::string(kLogTag) + ": " + line, this);
}

// The component is stored under its base type and cast to the interface on each call. Null means
// that none was found or that the component is gone.
IFeedbackPresenter* UIMinigameNavigation::GetFeedbackPresenter() const
{
    return dynamic_cast<IFeedbackPresenter*>(_feedbackPresenter.Get());
}

IGameTemplatePresenter* UIMinigameNavigation::Game() const
{
    return dynamic_cast<IGameTemplatePresenter*>(_game.Get());
}

// The order matters: buttons are searched inside the screens found just before, and both searches
// must precede the objective screen, which deactivates the others. Game() gives null until the
// loop at the end has found the first component that implements the game interface.
void UIMinigameNavigation::Start()
{
    FindScreens();
    FindButtons();
    ShowGameObjectiveScreen();
    if (auto* play = _gamePresenter.Get())
        for (auto* component : play->components())
            if (dynamic_cast<IGameTemplatePresenter*>(component)) {
                _game = component;
                break;
            }
}

void UIMinigameNavigation::FindScreens()
{
    // A reference already set in the scene wins; the tag is used just for empty fields.
    auto find = [](engine::Ref<GameObject>& field, const char* tag) {
        if (!field)
            field = FindActiveWithTag(tag);
    };
    find(_gameObjective, MinigameTags::GameObjectiveTag);
    find(_gameInstruction, MinigameTags::GameInstructionTag);
    find(_gameRound, MinigameTags::RoundInformTag);
    find(_gamePresenter, MinigameTags::GameScreenTag);
    find(_roundFeedback, MinigameTags::RoundFeedbackTag);
    find(_gameFeedback, MinigameTags::GameFeedbackTag);
    find(_gamePrepareScene, MinigameTags::GamePrepareTag);
    find(_roundFeedbackPopup, MinigameTags::RoundFeedbackPopupTag);
    find(_timeUpPopup, MinigameTags::TimeOverPopupTag);
    find(_gamePausePopup, MinigameTags::GamePausePopupTag);
    if (!_gamePreparePresenter)
        if (auto* prepare = FindActiveWithTag(MinigameTags::GamePrepareTag))
            _gamePreparePresenter = prepare->GetComponent<GamePreparePresenter>();
    // The prepare screen needs a way back to this object, but a link that is already set is kept.
    if (auto* prepare = _gamePreparePresenter.Get(); prepare && !prepare->_navigation)
        prepare->_navigation = this;
    if (!_gameContextPresenter)
        if (auto* context = FindActiveWithTag(MinigameTags::GameContextTag))
            _gameContextPresenter = context->GetComponent<GameContextPresenter>();
    // Unlike the screens, the result presenter is looked up by tag each time, and whatever the
    // field held is discarded.
    _feedbackPresenter = nullptr;
    if (auto* holder = FindActiveWithTag(MinigameTags::GameFeedbackPresenterTag))
        for (auto* component : holder->components())
            if (dynamic_cast<IFeedbackPresenter*>(component)) {
                _feedbackPresenter = component;
                break;
            }
    // The error is logged but the scene goes on, since users of the presenter test for null.
    if (!_feedbackPresenter)
        engine::Debug::LogError(std::string(kLogTag) + ": no result presenter tagged " +
                                    MinigameTags::GameFeedbackPresenterTag,
                                this);

    GameObject* objective = _gameObjective.Get();
    _nameOfGame = At<engine::Text>(objective, "NameOfGamePanel/GameNameText");
    _skillCategory = At<engine::Text>(objective, "NameOfGamePanel/GameNameText/SkillCategoryText");
    _objectiveIcon = At<engine::Image>(objective, "NameOfGamePanel/GameIcon/Icon");
    _objectiveIconBackground = At<engine::Image>(objective, "NameOfGamePanel/GameIcon/Background");
    _objectiveContent = At<engine::Text>(objective, "ObjectivePanel/Content/Text");
    _objectiveGradientBackground = At<engine::Image>(objective, "Background/Gradient");

    GameObject* instruction = _gameInstruction.Get();
    _instructionGradientBackground = At<engine::Image>(instruction, "Background/Gradient");
    // The three lists grow together, one entry per page even when a node is missing, so one index
    // addresses the same page in all of them. BuildInstructionScreen relies on this.
    if (auto* pages =
            instruction ? instruction->transform()->Find("Maks/Horizontal Scroll Snap/Content") : nullptr)
        for (int i = 0; i < pages->childCount(); ++i) {
            GameObject* page = pages->GetChild(i)->gameObject();
            _instructionGuideContents.emplace_back(At<engine::Text>(page, "GuideContent"));
            _instructionDotImages.emplace_back(At<engine::Image>(page, "Device/Dot"));
            _instructionBackgroundImages.emplace_back(At<engine::Image>(page, "Device/Content"));
        }
}

void UIMinigameNavigation::FindButtons()
{
    // The search is limited to one screen because names such as GoButton and ExitButton occur in
    // several. A name that is not found leaves the field as it was.
    auto take = [](engine::Ref<engine::Button>& field, GameObject* screen, std::string_view name) {
        if (auto* button = ButtonNamed(screen, name))
            field = button;
    };
    take(_howPlayButton, _gameObjective.Get(), "HowPlayButton");
    take(_goFromObjectiveButton, _gameObjective.Get(), "GoButton");
    take(_closeObjectiveButton, _gameObjective.Get(), "ExitButton");
    take(_goFromInstructionButton, _gameInstruction.Get(), "GoButton");
    take(_closeGameButton, _gamePresenter.Get(), "ExitButton");
    // The full round feedback screen takes precedence; the popup's button is used when that screen
    // does not exist.
    if (_roundFeedback) {
        take(_nextRoundButton, _roundFeedback.Get(), "NextRoundButton");
        take(_moreFeedbackButton, _roundFeedback.Get(), "MoreFeedbackButton");
    } else if (_roundFeedbackPopup) {
        take(_nextRoundButton, _roundFeedbackPopup.Get(), "NextRoundButton");
        // The game opens the popup itself, so its one button is bound for the scene's life.
        if (auto* next = _nextRoundButton.Get()) {
            engine::Ref<UIMinigameNavigation> self{this};
            next->OnClickAsObservable().TakeUntilDestroy(this).Subscribe([self](const engine::rx::Unit&) {
                if (self)
                    self->OnNextRoundFromFeedback();
            });
        }
    }
    take(_gameContinueButton, _gameFeedback.Get(), "ContinueButton");
    take(_overtimeButton, _timeUpPopup.Get(), "OvertimeButton");
    take(_closeConfirmButton, _gamePausePopup.Get(), "CloseConfirmButton");
    take(_resumeGameButton, _gamePausePopup.Get(), "ResumeGameButton");
}

// The subscription ends when the screen is disabled or this object is destroyed, so call this
// after activating the screen and once per activation: a second call while it stays active would
// run the handler twice per click. Without a button or a life component nothing is bound.
void UIMinigameNavigation::BindUntilDeactivated(engine::Button* button, GameObject* screen,
                                                void (UIMinigameNavigation::*handler)())
{
    auto* life = ScreenLife::Of(screen);
    if (!button || !life)
        return;
    engine::Ref<UIMinigameNavigation> self{this};
    button->OnClickAsObservable().TakeUntilDisable(life).TakeUntilDestroy(this).Subscribe(
        [self, handler](const engine::rx::Unit&) {
            if (auto* me = self.Get())
                (me->*handler)();
        });
}

// The kept screen is not switched off and on, so bindings it already has survive. The play screen
// is not in the list and stays active beneath the others. A null argument hides the listed screens
// and shows nothing.
void UIMinigameNavigation::HideAllExceptOne(GameObject* keep)
{
    auto hide = [keep](const engine::Ref<GameObject>& screen) {
        if (auto* go = screen.Get(); go && go != keep)
            go->SetActive(false);
    };
    hide(_gameObjective);
    hide(_gameInstruction);
    hide(_gameRound);
    auto* feedback = GetFeedbackPresenter();
    // The presenter is told to hide its contents before the screen holding them goes inactive.
    // This happens even if the screen was already hidden.
    if (auto* go = _roundFeedback.Get(); go && go != keep) {
        if (feedback)
            feedback->HideRoundFeedback();
        go->SetActive(false);
    }
    if (auto* go = _gameFeedback.Get(); go && go != keep) {
        if (feedback)
            feedback->HideGameFeedback();
        go->SetActive(false);
    }
    hide(_gamePrepareScene);
    SetActive(_roundFeedbackPopup, false);
    SetActive(_timeUpPopup, false);
    SetActive(_gamePausePopup, false);
    if (auto* context = _gameContextPresenter.Get())
        context->HideAll();
    if (keep)
        keep->SetActive(true);
}

// Runs at start and again on the way back from the how-to-play pages, reading the current game
// anew each time. Without game data the texts stay as they are, the title is empty and no view is
// tracked.
void UIMinigameNavigation::ShowGameObjectiveScreen()
{
    auto core = Core();
    _gameData = core ? core->CurrentGameData() : nullptr;
    HideAllExceptOne(_gameObjective.Get());
    if (_gameData)
        BuildObjectiveScreen(*_gameData);
    if (auto* feedback = GetFeedbackPresenter())
        feedback->SetGameTitle(_gameData ? _gameData->Name : std::string());
    if (auto* prepare = _gamePreparePresenter.Get())
        prepare->setGameData(_gameData);
    BindUntilDeactivated(_howPlayButton.Get(), _gameObjective.Get(),
                         &UIMinigameNavigation::OnHowToPlayClicked);
    BindUntilDeactivated(_goFromObjectiveButton.Get(), _gameObjective.Get(),
                         &UIMinigameNavigation::OnLetsGoButtonClicked);
    // Exit leaves at once from here; the pause popup belongs to the play screen's Exit.
    BindUntilDeactivated(_closeObjectiveButton.Get(), _gameObjective.Get(),
                         &UIMinigameNavigation::OnConfirmCloseGame);
    // The play screen is never deactivated, so its Exit is bound once for the scene's life.
    if (auto* exit = _closeGameButton.Get(); exit && !_playExitBound) {
        // This method can run several times while the play screen stays active, so the flag
        // prevents a second subscription.
        _playExitBound = true;
        engine::Ref<UIMinigameNavigation> self{this};
        exit->OnClickAsObservable().TakeUntilDestroy(this).Subscribe([self](const engine::rx::Unit&) {
            if (self)
                self->OnCloseGame();
        });
    }
}

void UIMinigameNavigation::BuildObjectiveScreen(const GameData& gameData)
{
    if (auto* name = _nameOfGame.Get())
        name->SetText(gameData.Name);
    const auto& skill = gameData.Skill;
    if (auto* category = _skillCategory.Get())
        category->SetText(
            skill ? platform::Culture(LocalizationManager::CurrentLanguageCode()).ToUpper(skill->Category)
                  : std::string());
    std::string lines;
    // Each objective becomes a bullet with its own line break, and the indent keeps wrapped text
    // clear of the bullet. Two objectives give two lines, each ending in a break; an empty list
    // gives one bullet with the missing-content text.
    for (const auto& line : gameData.Objective)
        lines += "• <indent=3%>" + line + "</indent>" + "\n";
    if (gameData.Objective.empty())
        lines = std::string("• <indent=3%>") + kMissingContent + "</indent>";
    if (auto* text = _objectiveContent.Get())
        text->SetText(lines);
    if (auto* icon = _objectiveIcon.Get()) {
        auto* table = MiniGameLocalModel::Instance();
        if (const std::string* iconName = table ? table->GetGameIcon(gameData.GameType) : nullptr) {
            // The sprite has to be set before the native size is applied, because that size comes
            // from the sprite. A game type without an icon name keeps the current image.
            icon->SetSprite(engine::Sprite::Placeholder(*iconName, 64, 64));
            icon->SetNativeSize();
        }
    }
    if (skill) {
        if (auto* disc = _objectiveIconBackground.Get())
            disc->SetColor(skill->GetCategoryColor());
        if (auto* background = _objectiveGradientBackground.Get())
            background->SetSprite(skill->GetGradientBackgroundSprite());
    }
    Track(Event::GameScreenViewed);
}

void UIMinigameNavigation::OnHowToPlayClicked()
{
    Log("OnHowToPlayClicked");
    // The screen is activated before it is built, since building binds its Go button for as long
    // as the screen stays active.
    HideAllExceptOne(_gameInstruction.Get());
    BuildInstructionScreen();
}

void UIMinigameNavigation::BuildInstructionScreen()
{
    // The conditional yields a temporary, and binding it to a const reference keeps it alive to
    // the end of the method.
    const auto& skill = _gameData ? _gameData->Skill : nullptr;
    if (auto* background = _instructionGradientBackground.Get(); background && skill)
        background->SetSprite(skill->GetGradientBackgroundSprite());
    // Black merely fills the constant when there is no skill; the loop applies the colour only
    // with a skill.
    const engine::Color pageColor = skill ? skill->GetInstructionBackgroundColor() : engine::Color::black();
    for (size_t i = 0; i < _instructionDotImages.size(); ++i) {
        // The page count comes from the scene, not the data. With three pages and two guide texts,
        // the third page shows the missing-content text; texts beyond the last page are not shown.
        const bool has = _gameData && i < _gameData->HowToPlay.size();
        if (auto* text = _instructionGuideContents[i].Get())
            text->SetText(has ? _gameData->HowToPlay[i] : kMissingContent);
        if (skill) {
            if (auto* dot = _instructionDotImages[i].Get())
                dot->SetColor(pageColor);
            if (auto* panel = _instructionBackgroundImages[i].Get())
                panel->SetColor(pageColor);
        }
    }
    Track(Event::HowToPlayScreenViewed);
    if (auto* screen = _gameInstruction.Get())
        _howToPlayPage = screen->GetComponentInChildren<HowToPlayPageProgress>(true);
    // The last visit ended by disabling this button, so it is enabled again here.
    if (auto* go = _goFromInstructionButton.Get())
        go->SetInteractable(true);
    BindUntilDeactivated(_goFromInstructionButton.Get(), _gameInstruction.Get(),
                         &UIMinigameNavigation::OnGameInstructionGo);
}

// One button serves all pages: before Page3 it turns the page, and on Page3 it returns to the
// objective screen rather than starting the game. Without a pager it returns at once.
void UIMinigameNavigation::OnGameInstructionGo()
{
    auto* pager = _howToPlayPage.Get();
    if (pager && pager->PageNum != HowToPlayNumberOfPage::Page3) {
        pager->OnPageSwipeForward();
        return;
    }
    if (auto* go = _goFromInstructionButton.Get())
        go->SetInteractable(false);
    ShowGameObjectiveScreen();
}

void UIMinigameNavigation::OnLetsGoButtonClicked()
{
    // Disabled first so that a second press cannot start the sequence again.
    if (auto* go = _goFromObjectiveButton.Get())
        go->SetInteractable(false);
    // With a prepare screen, play does not start here; it begins when ShowGamePlayScreen is called
    // later.
    if (auto* prepare = _gamePrepareScene.Get()) {
        HideAllExceptOne(prepare);
        return;
    }
    ShowGamePlayScreen();
}

void UIMinigameNavigation::ShowGamePlayScreen()
{
    // The play screen is active and the others hidden before the game starts, so a screen opened
    // from within StartGame is not closed again.
    HideAllExceptOne(_gamePresenter.Get());
    if (auto* game = Game())
        game->StartGame();
    Track(Event::MiniGameStarted);
}

// Shows the round number for kRoundScreenSeconds, then steps the game. A round of 0 or less, or a
// scene without a round screen, steps immediately.
void UIMinigameNavigation::ShowRoundScreen(int round)
{
    auto* screen = _gameRound.Get();
    if (round <= 0 || !screen) {
        OnShowRoundScreenEnd();
        return;
    }
    HideAllExceptOne(screen);
    // Runs after the screen is activated, because this search is not asked to include inactive
    // children.
    if (auto* number = screen->GetComponentInChildren<engine::Text>())
        number->SetText(std::to_string(round));
    engine::Ref<UIMinigameNavigation> self{this};
    // Hiding the round screen early cancels the timer, so the game is then not stepped from here.
    engine::rx::Timer(kRoundScreenSeconds)
        .TakeUntilDisable(ScreenLife::Of(screen))
        .TakeUntilDestroy(this)
        .Subscribe([self](int64_t) {
            if (self)
                self->OnShowRoundScreenEnd();
        });
}

void UIMinigameNavigation::OnShowRoundScreenEnd()
{
    // Hiding comes first: StepNextRound may open another screen, which a later call would close.
    HideAllExceptOne(_gamePresenter.Get());
    if (auto* game = Game())
        game->StepNextRound();
}

void UIMinigameNavigation::ShowRoundFeedbackScreen()
{
    auto* screen = _roundFeedback.Get();
    // A scene without this screen goes straight on to the next round instead of waiting for a
    // button that does not exist.
    if (!screen) {
        OnNextRoundFromFeedback();
        return;
    }
    // The contents are filled in before the screen appears.
    if (auto* feedback = GetFeedbackPresenter())
        feedback->ShowRoundFeedback();
    HideAllExceptOne(screen);
    BindUntilDeactivated(_nextRoundButton.Get(), screen, &UIMinigameNavigation::OnNextRoundFromFeedback);
}

void UIMinigameNavigation::OnNextRoundFromFeedback()
{
    Log("OnNextRoundFromFeedback");
    // Deactivating the screen ends the Next binding, so the next time it shows it can be bound
    // afresh without doubling.
    SetActive(_roundFeedback, false);
    if (auto* game = Game())
        game->StepNextRound();
}

// The popup lies over the current screen and hides nothing. The sound plays whether or not the
// popup exists.
void UIMinigameNavigation::ShowTimeUpPopup()
{
    if (_timeUpFx)
        AudioManager::PlaySFX(_timeUpFx, true);
    auto* popup = _timeUpPopup.Get();
    if (!popup)
        return;
    popup->SetActive(true);
    BindUntilDeactivated(_overtimeButton.Get(), popup, &UIMinigameNavigation::HandleContinueTimeUp);
}

void UIMinigameNavigation::HandleContinueTimeUp()
{
    Log("HandleContinueTimeUp");
    SetActive(_timeUpPopup, false);
    if (auto* game = Game())
        game->StepNextRound();
}

void UIMinigameNavigation::ShowIllustrateContext()
{
    // The overlay may hold this callback longer than this object lives, so it captures a checked
    // reference instead of the bare pointer.
    engine::Ref<UIMinigameNavigation> self{this};
    if (auto* context = _gameContextPresenter.Get())
        context->ShowContextWithIllustrate([self] {
            if (self)
                self->OnGameContextGo();
        });
}

void UIMinigameNavigation::ShowNonIllustrateContext()
{
    engine::Ref<UIMinigameNavigation> self{this};
    if (auto* context = _gameContextPresenter.Get())
        context->ShowContextNonIllustrate([self] {
            if (self)
                self->OnGameContextGo();
        });
}

void UIMinigameNavigation::OnGameContextGo()
{
    // The overlay is closed before the game resumes, so a context the game opens in response stays
    // visible.
    if (auto* context = _gameContextPresenter.Get())
        context->HideAll();
    if (auto* game = Game())
        game->OnResumeByContext();
}

void UIMinigameNavigation::OnCloseGame()
{
    auto* popup = _gamePausePopup.Get();
    // Without a pause popup there is nothing to confirm, so Exit leaves directly and counts as a
    // quit.
    if (!popup) {
        LeaveForMain(true);
        return;
    }
    // Further presses while the popup is open are ignored; they would pause the game again and
    // bind both buttons twice.
    if (popup->activeSelf())
        return;
    popup->SetActive(true);
    if (auto* game = Game())
        game->OnGamePaused();
    BindUntilDeactivated(_closeConfirmButton.Get(), popup, &UIMinigameNavigation::OnConfirmCloseGame);
    BindUntilDeactivated(_resumeGameButton.Get(), popup, &UIMinigameNavigation::OnResumeGame);
}

void UIMinigameNavigation::OnConfirmCloseGame()
{
    Log("OnConfirmCloseGame");
    LeaveForMain(true);
}

// Counterpart of the pause in OnCloseGame: hiding the popup ends both of its bindings, and then
// the game continues.
void UIMinigameNavigation::OnResumeGame()
{
    Log("OnResumeGame");
    SetActive(_gamePausePopup, false);
    if (auto* game = Game())
        game->OnGameResume();
}

// The result is built first, shown second and tracked last, because the event reads the score from
// the presenter.
void UIMinigameNavigation::ShowEndGameFeedbackScreen()
{
    if (auto* feedback = GetFeedbackPresenter())
        feedback->ShowGameFeedback();
    HideAllExceptOne(_gameFeedback.Get());
    BindUntilDeactivated(_gameContinueButton.Get(), _gameFeedback.Get(), &UIMinigameNavigation::OnNextGame);
    Track(Event::ResultScreenViewed);
}

// Continuing after the result is a normal end, so no quit is reported.
void UIMinigameNavigation::OnNextGame()
{
    Log("OnNextGame");
    LeaveForMain(false);
}

// The flag is not reset, so the first call decides both the move and the report: Continue followed
// by a confirmed exit loads the scene once and reports no quit.
void UIMinigameNavigation::LeaveForMain(bool reportQuit)
{
    if (_leaving)
        return;
    _leaving = true;
    engine::SceneManager::LoadScene(SceneNames::Main);
    if (reportQuit)
        Track(Event::MiniGameQuit);
}

void UIMinigameNavigation::OnReplayGame()
{
    Log("OnReplayGame");
    if (auto* scene = engine::SceneManager::GetActiveScene())
        engine::SceneManager::LoadScene(scene->name());
}

// Unlike OnLetsGoButtonClicked, this goes straight to play even when a prepare screen exists.
void UIMinigameNavigation::OnGameObjectiveGo()
{
    if (auto* go = _goFromObjectiveButton.Get())
        go->SetInteractable(false);
    ShowGamePlayScreen();
}

// Only locks the Go button; the screen does not change here.
void UIMinigameNavigation::OnGamePrepareHandle()
{
    if (auto* go = _goFromObjectiveButton.Get())
        go->SetInteractable(false);
}

void UIMinigameNavigation::OnMoreFeedback()
{
    Log("OnMoreFeedback");
}

// Values that cannot be determined are left out rather than sent empty. The day counts from 1, so
// session index 0 is reported as day 1.
platform::AnalyticsProperties UIMinigameNavigation::GameProperties() const
{
    platform::AnalyticsProperties properties;
    if (_gameData) {
        properties["name"] = GameTypeDefineParser::ToString(_gameData->GameType);
        properties["contentful_entry_id_or_url"] = _gameData->ContentfulId;
    }
    if (auto core = Core()) {
        if (auto module = core->CurrentTrainingModule())
            properties["module_name"] = module->Name;
        properties["day"] = core->GetCurrentTrainingSessionIndex() + 1;
    }
    return properties;
}

// Without an analytics service the event is dropped. The common properties are gathered at the
// time of the call, so they reflect the game data then current.
void UIMinigameNavigation::Track(Event event) const
{
    if (!AnalyticsServiceHelper::HasInstance())
        return;
    auto* analytics = AnalyticsServiceHelper::Instance();
    if (!analytics)
        return;
    auto properties = GameProperties();
    switch (event) {
    case Event::GameScreenViewed:
        analytics->TrackGameScreenViewed(properties);
        break;
    case Event::HowToPlayScreenViewed:
        analytics->TrackHowToPlayScreenViewed(properties);
        break;
    case Event::MiniGameStarted:
        analytics->TrackMiniGameStarted(properties);
        break;
    // Only this event adds the module id and the score; without a result presenter the score is
    // sent as 0.
    case Event::ResultScreenViewed: {
        if (auto core = Core())
            if (auto module = core->CurrentTrainingModule())
                properties["module_id"] = static_cast<int32_t>(module->DatabaseId);
        auto* feedback = GetFeedbackPresenter();
        properties["score"] = feedback ? feedback->GetScorePercent() : 0;
        analytics->TrackMiniGameResultScreenViewed(properties);
        break;
    }
    case Event::MiniGameQuit:
        analytics->TrackMiniGameQuit(properties);
        break;
    }
}
