#pragma once

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"
#include "minigames/frame/FeedbackPresenter.h"

#include <string>
#include <vector>

// The 2D role-play game's result presenter. The round feedback lists the last round's lines in
// the order they came, coloured, under the title "{first label} {rounds} {second label}" taken
// from the two localisation labels on its title text. The result screen shows one row per round
// (its number, right and wrong counts) in round order before the list's marker, and no totals.
//
// Rounding: the percentage, its banner and GetScorePercent all take the integer part of
// score x 100 / maximum (the score records round half to even).
class Roleplay2DFeedbackPresenter : public FeedbackPresenter {
public:
    static constexpr const char* kLogTag = "Roleplay2DFeedbackPresenter";

    // A template with a RolePlay2DEndGameFeedbackItem.
    engine::Prefab _endgameFeedbackItem;
    // Carries two LocalizedTextLabel components, whose keys give the title's two texts.
    engine::Ref<engine::Text> _roundFeedbackTitle;

    // The presenter on the holder with the standard round-result row (for the scene builder).
    static FeedbackPresenter* AddTo(engine::GameObject* holder);

    void ShowRoundFeedback() override;
    void HideRoundFeedback() override;
    void ShowGameFeedback() override;
    void HideGameFeedback() override {}
    void GameScore(int score, int maxScore) override;

    void ClearRoundFeedback();
    void GenerateRoundFeedback();
    void GenerateGameFeedback();
    // Removes the result rows and forgets the score; the frame never calls it.
    void ClearGameFeedback();

    const std::vector<engine::Ref<engine::GameObject>>& RoundRows() const { return _roundObjects; }
    const std::vector<engine::Ref<engine::GameObject>>& ResultRows() const { return _gameObjects; }

private:
    std::string RoundTitle() const;
};
