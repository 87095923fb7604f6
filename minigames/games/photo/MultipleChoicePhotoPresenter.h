#pragma once

#include "engine/Ref.h"
#include "minigames/frame/AnswerTiles.h"
#include "minigames/frame/QuizGamePresenter.h"

#include <memory>
#include <vector>

class MultipleChoicePhotoModel;
class QnAMultipleChoiceImageModel;
class ResponseReactiveProperty;

// The photo multiple-choice game: the questions in content order, each with up to four tiles of
// a picture and a caption, laid out by the options' position numbers or shuffled when the content
// gives none. One tap answers; the tiles take touches as soon as a question shows. Tiles beyond a
// question's options are hidden, so a stale caption can never be tapped.
class MultipleChoicePhotoPresenter : public QuizGamePresenter {
public:
    static constexpr const char* kLogTag = "MultipleChoicePhotoPresenter";
    static constexpr int _maxResponse = 4;
    static constexpr double kLastQuestionDelaySeconds = 0.75;

    // Up to _maxResponse picture tiles.
    AnswerTiles _answerTiles;
    float _delayNextQuestion{0.5f};
    int _scorePerQuestion{1};

    MultipleChoicePhotoPresenter();
    ~MultipleChoicePhotoPresenter() override;

    void StepNextQuestion() override;
    void SetupView() override;
    void ResetView() override;
    void HandleContext() override;

    void OnClickResponse(int id);
    void OnSelectResponse(int id);
    void OnDeselectResponse(int id);
    // Position order unless the first two options share their number (content without numbers).
    static bool IsShuffleResponses(const std::vector<std::shared_ptr<ResponseReactiveProperty>>& responses);
    void SetInteractableResponButtons(bool interactable) { _answerTiles.SetInteractive(interactable); }
    void EnableInteractable() { SetInteractableResponButtons(true); }
    void DisableInteractable() { SetInteractableResponButtons(false); }
    void PlayDisableAllResponseExceptOne(int id) { _answerTiles.DisableAllExceptOne(id); }

    const MultipleChoicePhotoModel* Model() const { return _gameModel.get(); }
    const std::shared_ptr<QnAMultipleChoiceImageModel>& CurrentQuestion() const { return _question; }
    // The options in the order the tiles show them.
    const std::vector<std::shared_ptr<ResponseReactiveProperty>>& Shown() const { return _shown; }

protected:
    const char* LogTag() const override { return kLogTag; }
    std::shared_ptr<QuestionAndAnswerData> CheckQuestion(const std::shared_ptr<QuestionAndAnswerData>& record,
                                                         std::string& reason) override;
    void BuildModel(const std::shared_ptr<GameData>& gameData,
                    const std::vector<std::shared_ptr<QuestionAndAnswerData>>& questions) override;
    int QuestionCount() const override;
    std::string CurrentQuestionContentfulId() const override;
    double EndDelaySeconds() const override { return kLastQuestionDelaySeconds; }

private:
    std::unique_ptr<MultipleChoicePhotoModel> _gameModel;
    std::shared_ptr<QnAMultipleChoiceImageModel> _question;
    std::vector<std::shared_ptr<ResponseReactiveProperty>> _shown;
};
