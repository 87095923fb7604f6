#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

#include <memory>

struct GameData;
class UIMinigameNavigation;

// The optional screen between the objective and play: Continue starts the game, Exit leaves for
// "Main" without reporting a quit.
class GamePreparePresenter : public engine::Component {
public:
    static constexpr const char* kLogTag = "GamePreparePresenter";

    engine::Ref<engine::Image> _background;
    engine::Ref<engine::Button> _exitButton;
    engine::Ref<engine::Button> _continueButton;
    engine::Ref<UIMinigameNavigation> _navigation;

    void setGameData(std::shared_ptr<GameData> gameData);
    void setBackgroundImage();
    void OnContinueButtonClicked();
    void OnConfirmCloseGame();

protected:
    void OnEnable() override;

private:
    std::shared_ptr<GameData> _gameData;
};
