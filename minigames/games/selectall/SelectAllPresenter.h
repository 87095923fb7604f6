#pragma once

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/rx/Subscription.h"
#include "minigames/frame/QuizGameOf.h"

#include <memory>
#include <vector>

namespace engine {
class Button;
}
class ButtonViewResponse;
class QnASelectAllModel;
class SelectAllFeedbackPresenter;
class SelectAllModel;
class ViewResponse;

// The select-all game: each question first alone in a popup, then its options in two columns,
// right and wrong shuffled together; a touch selects or unselects, Submit judges every shown
// option (a right one selected or a wrong one left out scores a point).
//
// Only questions of two or four options with at least one right option are played (others are
// skipped when the game loads); every question shows its rows again, and only shown options count
// in the maxima.
class SelectAllPresenter : public QuizGameOf<SelectAllModel, QnASelectAllModel> {
public:
    static constexpr const char* kLogTag = "SelectAllPresenter";
    static constexpr float kEffectSeconds = 0.2f;
    static constexpr double kNextQuestionSeconds = 1;

    // Row r of the grid is cell r of each column.
    std::vector<engine::Ref<ViewResponse>> _leftColumn;
    std::vector<engine::Ref<ViewResponse>> _rightColumn;
    engine::Ref<engine::GameObject> _questionPopup;
    engine::Ref<engine::Text> _questionContent;
    engine::Ref<engine::Button> _enterQuestionButton;
    engine::Ref<engine::Button> _submitButton;
    std::shared_ptr<AudioObject> _selectSFXObject;
    int _maxAnswerActive{2};

    SelectAllPresenter();
    ~SelectAllPresenter() override;

    void StartGame() override;
    void StepNextQuestion() override;
    void SetupView() override;
    void ResetView() override;
    void HandleContext() override {}

    void GenerateAnswerResponses();
    void ShowQuestionPopup();
    void DoEnterQuestion();
    void OnAnswerSelected(engine::GameObject* cell);
    void ResetSubmitState();
    void DoSubmit();

protected:
    const char* LogTag() const override { return kLogTag; }
    std::shared_ptr<QuestionAndAnswerData> CheckQuestion(const std::shared_ptr<QuestionAndAnswerData>& record,
                                                         std::string& reason) override;
    int GameMaxRawScore() const override;

private:
    // The cells of the handled rows, left before right in each row.
    std::vector<ViewResponse*> Cells() const;
    SelectAllFeedbackPresenter* ResultPresenter() const;
    void SetCellsInteractable(bool on);

    std::vector<int> _selectedViewIndies;
    std::vector<engine::Connection> _cellBindings;
    engine::rx::Subscription _enterBinding;
};
