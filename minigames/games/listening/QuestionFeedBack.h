#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <functional>
#include <memory>

struct QnAListening;

// The popup after a wrong listening answer: the question, the correct answer and its
// explanation, and Next.
class QuestionFeedBack : public engine::Component {
public:
    engine::Ref<engine::Text> _questionText;
    engine::Ref<engine::Text> _correctAnswerText;
    engine::Ref<engine::Text> _feedbackText;
    engine::Ref<engine::Button> _nextButton;

    void SetModelForFeedBackPopup(std::shared_ptr<QnAListening> question, std::function<void()> onNext);
    void FillContent();
    void OnNextRoundButtionClicked();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<QnAListening> _currentQA;
    std::function<void()> _onNextQuestionCasllback;
    engine::Connection _nextBinding;
};
