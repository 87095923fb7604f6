/*
 * Runs one episode card: it fills the card from a session and the player's progress, raises a
 * signal when the card is selected, and launches the role-play. Construct stores the data, binds
 * the buttons once and chooses which of them to show. A launch button shows the loading indicator,
 * waits for the launch delay and ends in LaunchRoleplay, which is static so that the episode
 * banner can use it too. Selecting or deselecting the card delegates the movement of the shared
 * content to _slide, whose steps come back through the small methods at the end.
 */
#include "training/EpisodePresenterV2.h"

#include "engine/Debug.h"
#include "engine/SceneManager.h"
#include "engine/rx/FrameStreams.h"
#include "foundation/DesignedWaits.h"
#include "model/CoreGameModel.h"
#include "model/MiniGameLocalModel.h"
#include "model/ScenarioBadgesAsset.h"
#include "model/records/TrainingSessionData.h"
#include "services/scenes/ScenesManager.h"
#include "services/session/PersistentService.h"
#include "services/ui/widgets/ResizeByReferencedRectTransform.h"
#include "training/TrainingText.h"

#include <algorithm>

namespace {

void SetButtonShown(const engine::Ref<engine::Button>& button, bool shown)
{
    if (auto* b = button.Get())
        b->gameObject()->SetActive(shown);
}

} // namespace

// Looks at the first three entries only and drops empty and repeated skills among them without
// drawing on later ones. With skills A, A, B, C the text lists A and B: the second A is a repeat
// and C is never reached.
std::string EpisodePresenterV2::CoreSkillsText(const GameData& rolePlay)
{
    std::vector<std::string> listed;
    std::string text;
    const size_t count = std::min<size_t>(rolePlay.Skills.size(), 3);
    for (size_t i = 0; i < count; ++i) {
        const auto& entry = rolePlay.Skills[i];
        if (!entry || entry->Skill.empty() ||
            std::find(listed.begin(), listed.end(), entry->Skill) != listed.end())
            continue;
        listed.push_back(entry->Skill);
        text += "\u2022 " + entry->Skill + "\n";
    }
    return text;
}

