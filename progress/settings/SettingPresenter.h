#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Signal.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Button;
class Dropdown;
class GameObject;
class Text;
} // namespace engine
namespace model {
class CoreGameModel;
}
struct AudioObject;

// The Settings panel: a main page (version, music, sound-effect and notification switches, the
// profile, language, feedback, help-centre and logout entries) and two sub-pages laid over it,
// the profile (child 1 of `_content`) and the language page (child 2).
class SettingPresenter : public engine::Component {
public:
    engine::Ref<engine::GameObject> _content;
    engine::Ref<engine::Button> _userProfile;
    engine::Ref<engine::Button> _notification;
    engine::Ref<engine::Button> _music;
    engine::Ref<engine::Button> _soundEffect;
    engine::Ref<engine::Button> _language;
    engine::Ref<engine::Button> _feedback;
    engine::Ref<engine::Button> _faq;
    engine::Ref<engine::Button> _logOut;
    engine::Ref<engine::Text> _version;
    engine::Ref<engine::Dropdown> _languageDropdown;
    std::shared_ptr<engine::Sprite> _dropDownItemSprite;
    engine::Ref<engine::Dropdown> _regionDropdown;
    std::shared_ptr<AudioObject> _dropdownAudio;
    // Deployment settings: where feedback mail goes and which page the help centre is.
    std::string _feedbackMailAddress;
    std::string _helpCentreAddress;

    void OnStartSetting();
    void OnDisableAllPage();
    void OnLoadSettingMainPage();
    void OnLoadSettingProfile();
    void OnLoadSettingLanguage();
    void OnSettingMusic(bool on, bool delayEffect);
    void OnSettingSoundEffect(bool on, bool delayEffect);
    void OnSettingNotification(bool on, bool delayEffect);
    void OnSetToggleButton(engine::Button* button, bool on, bool delayEffect);
    void OnChangeLanguage(int value);
    void SendEmail();
    void OpenFaq();
    void OnLogOut();
    void RegisterEventHandlers();

    // Form encoding (UTF-8 percent escapes, a blank as "+"), then every "+" as "%20".
    static std::string MyEscapeURL(std::string_view url);
    // The feedback mail's body before escaping.
    static std::string FeedbackBody(const std::string& userId, const std::string& email,
                                    const std::string& appVersion, const std::string& deviceModel);
    // Whether the start step has run (the basic information was in).
    bool IsStarted() const { return _started; }

protected:
    void Start() override;
    void OnEnable() override;

private:
    engine::Routine StartWhenBasicInfoIsIn();
    void ShowPage(int index);
    bool BasicInfoDownloaded() const;

    std::shared_ptr<model::CoreGameModel> _coreGameModel;
    bool _started{false};
    engine::Connection _languageChanged;
    engine::Connection _languageShown;
    engine::Connection _regionShown;
};
