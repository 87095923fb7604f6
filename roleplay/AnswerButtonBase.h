#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "platform/dialogue/Response.h"
#include "roleplay/ResponseColorsV2.h"
#include "roleplay/ResponseIndex.h"

#include <optional>

namespace dialogue {
class DialogueScreenBase;
class ResponseButton;
} // namespace dialogue

// What the role-plays' answer buttons share: the runtime's response button on the same object
// gives the answer and the dialogue screen it goes to; a tap is graded from the answer's
// "Response Score" and, unless the grade is invalid, shown and handed to that screen.
class AnswerButtonBase : public engine::Component {
public:
    using ResponseIndex = roleplay::ResponseIndex;
    static constexpr float kIconFadeSeconds = 0.25f;
    static constexpr float kPulseHalfSeconds = 0.15f;
    static constexpr float kPulseScale = 1.5f;

    engine::Ref<engine::Button> _responeButton;
    engine::Ref<engine::Graphic> _responseRadioBorder;
    engine::Ref<engine::Graphic> _responseRadioFill;
    engine::Ref<engine::Graphic> _responseButtonImage;
    engine::Ref<engine::Image> _reponseIconImage;

    virtual void OnResponseSelected() = 0;

    // Colours the radio mark, fades the record's icon in and starts one pulse of the ring.
    void OnChangeResponseColor(const ResponseColorsV2& responseColors);
    void OnUpdateIconScaling(float value);
    // Each half of the pulse: the second pauses it.
    virtual void OnCompleteIconScaling();

    const dialogue::Response& response() const { return _response; }
    dialogue::DialogueScreenBase* target() const { return _target.Get(); }

protected:
    void Start() override;

    // The look a tap confirms with: an empty grade looks like "A"; none for any other text, which
    // is logged and ignored.
    std::optional<roleplay::ResponseIndex> PickedGrade();
    // Hands the answer to the target's dialogue screen.
    void SubmitPick();

    engine::Ref<dialogue::ResponseButton> _responseController;
    engine::Ref<dialogue::DialogueScreenBase> _target;
    dialogue::Response _response;
    int _pingpongCount{0};

private:
    void TakeAnswer();

    engine::Connection _tapped;
};
