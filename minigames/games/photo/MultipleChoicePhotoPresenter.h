#pragma once

#include "engine/Ref.h"
#include "minigames/frame/TileQuizGame.h"

#include <memory>
#include <vector>

class MultipleChoicePhotoModel;
class QnAMultipleChoiceImageModel;
class ResponseReactiveProperty;
struct QnAMultipleChoiceImage;

// The photo multiple-choice game: the questions in content order, each with up to four tiles of
// a picture and a caption, laid out by the options' position numbers or shuffled when the content
// gives none. One tap answers; the tiles take touches as soon as a question shows. Tiles beyond a
// question's options are hidden, so a stale caption can never be tapped.
class MultipleChoicePhotoPresenter
    : public TileQuizGame<MultipleChoicePhotoModel, QnAMultipleChoiceImageModel, QnAMultipleChoiceImage> {
public:
    static constexpr const char* kLogTag = "MultipleChoicePhotoPresenter";
    static constexpr int _maxResponse = 4;
    static constexpr double kLastQuestionDelaySeconds = 0.75;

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

    // The options in the order the tiles show them.
    const std::vector<std::shared_ptr<ResponseReactiveProperty>>& Shown() const { return _shown; }

protected:
    const char* LogTag() const override { return kLogTag; }
    const char* QuestionKind() const override { return "photo multiple-choice"; }
    double EndDelaySeconds() const override { return kLastQuestionDelaySeconds; }

private:
    std::vector<std::shared_ptr<ResponseReactiveProperty>> _shown;
};
