#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/rx/Subscription.h"

#include <memory>

namespace engine {
class Button;
class GameObject;
class Image;
class Sprite;
class Text;
} // namespace engine
namespace model {
class CoreGameModel;
}
class ContextSliders2;
class CoreConsentUserModel;
class GDPRPopupPresenter;
struct CompanyData;
struct FTXContentModel;
struct UserProfile;

// The FTX panel: once per trainee, the welcome picture with the consent popup while consent is
// missing, then the company's context slides. Finishing (the let-go or exit button) marks the
// trainee as done, reports it, and opens the programme list or Training by the company's
// programme type. A trainee who has finished, or a company without first-time content, passes
// straight through.
class FTXPanelPresenter : public engine::Component {
public:
    static constexpr double kStepDelaySeconds = 1;
    static constexpr double kEmployeePopupSeconds = 2;

    // Set in the scene.
    engine::Ref<engine::Text> _ftxTitle;
    engine::Ref<GDPRPopupPresenter> _gDPRPopup;
    engine::Ref<engine::Button> _gDPRContinueButton;
    engine::Ref<engine::Image> _welcomeSpashScreen;
    engine::Ref<engine::GameObject> _contextSliderScreen;
    engine::Ref<engine::Button> _exitButton;
    engine::Ref<engine::GameObject> _selectProfileScreen;
    engine::Ref<engine::GameObject> _selectProfileEmployPopup;
    engine::Ref<engine::Image> _ftxEmployeePopupIcon;
    engine::Ref<engine::GameObject> _readyToStartPopup;
    engine::Ref<engine::Button> _readyToStartLetgoButton;

    void CreateFtxContent();
    void ShowGDPRPopup();
    void ShowWelcomeSpashScreen();
    void ShowContextSlider();
    // Finishes: the flag, the cache, the upload, both analytics events, then the next panel.
    void ShowProgramPanel();
    void ShowNextPanel();
    // For the profile-choice and ready-to-start popups of the scene.
    void ShowEmployeePopup(std::shared_ptr<engine::Sprite> avatar);
    void ShowReadyToStartPopup();

    // "yyyy-MM-dd hh:mm tt" in UTC, as both events carry it.
    static std::string UtcTimeText();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnEssentialDataReady();
    void StopIndicator();
    bool HasContextScreens() const;

    bool _waitingForData{false};
    bool _indicatorShown{false};
    std::shared_ptr<FTXContentModel> _ftxContentData;
    std::shared_ptr<UserProfile> _userProfile;
    std::shared_ptr<CoreConsentUserModel> _consentModel;
    engine::Ref<ContextSliders2> _contextSlider;
    engine::Connection _overDecks;
    engine::Connection _exitClicks;
    engine::Connection _consentClicks;
    engine::Connection _readyClicks;
    engine::rx::Subscription _stepDelay;
    engine::rx::Subscription _employeeDelay;
};
