#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/dialogue/Response.h"

namespace dialogue {

class DialogueScreenBase;

// The runtime's part of an answer button: the answer it stands for, the dialogue UI it reports
// to and its label. With `selectOnClick` on, a tap passes the answer to the UI's OnClick; turn it
// off wherever another component submits the pick, or the answer would be selected twice.
class ResponseButton : public engine::Component {
public:
    Response response;
    engine::Ref<DialogueScreenBase> target;
    bool selectOnClick{true};

    engine::Text* label() const { return _label.Get(); }
    void SetLabel(engine::Text* t) { _label = t; }
    // Sets the answer, its label text and whether the button takes taps.
    void Assign(const Response&, DialogueScreenBase* ui);
    engine::Button* button() const;
    // What a tap does; also for components that submit the pick themselves.
    void OnClick();

protected:
    void Awake() override;

private:
    engine::Ref<engine::Text> _label;
    engine::Connection _clicked;
};

} // namespace dialogue
