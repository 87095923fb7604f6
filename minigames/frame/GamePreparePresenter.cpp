/*
 * Connects the Continue and Exit buttons to the navigation while the object is enabled, and takes
 * the background picture from the skill of the game it is given.
 */
#include "minigames/frame/GamePreparePresenter.h"

#include "engine/SceneManager.h"
#include "engine/render/Sprite.h"
#include "minigames/frame/UIMinigameNavigation.h"
#include "model/records/GameData.h"
#include "services/scenes/SceneNames.h"

void GamePreparePresenter::OnEnable()
{
    engine::Ref<GamePreparePresenter> self{this};
    // Subscriptions are made on each enable and dropped on disable, so a press still gives one
    // call after the screen has been shown again.
    if (auto* exit = _exitButton.Get())
        exit->OnClickAsObservable().TakeUntilDisable(this).Subscribe([self](const engine::rx::Unit&) {
            if (self)
                self->OnConfirmCloseGame();
        });
    if (auto* go = _continueButton.Get())
        go->OnClickAsObservable().TakeUntilDisable(this).Subscribe([self](const engine::rx::Unit&) {
            if (self)
                self->OnContinueButtonClicked();
        });
}

void GamePreparePresenter::setGameData(std::shared_ptr<GameData> gameData)
{
    _gameData = std::move(gameData);
    setBackgroundImage();
}

void GamePreparePresenter::setBackgroundImage()
{
    // If the image, the game or its skill is absent, the picture stays as it is.
    if (auto* image = _background.Get(); image && _gameData && _gameData->Skill)
        image->SetSprite(_gameData->Skill->GetGradientBackgroundSprite());
}

void GamePreparePresenter::OnContinueButtonClicked()
{
    if (auto* navigation = _navigation.Get())
        navigation->ShowGamePlayScreen();
}

void GamePreparePresenter::OnConfirmCloseGame()
{
    if (auto* navigation = _navigation.Get())
        navigation->LeaveForMain(false);
    else
        engine::SceneManager::LoadScene(SceneNames::Main);
}
