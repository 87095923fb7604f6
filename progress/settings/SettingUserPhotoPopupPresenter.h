#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Button;
}

// The photo popup over the profile page: its choose-photo button and its backdrop both close it.
// No photo is chosen, read or sent.
class SettingUserPhotoPopupPresenter : public engine::Component {
public:
    engine::Ref<engine::Button> _choosePhoto;

    void OnClickChoosePhoto();
    void OnOpenFolder() {}
    void RegisterEventHandlers();

protected:
    void Start() override;
};
