#pragma once

#include "engine/Component.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/Signal.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class ToggleGroup;
} // namespace engine
class ContentfulAsset;
class ProfileIcon;
class ProfileIconOverlay;

// The avatar picker: a grid of avatar images, one selectable at a time, with a highlight copy
// over the selected one and a submit button that announces the chosen avatar's content id. It
// writes nothing; whoever listens to OnSubmitProfile decides what follows.
class SelectProfilePresenter : public engine::Component {
public:
    engine::Prefab _profileIconTemplate;
    engine::Ref<engine::GameObject> _profileContents;
    engine::Ref<engine::ToggleGroup> _profileContentsToogleGroup;
    engine::Ref<engine::Image> _selectProfileForeground;
    engine::Ref<ProfileIconOverlay> _selectOverlayIcon;
    engine::Ref<engine::Button> _selectProfileSubmitButton;
    engine::Signal<const std::string&> OnSubmitProfile;

    // Builds the icons once; later calls only reset the highlight and the submit button.
    void Init(const std::vector<std::shared_ptr<ContentfulAsset>>& avatarAssets);
    void AvatarSelectEventHandler(ProfileIcon* profileIcon);
    void OnSubmitSelect();

    const std::string& SelectedAvatarId() const { return _selectAvatarId; }
    const std::vector<engine::Ref<ProfileIcon>>& Icons() const { return _icons; }

private:
    bool _isCreateContent{false};
    std::string _selectAvatarId;
    std::vector<engine::Ref<ProfileIcon>> _icons;
    std::vector<engine::Connection> _selections;
};
