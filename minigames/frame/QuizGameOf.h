#pragma once

#include "minigames/frame/QuizGamePresenter.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

// A quiz game that plays the questions of a model of its own: `GameModel` is made from the game
// and the kept records (or made from the game, then given the records by GetQuestionAnswerData)
// and lists its questions in `questionAnswers`, and
// `Question` is the kind of the question on screen. The model's build, its question count and
// the content id the records name are said here once for every such game.
//
// The definitions below read the model and the question, so a game defines its constructor and
// destructor where both are complete (its own source file), as it does for the model it holds.
template <class GameModel, class Question> class QuizGameOf : public QuizGamePresenter {
public:
    const GameModel* Model() const { return _gameModel.get(); }
    const std::shared_ptr<Question>& CurrentQuestion() const { return _currentQA; }

protected:
    void BuildModel(const std::shared_ptr<GameData>& gameData,
                    const std::vector<std::shared_ptr<QuestionAndAnswerData>>& questions) override
    {
        // A model that takes the records when it is made is made with them.
        if constexpr (std::is_constructible_v<GameModel, const std::shared_ptr<GameData>&,
                                              const std::vector<std::shared_ptr<QuestionAndAnswerData>>&>) {
            _gameModel = std::make_unique<GameModel>(gameData, questions);
        } else {
            _gameModel = std::make_unique<GameModel>(gameData);
            _gameModel->GetQuestionAnswerData(questions);
        }
    }

    int QuestionCount() const override
    {
        return _gameModel ? static_cast<int>(_gameModel->questionAnswers.size()) : 0;
    }

    std::string CurrentQuestionContentfulId() const override
    {
        if (!_currentQA)
            return {};
        // The run-time models spell the id in lower camel case, the content records as they come.
        if constexpr (requires(const Question& question) { question.contentfulId; })
            return _currentQA->contentfulId;
        else
            return _currentQA->ContentfulId;
    }

    std::unique_ptr<GameModel> _gameModel;
    std::shared_ptr<Question> _currentQA;
};