void EpisodePresenterV2::Construct(const std::shared_ptr<TrainingSessionData>& sessionData, int episodeIndex,
                                   engine::GameObject* episodeMinigameObjects,
                                   engine::RectTransform* episodeContent,
                                   engine::RectTransform* episodeHeader, const std::string& roleplayName,
                                   std::optional<GameProgress> rolePlayGameProgress)
{
    _sessionData = sessionData;
    _roleplayGame = sessionData ? sessionData->SimsGame() : nullptr;
    _episodeIndex = episodeIndex;
    _episodeMinigameObjects = episodeMinigameObjects;
    // Has to happen before the card is selected or deselected, as those calls run the slide on
    // this content and header.
    _slide.Attach(episodeContent, episodeHeader);
    _rolePlayGameProgress = rolePlayGameProgress;

    // The role-play's own name wins; roleplayName is used only for a session that has none.
    if (auto* title = _episodeTitle.Get())
        title->SetText(_roleplayGame ? _roleplayGame->Name : roleplayName);
    if (auto* description = _episodeDescription.Get())
        description->SetText(_roleplayGame ? _roleplayGame->StoryDescription : std::string{});
    if (auto* background = _background.Get(); background && _roleplayGame && _roleplayGame->SeasonScreenImage)
        background->SetSprite(_roleplayGame->SeasonScreenImage->Sprite());
    // Indexes count from 0 and the displayed number from 1, so index 0 is shown as episode 1.
    if (auto* order = _episodeOrderNumber.Get())
        order->SetText(TrainingText::Numbered(order, episodeIndex + 1, TrainingText::kEpisodeFallback));
    if (auto* skills = _episodeCoreSkills.Get())
        skills->SetText(_roleplayGame ? CoreSkillsText(*_roleplayGame) : std::string{});

    // Subscribed on the first Construct only, since a repeat would make one press launch or select
    // several times. The handlers reach the card through self and use its current fields, so a
    // later Construct needs no new binding.
    if (!_bound) {
        _bound = true;
        engine::Ref<EpisodePresenterV2> self{this};
        for (const auto* ref : {&_roleplayButton, &_roleplayQuickplayButton, &_roleplayQuickreplayButton}) {
            auto* button = ref->Get();
            if (!button)
                continue;
            button->OnClickAsObservable().TakeUntilDestroy(this).Subscribe([self](const engine::rx::Unit&) {
                auto* card = self.Get();
                if (!card)
                    return;
                if (auto* session = PersistentService::Instance())
                    session->PlayFullScreenLoadingIndicator();
                // The timer is tied to the card, so a card destroyed during the delay launches
                // nothing.
                DesignedWaits::Timer("episode card launch delay", kLaunchDelaySeconds)
                    .TakeUntilDestroy(card)
                    .Subscribe([self](int64_t) {
                        if (auto* c = self.Get())
                            c->OnQuickPlayGame();
                    });
            });
        }
        if (auto* button = _episodeButton.Get())
            button->OnClickAsObservable().TakeUntilDestroy(this).Subscribe([self](const engine::rx::Unit&) {
                // The card does not select itself. It emits its index, and whoever listens is
                // expected to call OnEpisodeSelected.
                if (auto* card = self.Get())
                    card->_episodeSelected.Emit(card->_episodeIndex);
            });
    }

    if (!_roleplayGame) {
        // Nothing to launch: a session without a role-play shows no role-play buttons.
        SetButtonShown(_roleplayButton, false);
        SetButtonShown(_roleplayQuickplayButton, false);
        SetButtonShown(_roleplayQuickreplayButton, false);
        return;
    }
    // Played games swap quick play for quick replay and reveal the award and score. With no
    // progress, or an unplayed game, this block is passed over and those objects keep the state
    // they already have.
    if (_rolePlayGameProgress && _rolePlayGameProgress->IsPlayed()) {
        SetButtonShown(_roleplayQuickplayButton, false);
        SetButtonShown(_roleplayQuickreplayButton, true);
        // Null without a badge asset. The award and score are still shown then, but keep their
        // present picture and colour.
        const ScenarioBadgeData* tier =
            _badgesDataReference
                ? _badgesDataReference->GetBadgeData(_rolePlayGameProgress->HighestScore, true)
                : nullptr;
        if (auto* icon = _iconAward.Get()) {
            icon->gameObject()->SetActive(true);
            if (tier)
                icon->SetSprite(engine::Sprite::Placeholder(tier->bagdeAwardIcon, 64, 64));
        }
        if (auto* score = _percentScoreText.Get()) {
            score->gameObject()->SetActive(true);
            score->SetText(std::to_string(_rolePlayGameProgress->HighestScore) + "%");
            if (tier)
                score->SetColor(tier->badgeColor);
        }
    }
}

void EpisodePresenterV2::Start()
{
    engine::Ref<EpisodePresenterV2> self{this};
    // Once, at the end of the first frame; the button re-fits its label a frame later.
    engine::rx::EveryEndOfFrame().First().TakeUntilDestroy(this).Subscribe([self](int64_t) {
        auto* card = self.Get();
        // The flag is set before the button is looked up, so the label is fitted at most once per
        // card, even when the button is missing.
        if (!card || card->_isDirtyUpdateButtonSize)
            return;
        card->_isDirtyUpdateButtonSize = true;
        auto* button = card->_roleplayQuickplayButton.Get();
        if (!button)
            return;
        if (auto* label = button->GetComponentInChildren<engine::Text>(true))
            label->SetText(TrainingText::Localized(TrainingText::LabelKey(label), label->text()));
        // The button may be destroyed before the next frame while the card lives on, hence a Ref
        // of its own and not a captured pointer.
        engine::Ref<engine::Button> buttonRef{button};
        engine::rx::NextFrame().TakeUntilDestroy(card).Subscribe([buttonRef](int64_t) {
            if (auto* b = buttonRef.Get())
                if (auto* resize = b->GetComponent<ResizeByReferencedRectTransform>())
                    resize->ForceUpdateSize(true);
        });
    });
}

