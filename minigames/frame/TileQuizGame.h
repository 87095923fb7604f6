#pragma once

#include "minigames/content/PlayableQuestion.h"
#include "minigames/frame/AnswerTiles.h"
#include "minigames/frame/QuizGameOf.h"

#include <algorithm>
#include <memory>
#include <string>

// A quiz game of answer tiles whose questions are `Record`s with one correct answer among wrong
// ones: a question plays when it is of that kind and has its correct answer, and its wrong answers
// beyond the tiles are dropped when the game loads (never the correct one), so the right answer is
// always on screen.
template <class GameModel, class Question, class Record>
class TileQuizGame : public QuizGameOf<GameModel, Question> {
public:
    AnswerTiles _answerTiles;

    void EnableInteractive() { _answerTiles.SetInteractive(true); }
    void DisableInteractive() { _answerTiles.SetInteractive(false); }
    void DisableAllExceptOne(int exceptID) { _answerTiles.DisableAllExceptOne(exceptID); }

protected:
    // An answer given: its sound, the tiles still, and the chosen one lit right or wrong.
    void ShowAnswered(int index, bool right)
    {
        this->PlayAnswerSound();
        DisableInteractive();
        _answerTiles.PlayAnswered(index, right);
    }

    // The kind's name in the reason a question of another kind is skipped.
    virtual const char* QuestionKind() const = 0;

    std::shared_ptr<QuestionAndAnswerData> CheckQuestion(const std::shared_ptr<QuestionAndAnswerData>& record,
                                                         std::string& reason) override
    {
        return PlayableQuestion<Record>(record, static_cast<size_t>(std::max(_answerTiles._maxTiles - 1, 0)),
                                        QuestionKind(), this->LogTag(), reason, this);
    }
};
