#pragma once

#include "roleplay/AnswerButtonBase.h"
#include "roleplay/ResponseColorsV2.h"

#include <memory>

struct AudioObject;

// A button of a user-choice menu: a tap colours it and pulses its ring; the end of the pulse's
// first half submits the choice, once, and the conversation goes on.
class ResponseUserChoiceButton : public AnswerButtonBase {
public:
    static constexpr float kContinueDelay = 0.01f;

    ResponseColorsV2 _answerColor;
    // Set in the scene; not played by the code.
    std::shared_ptr<AudioObject> _answerAudio;

    void OnResponseSelected() override;
    void OnConfirmedResponse(const ResponseColorsV2& responseColors);
    void OnCompleteIconScaling() override;
    void OnComplete();

private:
    bool _submitted{false};
};
