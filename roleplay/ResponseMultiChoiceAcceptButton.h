#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"

#include <string>
#include <vector>

class ResponseButtonPresenterV4;

// The accept button of a multi-choice menu: usable while an option is on; a tap collects the
// texts of the options that are on, raises `onAccept` (the dialogue screen stores them) and goes
// on along the menu's first answer, whichever options were chosen.
class ResponseMultiChoiceAcceptButton : public engine::Component {
public:
    engine::Ref<engine::Transform> _responseHolder;
    engine::Ref<engine::Button> _acceptButton;
    engine::Signal<> onAccept;

    std::vector<std::string>& Responses() { return _responses; }
    void OnConfirmedResponse();

protected:
    void Start() override;
    void Update() override;

private:
    std::vector<ResponseButtonPresenterV4*> Options() const;
    void OnAccept();

    std::vector<std::string> _responses;
    engine::Connection _clicked;
};
