#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <memory>

namespace engine {
class Button;
class GameObject;
class Image;
class InputField;
class Text;
} // namespace engine
struct UserProfile;

// The profile page of the settings screen: the trainee's name, job, e-mail address and mobile
// phone, with an edit mode for the three contact fields. Nothing is written anywhere: the edit
// mode only changes what the page shows, and only through OnSettingSaveContact.
class SettingUserProfilePresenter : public engine::Component {
public:
    engine::Ref<engine::Button> _buttonEditUserPhoto;
    engine::Ref<engine::Button> _buttonEditUserContact;
    engine::Ref<engine::GameObject> _chooseUserPhotoPopup;
    engine::Ref<engine::Button> _save;
    engine::Ref<engine::Text> _contactName;
    engine::Ref<engine::Text> _contactEmailAddress;
    engine::Ref<engine::Text> _contactMobilePhone;
    engine::Ref<engine::InputField> _editContactName;
    engine::Ref<engine::InputField> _editContactEmailAddress;
    engine::Ref<engine::InputField> _editContactMobilePhone;
    engine::Ref<engine::Image> _userPicture;
    engine::Ref<engine::Text> _userNameOnHeader;
    engine::Ref<engine::Text> _userJob;

    void Construct();
    void RefreshInfo();
    void OnClickEditUserContact();
    void OnSettingStartEditSettingContactPage();
    void OnClickSaveButton();
    void OnSettingSaveContact();
    void SaveProfile() {}
    void RegisterEventHandlers();

    bool IsStarted() const { return _user != nullptr; }

protected:
    void Start() override;
    void OnDisable() override;

private:
    engine::Routine StartWhenAllDataIsIn();
    void ShowEditBlock(bool edit);

    std::shared_ptr<UserProfile> _user;
};