void EpisodePresenterV2::OnQuickPlayGame()
{
    LaunchRoleplay(_roleplayGame, _episodeIndex);
}

// Makes the game current in the core model and starts loading its scene. Without a game or a core
// model it returns before changing anything.
void EpisodePresenterV2::LaunchRoleplay(const std::shared_ptr<GameData>& game, int episodeIndex,
                                        const std::string& sceneName)
{
    auto* session = PersistentService::Instance();
    auto core = session ? session->GetCoreGameModel() : nullptr;
    if (!game || !core)
        return;
    // The game leads to its session and the session to its module. If the session is not found,
    // both are set to null, so nothing from an earlier launch stays current.
    auto sessionData = core->FindSessionDataById(game->TrainingSessionId);
    auto module = sessionData ? core->FindModuleDataBySession(*sessionData) : nullptr;
    core->SetCurrentTrainingModule(module);
    core->SetCurrentTrainingSession(sessionData);
    auto* table = MiniGameLocalModel::Instance();
    const auto* entry = table ? table->GetMiniGameData(game->GameType) : nullptr;
    // A scene name given by the caller takes precedence over the one listed for the game type.
    // With neither, no load is started and the error names the game and its type.
    if (!sceneName.empty())
        engine::SceneManager::LoadSceneAsync(sceneName);
    else if (entry)
        engine::SceneManager::LoadSceneAsync(entry->SceneName);
    else
        engine::Debug::LogError("No scene for game type " + std::to_string(static_cast<int>(game->GameType)) +
                                " of game " + game->Name);
    core->SetCurrentTrainingGame(game);
    // Records the training panel with this episode's index, which is where the launched episode's
    // position is kept outside the card.
    if (auto* scenes = ScenesManager::Instance())
        scenes->SetCurrentPanel("Training", "", "", episodeIndex, -1);
}

// Makes this card's session the current one before the slide starts. The transition is chosen by
// the caller, whereas deselecting always uses Out.
void EpisodePresenterV2::OnEpisodeSelected(SlideTransition transition)
{
    if (auto* session = PersistentService::Instance())
        if (const auto& core = session->GetCoreGameModel())
            core->SetCurrentTrainingSession(_sessionData);
    // A card without session data logs id 0.
    engine::Debug::Log("Current session id: " + std::to_string(_sessionData ? _sessionData->DatabaseId : 0));
    _slide.Run(this, _episodeMinigameObjects.Get(), transition);
}

void EpisodePresenterV2::OnEpisodeDeselect()
{
    _slide.Run(this, _episodeMinigameObjects.Get(), SlideTransition::Out);
}

// Skips the Run used by the other two, so it takes neither a transition nor the card's minigame
// objects.
void EpisodePresenterV2::OnEpisodeDeselectImmediately()
{
    _slide.DeselectImmediately();
}

// This and the next three methods are the slide's way back into the card: progress values and
// completions go straight to _slide, which holds the state of the movement. The card keeps none of
// its own.
void EpisodePresenterV2::OnUpdateEpisodeContentTranslate(float x)
{
    _slide.Translate(x);
}

void EpisodePresenterV2::OnCompleteEpisodeContentTranslate()
{
    _slide.CompleteTranslate();
}

void EpisodePresenterV2::OnUpdateEpisodeContentAlpha(float alpha)
{
    _slide.SetAlpha(alpha);
}

void EpisodePresenterV2::OnCompleteEpisodeContentAlpha()
{
    _slide.CompleteAlpha();
}
