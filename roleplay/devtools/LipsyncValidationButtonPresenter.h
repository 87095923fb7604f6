#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/ui/Button.h"

#include <string>

namespace dialogue {
class DialogueEntry;
}
namespace roleplay {
class RoleplayCharacterV2;
}

// One button of the lip-sync validation list: labelled with the line's audio name, it makes the
// character speak the line.
class LipsyncValidationButtonPresenter : public engine::Component {
public:
    static constexpr const char* kTAG = "LipsyncValidationButtonPresenter";

    void Construct(roleplay::RoleplayCharacterV2* character, const std::string& animName,
                   const dialogue::DialogueEntry& entry);
    engine::Button* LipsyncButton() const { return _lipsyncButton.Get(); }

protected:
    void OnDestroy() override;

private:
    engine::Ref<engine::Button> _lipsyncButton;
    engine::Connection _tap;
};
