#pragma once

#include "engine/Vector2.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class GameObject;
class Text;
} // namespace engine
class FeedbackPresenter;
class InfomationResponse;
class ProgressTimeBar;
class QuizGamePresenter;
class ResponseButton;
class ScoreAnimation;
class UIMinigameNavigation;

// Builds a standard game scene in code: the canvas and event system, the loading overlay, and every
// screen of the frame with its tag, child paths and button names. The play screen's own parts come
// from the kind's builder. Screens are drawn in hierarchy order: the play screen first, then the
// other screens and the overlays, each with a full-screen background that takes the touches meant
// for what lies under it.
class GameSceneBuilder {
public:
    struct Options {
        bool prepare{false};
        bool round{false};
        bool roundFeedback{false};
        bool roundFeedbackPopup{false};
        // A timed game has a time-over popup.
        bool timed{true};
        // Off: nothing is wired and every screen starts active, so the frame finds them by tag.
        bool wire{true};
        // Adds the kind's result presenter to its holder; none adds the standard one.
        std::function<FeedbackPresenter*(engine::GameObject* holder)> feedbackPresenter;
    };
    struct Built {
        UIMinigameNavigation* frame{nullptr};
        FeedbackPresenter* feedback{nullptr};
        engine::GameObject* canvas{nullptr};
        engine::GameObject* play{nullptr};
    };
    // Fills the play screen (the frame's object and the result presenter exist by then).
    using PlayBuilder = std::function<void(engine::GameObject* play, Built& built)>;

    static Built Build(const Options& options, const PlayBuilder& play);

    // Parts the kinds' play screens share.
    // The game's frame, and its name, round, score and clock along the top of the play screen.
    static void AddGameHeader(engine::GameObject* play, QuizGamePresenter* game, const Built& built);
    static ProgressTimeBar* AddTimeBar(engine::GameObject* parent, engine::Vector2 at);
    static ScoreAnimation* AddScore(engine::GameObject* parent, engine::Vector2 at);
    // An answer tile: a background that takes touches, its caption, and a number badge.
    static ResponseButton* AddAnswerTile(engine::GameObject* parent, const std::string& name, int number,
                                         engine::Vector2 at, engine::Vector2 size);
    static engine::Button* AddButton(engine::GameObject* parent, const std::string& name,
                                     const std::string& key, const std::string& fallback, engine::Vector2 at);
    static engine::Text* AddText(engine::GameObject* parent, const std::string& name, engine::Vector2 at,
                                 engine::Vector2 size, const std::string& text = {});
    // The frame's objective screen ("GameObjective") and three-page how-to-play screen
    // ("GameInstruction", with its pager), for scenes that build their own frame.
    static engine::GameObject* AddObjectiveScreen(engine::GameObject* canvas, bool active);
    static engine::GameObject* AddInstructionScreen(engine::GameObject* canvas, bool active);
};
