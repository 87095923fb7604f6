/*
 * Fills one game tile from a game record and turns a tap on it into a delayed scene load.
 * Construct drives the tile: it finds the button, binds the tap once, then applies the lock, icon
 * and score looks in that order, because later steps override earlier ones. The tap passes the
 * game record through a timer to the static OnGameSelected, which needs no tile. HasScene is
 * checked both when the tile is filled and when it is tapped.
 */
#include "minigames/MiniGamePresenterV2.h"

#include "engine/Debug.h"
#include "engine/SceneManager.h"
#include "engine/render/Sprite.h"
#include "engine/rx/FrameStreams.h"
#include "foundation/DesignedWaits.h"
#include "model/CoreGameModel.h"
#include "model/MiniGameLocalModel.h"
#include "model/records/GameData.h"
#include "services/session/PersistentService.h"

#include <charconv>

void MiniGamePresenterV2::OnEnable()
{
    TakeButton();
}

// Keeps a button that is already set and searches the children only without one, so OnEnable and
// Construct may call it in either order and repeatedly.
void MiniGamePresenterV2::TakeButton()
{
    if (!_minigameButton)
        _minigameButton = GetComponentInChildren<engine::Button>(true);
}

void MiniGamePresenterV2::Construct(std::shared_ptr<GameData> gameData, const std::string& gameName,
                                    bool isPlayed, float score, bool isUnlocked)
{
    _trainingGameData = std::move(gameData);
    TakeButton();
    // Construct may run again on the same tile; without the flag each run would add another
    // subscription and one tap would start several loads. The flag stays false while no button is
    // found, so a later call can still bind.
    if (auto* button = _minigameButton.Get(); button && !_bound) {
        _bound = true;
        engine::Ref<engine::Button> buttonRef{button};
        engine::Ref<MiniGamePresenterV2> self{this};
        // The launch holds the game, not the tile: it goes on when the tile goes first. The click
        // binding ends with the button, which cannot be tapped once gone.
        button->OnClickAsObservable().TakeUntilDestroy(button).Subscribe(
            [self, buttonRef](const engine::rx::Unit&) {
                // The tile and its game are looked up at tap time, so a tap after a second
                // Construct starts the newer game.
                auto* tile = self.Get();
                if (!tile || !HasScene(tile->_trainingGameData))
                    return;
                if (auto* session = PersistentService::Instance())
                    session->PlayFullScreenLoadingIndicator();
                // Blocks a second tap during the delay, which would start another timer and load.
                if (auto* b = buttonRef.Get())
                    b->SetInteractable(false);
                auto game = tile->_trainingGameData;
                DesignedWaits::Timer("game tile load delay", kLoadDelaySeconds).Subscribe([game](int64_t) {
                    OnGameSelected(game);
                });
            });
    }
    if (auto* name = _gameName.Get())
        name->SetText(gameName);
    OnShowUnLockedState(isUnlocked);
    OnShowIconGame(_trainingGameData ? _trainingGameData->GameType : GameTypeDefine::None);
    // Must follow OnShowUnLockedState: on a played tile the played colour replaces the icon colour
    // set there.
    OnShowColorScore(score, isPlayed);
    // A kind without a scene cannot be played: the tap would hold the loading indicator for good.
    if (!HasScene(_trainingGameData)) {
        engine::Debug::LogError(
            "No scene for game type " +
                std::to_string(static_cast<int>(_trainingGameData ? _trainingGameData->GameType
                                                                  : GameTypeDefine::None)) +
                "; the tile of " + gameName + " cannot be played",
            gameObject());
        // Comes after OnShowUnLockedState, which would otherwise enable the button again for an
        // unlocked game.
        if (auto* button = _minigameButton.Get())
            button->SetInteractable(false);
    }
}

// False for a null game, a missing table or a kind the table does not list.
bool MiniGamePresenterV2::HasScene(const std::shared_ptr<GameData>& gameData)
{
    auto* table = MiniGameLocalModel::Instance();
    return gameData && table && table->GetMiniGameData(gameData->GameType);
}

void MiniGamePresenterV2::OnShowUnLockedState(bool isUnlocked)
{
    if (auto* button = _minigameButton.Get())
        button->SetInteractable(isUnlocked);
    const engine::Color color = isUnlocked ? _iconColor.unlockedColor : _iconColor.lockedColor;
    if (auto* icon = _icon.Get())
        icon->SetColor(color);
    if (auto* border = _iconBorder.Get())
        border->SetColor(color);
}

void MiniGamePresenterV2::OnShowIconGame(GameTypeDefine gameType)
{
    auto* table = MiniGameLocalModel::Instance();
    const std::string* iconName = table ? table->GetGameIcon(gameType) : nullptr;
    if (!iconName) {
        engine::Debug::LogWarning("No icon for game type " + std::to_string(static_cast<int>(gameType)),
                                  gameObject());
        // The icon keeps the sprite it already has.
        return;
    }
    if (auto* icon = _icon.Get())
        icon->SetSprite(engine::Sprite::Placeholder(*iconName, 64, 64));
}

// An unplayed tile hides the score and percent sign and returns before the score is used.
void MiniGamePresenterV2::OnShowColorScore(float score, bool isPlayed)
{
    auto show = [](const engine::Ref<engine::Text>& text, bool on) {
        if (auto* t = text.Get())
            t->gameObject()->SetActive(on);
    };
    show(_scoreText, isPlayed);
    show(_percentSymbol, isPlayed);
    if (!isPlayed)
        return;
    if (auto* text = _scoreText.Get())
        text->SetText(ScoreText(score));
    if (auto* icon = _icon.Get())
        icon->SetColor(_iconColor.playedColor);
    const engine::Color band = BandColor(_gameScoreColor, score);
    if (auto* disc = _iconBackground.Get())
        disc->SetColor(band);
    if (auto* text = _scoreText.Get())
        text->SetColor(band);
    if (auto* percent = _percentSymbol.Get())
        percent->SetColor(band);
}

// Looks the scene up again when the delay has passed; if there is no entry, nothing loads and the
// current game stays as it was.
void MiniGamePresenterV2::OnGameSelected(const std::shared_ptr<GameData>& gameData)
{
    if (!gameData)
        return;
    auto* table = MiniGameLocalModel::Instance();
    const auto* entry = table ? table->GetMiniGameData(gameData->GameType) : nullptr;
    if (!entry) {
        engine::Debug::LogError("No scene for game type " +
                                std::to_string(static_cast<int>(gameData->GameType)) + " of game " +
                                gameData->Name);
        return;
    }
    engine::SceneManager::LoadSceneAsync(entry->SceneName);
    if (auto* session = PersistentService::Instance())
        if (const auto& core = session->GetCoreGameModel())
            core->SetCurrentTrainingGame(gameData);
}

std::string MiniGamePresenterV2::ScoreText(float score)
{
    char buffer[32];
    // to_chars writes no terminating zero, so the string is built from the end pointer it returns.
    // The shortest form of any float fits in 32 characters.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, score);
    return std::string(buffer, result.ptr);
}

// Each test relies on the ones before it, and fractions fall into the next band up: 49.5 is low,
// 50 and 64 are mediumScore2, 64.5 and 79 are mediumScore1, 79.5 is high.
engine::Color MiniGamePresenterV2::BandColor(const ScoreColor& colors, float score)
{
    if (score < 50)
        return colors.lowScore;
    if (score <= 64)
        return colors.mediumScore2;
    if (score <= 79)
        return colors.mediumScore1;
    return colors.highScore;
}
