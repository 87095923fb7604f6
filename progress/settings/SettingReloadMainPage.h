#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Button;
}

// A settings sub-page's back button: it closes the sub-page, uncovering the main page below.
class SettingReloadMainPage : public engine::Component {
public:
    engine::Ref<engine::Button> _back;

    void OnSetStartPage();
    void OnClickBackMainPage();
    void RegisterEventHandlers();

protected:
    void OnEnable() override;
    void Start() override;
};
