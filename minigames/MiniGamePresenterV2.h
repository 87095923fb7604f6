#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "minigames/IconColor.h"
#include "minigames/ScoreColor.h"
#include "model/records/GameTypeDefine.h"

#include <memory>
#include <string>

struct GameData;

// One game tile of an episode's game list: the game's name, its kind's icon, whether it can be
// played, and once played the best score coloured by band. A tap shows the full-screen loading
// indicator and, a moment later, loads the kind's scene with the game made current.
class MiniGamePresenterV2 : public engine::Component {
public:
    static constexpr double kLoadDelaySeconds = 0.3;

    engine::Ref<engine::Button> _minigameButton;
    ScoreColor _gameScoreColor{};
    IconColor _iconColor{};
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::GameObject> _wholeIcon;
    engine::Ref<engine::Image> _iconBackground;
    engine::Ref<engine::Image> _iconBorder;
    engine::Ref<engine::Text> _gameName;
    engine::Ref<engine::Text> _scoreText;
    engine::Ref<engine::Text> _percentSymbol;

    void Construct(std::shared_ptr<GameData> gameData, const std::string& gameName, bool isPlayed,
                   float score, bool isUnlocked);
    // Whether the game's kind has a scene in the game table.
    static bool HasScene(const std::shared_ptr<GameData>& gameData);
    // Loads the kind's scene without waiting and makes the game current.
    static void OnGameSelected(const std::shared_ptr<GameData>& gameData);

    void OnShowUnLockedState(bool isUnlocked);
    void OnShowIconGame(GameTypeDefine gameType);
    void OnShowColorScore(float score, bool isPlayed);

    const std::shared_ptr<GameData>& TrainingGameData() const { return _trainingGameData; }
    engine::GameObject* HighlightedIcon() const { return _wholeIcon.Get(); }

    // The score in its shortest decimal form: 85 reads "85", 85.5 reads "85.5".
    static std::string ScoreText(float score);
    // The band of a played score.
    static engine::Color BandColor(const ScoreColor& colors, float score);

protected:
    void OnEnable() override;

private:
    void TakeButton();

    std::shared_ptr<GameData> _trainingGameData;
    bool _bound{false};
};
