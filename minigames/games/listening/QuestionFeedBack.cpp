/*
 * Fills the explanation popup and passes its Next click to the stored callback; the click is
 * connected only while the popup is enabled.
 */
#include "minigames/games/listening/QuestionFeedBack.h"

#include "engine/Debug.h"
#include "model/records/QnAListening.h"

void QuestionFeedBack::OnEnable()
{
    if (auto* next = _nextButton.Get())
        _nextBinding = next->clicked().Connect([this] { OnNextRoundButtionClicked(); });
}

void QuestionFeedBack::OnDisable()
{
    _nextBinding.Disconnect();
}

void QuestionFeedBack::SetModelForFeedBackPopup(std::shared_ptr<QnAListening> question,
                                                std::function<void()> onNext)
{
    // The question is stored before FillContent, which reads it from the member.
    _currentQA = std::move(question);
    _onNextQuestionCasllback = std::move(onNext);
    FillContent();
}

void QuestionFeedBack::FillContent()
{
    if (!_currentQA)
        return;
    // With no correct response both answer texts are blanked, so nothing from the previous
    // question remains. With no question at all, the texts are left as they were.
    const auto& correct = _currentQA->CorrectResponse;
    if (auto* text = _questionText.Get())
        text->SetText(_currentQA->Question);
    if (auto* text = _correctAnswerText.Get())
        text->SetText(correct ? correct->Answer : std::string());
    if (auto* text = _feedbackText.Get())
        text->SetText(correct ? correct->Feedback : std::string());
}

void QuestionFeedBack::OnNextRoundButtionClicked()
{
    engine::Debug::Log("Next question button clicked", this);
    // Taken first: the action may hide this popup and hand it the next question.
    auto next = _onNextQuestionCasllback;
    if (next)
        next();
}
