/*
 * Takes a quiz game by touch from the episode's tile to its posted score records. The constructor
 * hands the base world a callback that edits the season data, OpenGame() goes as far as the
 * objective screen, and Play() taps on into the game. From there tests answer by the text on the
 * tiles and read the result back through tags, object paths and the backend's scores. Touches and
 * path lookups go through ui(), which follows the current driver.
 */
#pragma once

// Season One's quiz tile (game 1001, session 100) turned into the given kind with the given
// questions (and rounds, for the kinds that play rounds), played through the real session against
// the local backend.
#include "engine/GameObject.h"
#include "engine/testing/UiDriver.h"
#include "minigames/MiniGamePresenterV2.h"
#include "minigames/MinigameTags.h"
#include "tests/training/TrainingWorld.h"

#include <memory>
#include <string>
#include <vector>

namespace quiz_test {

using training_test::json;

class QuizGameWorld : public training_test::TrainingWorld {
public:
    // The callback captures copies and not `this`, because the members of this class, _scene among
    // them, are not yet built while the base constructor runs.
    QuizGameWorld(std::string kind, std::string scene, json questions, json rounds = nullptr)
        : TrainingWorld(true, false,
                        [kind, questions, rounds](json& season) {
                            for (auto& game : season["elx"]["value"]["games"])
                                if (game["databaseId"] == "1001") {
                                    game["gameTemplateType"] = kind;
                                    game["questionsAnswers"] = questions;
                                    // Without rounds the tile keeps whatever rounds entry the
                                    // season data already has.
                                    if (!rounds.is_null())
                                        game["rounds"] = rounds;
                                    game["objective"] = {"Listen well"};
                                    game["howToPlay"] = {"Read", "Tap", "Learn"};
                                    game["skill"] = {{"databaseId", 7},
                                                     {"contentfulId", "sk-7"},
                                                     {"category", "Selling"},
                                                     {"backgroundColor", "#FF8800"},
                                                     {"iconVisitedColor", "#223344"}};
                                }
                        }),
          _scene{std::move(scene)}
    {}

    // From the episode's tile to the game's objective screen.
    bool OpenGame()
    {
        platform::PlayerPrefs::SetInt("RecentEpisode", 0);
        auto* training = RunToTraining();
        if (!training)
            return false;
        auto tiles = training->CurrentOptionalGames();
        // Any count other than one fails here, so that a changed season can't lead the test to
        // another tile.
        if (tiles.size() != 1 || !ui().Tap(tiles[0]->_minigameButton->gameObject()))
            return false;
        if (!RunUntilScene(_scene, 5))
            return false;
        // An active screen may not take touches yet; these waits let the "Go" that Play() sends
        // next get through.
        Settle(5);
        WaitUntilTappable();
        return Showing(MinigameTags::GameObjectiveTag);
    }
    // Objective, then "Go" into play.
    bool Play() { return OpenGame() && Tap("Go") && Showing(MinigameTags::GameScreenTag); }
    engine::testing::UiDriver& ui()
    {
        // A UiDriver is tied to one TestDriver, so it is rebuilt when `driver` has been replaced.
        // _uiDriver is kept for this comparison alone.
        if (!_ui || _uiDriver != driver.get()) {
            _uiDriver = driver.get();
            _ui = std::make_unique<engine::testing::UiDriver>(*driver);
        }
        return *_ui;
    }
    bool Tap(const std::string& label)
    {
        bool tapped = ui().TapLabel(label);
        // Runs one frame so that the next check sees the effect of the tap.
        driver->Step();
        return tapped;
    }
    bool Showing(const char* tag) const
    {
        for (auto* go : engine::GameObject::FindGameObjectsWithTag(tag))
            if (go->activeInHierarchy())
                return true;
        return false;
    }
    // Taps the right answer of a game of text answers, or another of its answers, once the tiles
    // take touches.
    template <class Game> bool AnswerWith(Game* game, bool right)
    {
        const std::string correct = game->CurrentQuestion()->CorrectResponse->Answer;
        std::string pick = correct;
        // Ends on the last answer that differs from the right one. If there is no such answer, the
        // pick stays the right one.
        if (!right)
            for (auto& option : game->CurrentAnswers())
                if (option != correct)
                    pick = option;
        driver->Advance(0.25);
        return Tap(pick);
    }
    bool Active(const std::string& path) { return ui().IsActive(ui().Find(path)); }
    std::string TextAt(const std::string& path) { return ui().TextOf(ui().Find(path)); }
    std::vector<json> Scores() const { return progress.Scores(backend->TraineeId()); }
    bool Posted(size_t count)
    {
        // True from `count` records upwards, so a test that needs an exact number checks the size
        // as well.
        return RunUntil([&] { return Scores().size() >= count; }, 5);
    }

private:
    std::string _scene;
    engine::testing::TestDriver* _uiDriver{nullptr};
    std::unique_ptr<engine::testing::UiDriver> _ui;
};

inline json Response(const std::string& answer, int number = 0, const std::string& feedback = {})
{
    return {{"Answer", answer}, {"Feedback", feedback}, {"QuestionNumber", std::to_string(number)}};
}

} // namespace quiz_test
