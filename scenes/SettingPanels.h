#pragma once

#include <string>

class NavigationController;
class SelectProfilePresenter;
class SettingPresenter;

namespace engine {
class GameObject;
}

// The Settings panel: the main page with its switches and entries, the profile page with its
// edit mode and photo popup, and the language page with its two choice lists.
class SettingPanels {
public:
    struct Addresses {
        std::string feedbackMail;
        std::string helpCentre;
    };

    static SettingPresenter* Build(NavigationController* navigation, const Addresses& addresses);
    // A switch entry: a button with its label and an on/off switch widget inside.
    static engine::GameObject* SwitchButton(const std::string& name, engine::GameObject* parent,
                                            const std::string& key, const std::string& fallback);
    // The avatar picker (grid, foreground, highlight and submit button) filling `parent`; its
    // icons come with Init.
    static SelectProfilePresenter* AvatarPicker(engine::GameObject* parent);
};
