/*
 * Connects a tap on an answer to the handler of the derived class and gives that handler its
 * building blocks. PickedGrade reads the current answer and chooses its look,
 * OnChangeResponseColor shows it, and SubmitPick sends the answer on. PickedGrade is also what
 * refreshes the stored answer and screen, so it has to run before SubmitPick.
 */
#include "roleplay/AnswerButtonBase.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UiTween.h"
#include "platform/dialogue/DialogueEntry.h"
#include "platform/dialogue/DialogueScreenBase.h"
#include "platform/dialogue/ResponseButton.h"
#include "roleplay/ResponseGrade.h"
#include "roleplay/RolePlayFields.h"

void AnswerButtonBase::Start()
{
    _responseController = GetComponent<dialogue::ResponseButton>();
    // This component submits the pick; the runtime's button must not select it a second time.
    if (auto* controller = _responseController.Get())
        controller->selectOnClick = false;
    // A first copy, so that the stored answer and target are filled from the controller before a
    // tap as well.
    TakeAnswer();
    if (auto* button = _responeButton.Get())
        _tapped = button->clicked().Connect([this] { OnResponseSelected(); });
}

void AnswerButtonBase::TakeAnswer()
{
    // The menu assigns the answer right after making the button, so it is read again at a tap.
    if (auto* controller = _responseController.Get()) {
        _target = controller->target;
        _response = controller->response;
    }
}

std::optional<roleplay::ResponseIndex> AnswerButtonBase::PickedGrade()
{
    // Start may have copied an answer that was assigned later, so grading without this read could
    // use old data.
    TakeAnswer();
    const dialogue::DialogueEntry* entry = _response.destinationEntry;
    // An answer that leads to no entry is parsed as an empty score.
    const std::string score = entry ? entry->LookupValue(roleplay::fields::kResponseScore) : std::string{};
    switch (roleplay::ResponseGrades::Parse(score)) {
    case roleplay::ResponseGrade::A:
    case roleplay::ResponseGrade::Empty:
        return roleplay::ResponseIndex::AnswerA;
    case roleplay::ResponseGrade::B:
        return roleplay::ResponseIndex::AnswerB;
    case roleplay::ResponseGrade::C:
        return roleplay::ResponseIndex::AnswerC;
    case roleplay::ResponseGrade::Other:
        break;
    }
    engine::Debug::LogWarning("Answer \"" + (entry ? entry->Title() : std::string{}) + "\" has the grade \"" +
                              score + "\", which is not A, B or C; the tap is ignored");
    return std::nullopt;
}

void AnswerButtonBase::SubmitPick()
{
    // Sends the copy made by the last TakeAnswer; without a screen the pick is only logged as an
    // error.
    if (auto* screen = _target.Get()) {
        screen->OnClick(_response);
        return;
    }
    engine::Debug::LogError("The answer button's target has no dialogue screen to receive \"OnClick\"", this);
}

void AnswerButtonBase::OnChangeResponseColor(const ResponseColorsV2& responseColors)
{
    using engine::tween::EaseType;
    using engine::tween::LoopType;
    if (auto* border = _responseRadioBorder.Get())
        border->SetColor(responseColors.radioBorderColor);
    if (auto* fill = _responseRadioFill.Get())
        fill->SetColor(responseColors.radioFillColor);
    if (auto* icon = _reponseIconImage.Get()) {
        icon->SetSprite(responseColors.iconResponse);
        // The size comes from the sprite, so this has to follow SetSprite.
        icon->SetNativeSize();
        engine::tween::UiTween::FadeTo(icon, 1, {kIconFadeSeconds, 0, EaseType::Linear});
    }
    // The ring grows once and shrinks back once: the second half's end pauses the pulse.
    _pingpongCount = 0;
    // The pulse is registered under this component; stopping the old one keeps a second call from
    // running two pulses on the same ring.
    engine::tween::Tween::Stop(this);
    // The scale goes from 1 to 1.5 in 0.15 s and back in another 0.15 s, so a whole pulse takes
    // 0.3 s.
    engine::tween::Tween::Value<float>(
        this, 1.0f, kPulseScale, {kPulseHalfSeconds, 0, EaseType::Linear, LoopType::PingPong},
        [this](const float& value) { OnUpdateIconScaling(value); }, [this] { OnCompleteIconScaling(); });
}

void AnswerButtonBase::OnUpdateIconScaling(float value)
{
    if (auto* border = _responseRadioBorder.Get())
        border->transform()->SetLocalScale({value, value, 0});
}

void AnswerButtonBase::OnCompleteIconScaling()
{
    // The end of the growing half makes the count 1 and returns; the end of the shrinking half
    // makes it 2 and goes on to the pause, without which the ping-pong would continue.
    if (++_pingpongCount < 2)
        return;
    engine::tween::Tween::Pause(this);
    _pingpongCount = 0;
}
