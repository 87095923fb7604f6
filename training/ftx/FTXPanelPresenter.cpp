/*
 * Runs the first-time flow as a chain of steps. Enabling starts a wait, Update polls the core
 * model until the basic information is in, and the panel then either builds its content or moves
 * straight on. Content leads, after a short pause, to the consent popup or the slides;
 * ShowProgramPanel records the finish and ShowNextPanel clears the panel and navigates away. Click
 * and timer callbacks hold an engine::Ref to the panel and test it before use, since they may come
 * when the component is gone.
 */
#include "training/ftx/FTXPanelPresenter.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/Time.h"
#include "engine/render/Sprite.h"
#include "engine/rx/FrameStreams.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "model/CoreGameModel.h"
#include "model/records/CompanyData.h"
#include "model/records/FTXContentModel.h"
#include "model/records/UserProfile.h"
#include "platform/culture/Culture.h"
#include "platform/culture/DateTime.h"
#include "services/analytics/AnalyticsServiceHelper.h"
#include "services/consent/GDPRPopupPresenter.h"
#include "services/navigation/NavigationController.h"
#include "services/session/PersistentService.h"
#include "training/ftx/ContextSliders2.h"
#include "training/ftx/CoreConsentUserModel.h"

namespace {

// Looked up afresh at each use, so callers have to handle null, which comes back when there is no
// session.
std::shared_ptr<model::CoreGameModel> Core()
{
    auto* session = PersistentService::Instance();
    return session ? session->GetCoreGameModel() : nullptr;
}

} // namespace

void FTXPanelPresenter::OnEnable()
{
    // Above the panel only: the navigation bar stays usable while the data comes in, so a
    // trainee is never held on this panel.
    if (auto* session = PersistentService::Instance()) {
        session->PlayLoadingIndicator();
        // Remembers that this panel started the indicator, so that StopIndicator does not stop one
        // it never started.
        _indicatorShown = true;
    }
    _waitingForData = true;
}

void FTXPanelPresenter::OnDisable()
{
    _waitingForData = false;
    _stepDelay.Dispose();
    _employeeDelay.Dispose();
    // Left before its step came (another panel opened): the indicator must not stay behind.
    StopIndicator();
}

void FTXPanelPresenter::StopIndicator()
{
    if (!_indicatorShown)
        return;
    // Cleared before the call, so the stop in OnDisable does nothing when an earlier step has
    // already stopped the indicator.
    _indicatorShown = false;
    if (auto* session = PersistentService::Instance())
        session->StopLoadingIndicator();
}

void FTXPanelPresenter::Update()
{
    if (!_waitingForData)
        return;
    auto core = Core();
    if (!core || !core->IsBasicInfoDownloadDone())
        return;
    // Cleared before the handler runs, so the data is handled once per enabling and later frames
    // return at the first test.
    _waitingForData = false;
    OnEssentialDataReady();
}

void FTXPanelPresenter::OnEssentialDataReady()
{
    auto core = Core();
    _userProfile = core ? core->GetUserProfile() : nullptr;
    const CompanyData* company = core ? core->GetCompanyData() : nullptr;
    // IsFirstTimePlay reads the other way round from its name: ShowProgramPanel sets it to true on
    // finishing, so false means the trainee still has to go through the content. A missing
    // profile, company or content also skips to the next panel.
    if (_userProfile && !_userProfile->IsFirstTimePlay && company && company->FtxContentfulData) {
        CreateFtxContent();
        return;
    }
    StopIndicator();
    ShowNextPanel();
}

bool FTXPanelPresenter::HasContextScreens() const
{
    return _ftxContentData && !_ftxContentData->ContextScreens.empty();
}

void FTXPanelPresenter::CreateFtxContent()
{
    engine::Debug::Log("Create FTX panel", this);
    auto core = Core();
    const CompanyData* company = core ? core->GetCompanyData() : nullptr;
    _ftxContentData = company ? company->FtxContentfulData : nullptr;
    // OnEssentialDataReady has normally set the profile already; this covers a direct call of this
    // public method.
    if (!_userProfile && core)
        _userProfile = core->GetUserProfile();
    if (auto* title = _ftxTitle.Get(); title && _ftxContentData)
        title->SetText(_ftxContentData->Name);
    engine::Ref<FTXPanelPresenter> self{this};
    if (auto* exit = _exitButton.Get())
        _exitClicks = exit->clicked().Connect([self] {
            if (auto* panel = self.Get())
                panel->ShowProgramPanel();
        });
    _consentModel = std::make_shared<CoreConsentUserModel>(core);
    // The data is in: the second before the first step is the screen's own pause, under which
    // the navigation bar stays usable.
    StopIndicator();
    // No profile counts as not accepted. The answer is read here and captured by value, so a
    // change during the pause does not alter which step follows.
    const bool accepted = _userProfile && _userProfile->IsAcceptGDPR();
    _stepDelay.Dispose();
    // Besides OnDisable's Dispose, TakeUntilDisable ends the timer with the panel, so no step
    // opens on a panel that has been left.
    _stepDelay = engine::rx::Timer(kStepDelaySeconds)
                     .TakeUntilDisable(this)
                     .Subscribe([self, accepted](const int64_t&) {
                         auto* panel = self.Get();
                         if (!panel)
                             return;
                         if (accepted)
                             panel->ShowContextSlider();
                         else
                             panel->ShowGDPRPopup();
                     });
}

void FTXPanelPresenter::ShowGDPRPopup()
{
    ShowWelcomeSpashScreen();
    auto* popup = _gDPRPopup.Get();
    if (!popup) {
        ShowContextSlider();
        return;
    }
    // The panel's _consentModel is the owner. The popup's source keeps only a weak pointer, so it
    // returns null once the panel has released the model, not a pointer to a dead object.
    std::weak_ptr<CoreConsentUserModel> consent = _consentModel;
    popup->UserModelSource = [consent]() -> ConsentUserModel* { return consent.lock().get(); };
    // Shown first, so that the popup's own continue handler (which records the consent) runs
    // before this one.
    popup->gameObject()->SetActive(true);
    engine::Ref<FTXPanelPresenter> self{this};
    engine::Ref<GDPRPopupPresenter> shown{popup};
    if (auto* button = _gDPRContinueButton.Get())
        _consentClicks = button->clicked().Connect([self, shown] {
            if (auto* p = shown.Get())
                p->gameObject()->SetActive(false);
            if (auto* panel = self.Get())
                panel->ShowContextSlider();
        });
}

void FTXPanelPresenter::ShowWelcomeSpashScreen()
{
    auto* image = _welcomeSpashScreen.Get();
    if (!image)
        return;
    // If the content, its asset or the sprite is missing, the picture already on the image stays,
    // and the image is shown either way.
    if (_ftxContentData)
        if (auto asset = _ftxContentData->WelcomeSplashImageData())
            if (auto sprite = asset->Sprite())
                image->SetSprite(std::move(sprite));
    image->gameObject()->SetActive(true);
}

void FTXPanelPresenter::ShowContextSlider()
{
    // Content without context screens has no slides: it finishes as the let-go button would.
    if (!HasContextScreens()) {
        ShowProgramPanel();
        return;
    }
    // From here _ftxContentData is known to be non-null, because HasContextScreens tested it; the
    // dereferences below rely on that.
    auto* screen = _contextSliderScreen.Get();
    _contextSlider = screen ? screen->GetComponent<ContextSliders2>() : nullptr;
    if (auto* slider = _contextSlider.Get()) {
        std::shared_ptr<engine::Sprite> splash;
        if (auto asset = _ftxContentData->WelcomeSplashImageData())
            splash = asset->Sprite();
        // The slides are built and the finish handler connected before the screen is activated, so
        // it appears already filled.
        slider->Init(_ftxContentData->ContextScreens, splash);
        engine::Ref<FTXPanelPresenter> self{this};
        _overDecks = slider->OnOverDecks.Connect([self] {
            if (auto* panel = self.Get())
                panel->ShowProgramPanel();
        });
    }
    if (auto* exit = _exitButton.Get())
        exit->gameObject()->SetActive(true);
    if (screen)
        screen->SetActive(true);
}

std::string FTXPanelPresenter::UtcTimeText()
{
    // The fixed culture keeps the text the same whatever the device language. The pattern is a
    // 12-hour clock with a day half, so 15:05 UTC reads as 03:05 PM.
    static const platform::Culture english("en-US");
    return english.FormatDateTime(
        platform::DateTime{engine::Time::UtcNowTicks(), platform::DateTimeKind::Utc}, "yyyy-MM-dd hh:mm tt");
}

void FTXPanelPresenter::ShowProgramPanel()
{
    auto core = Core();
    // Set before SaveData so that the saved cache carries the finished state, which is what
    // OnEssentialDataReady tests next time. A failed save is only logged: the upload, the events
    // and the next panel still follow.
    if (_userProfile)
        _userProfile->IsFirstTimePlay = true;
    if (core) {
        if (!core->SaveData())
            engine::Debug::LogError("The finished first-time experience could not be saved", this);
        core->PutUserFirstTimePlay(true);
    }
    if (auto* analytics = AnalyticsServiceHelper::Instance()) {
        // Taken once so that both events carry the same time, even if the minute turns between
        // them.
        const std::string now = UtcTimeText();
        analytics->TrackUserFTXCompleted({{"complete_time", now}});
        analytics->TrackTermPolicyAccepted({{"accept_time", now}});
    }
    ShowNextPanel();
}

void FTXPanelPresenter::ShowNextPanel()
{
    // Pending steps are stopped first, since they would act on the children destroyed below.
    _stepDelay.Dispose();
    _employeeDelay.Dispose();
    // Counting down keeps the remaining indexes valid even if a child leaves the list as soon as
    // it is destroyed.
    for (int i = transform()->childCount() - 1; i >= 0; --i)
        engine::Destroy(transform()->GetChild(i)->gameObject());
    auto core = Core();
    const CompanyData* company = core ? core->GetCompanyData() : nullptr;
    auto* navigation = NavigationController::Instance();
    // A missing company gives Unknown and so takes the error path below. Pilot opens Training,
    // Foundation opens Program, and other types log an error and open Program as well.
    const auto type = company ? company->GetProgramType() : CompanyData::ProgramTypeDefine::Unknown;
    if (type == CompanyData::ProgramTypeDefine::Foundation || type == CompanyData::ProgramTypeDefine::Pilot) {
        if (navigation)
            navigation->OpenPanel(type == CompanyData::ProgramTypeDefine::Pilot ? Category::Training
                                                                                : Category::Program,
                                  false);
        return;
    }
    // The trainee's programme list, rather than the emptied panel.
    engine::Debug::LogError("Invalid package type !!!", this);
    if (navigation)
        navigation->OpenPanel(Category::Program, false);
}

void FTXPanelPresenter::ShowEmployeePopup(std::shared_ptr<engine::Sprite> avatar)
{
    if (auto* icon = _ftxEmployeePopupIcon.Get())
        icon->SetSprite(std::move(avatar));
    if (auto* popup = _selectProfileEmployPopup.Get())
        popup->SetActive(true);
    engine::Ref<FTXPanelPresenter> self{this};
    // A second call restarts the wait, so two timers never close the popup and open the slides
    // twice.
    _employeeDelay.Dispose();
    _employeeDelay =
        engine::rx::Timer(kEmployeePopupSeconds).TakeUntilDisable(this).Subscribe([self](const int64_t&) {
            auto* panel = self.Get();
            if (!panel)
                return;
            // Once the time is up, the profile screen is closed along with the popup, and the flow
            // rejoins the usual path at the context slides.
            if (auto* screen = panel->_selectProfileScreen.Get())
                screen->SetActive(false);
            if (auto* popup = panel->_selectProfileEmployPopup.Get())
                popup->SetActive(false);
            panel->ShowContextSlider();
        });
}

void FTXPanelPresenter::ShowReadyToStartPopup()
{
    if (auto* popup = _readyToStartPopup.Get())
        popup->SetActive(true);
    engine::Ref<FTXPanelPresenter> self{this};
    // This button finishes through ShowProgramPanel, just like the let-go and exit buttons, so the
    // state is saved and the events are sent here too.
    if (auto* button = _readyToStartLetgoButton.Get())
        _readyClicks = button->clicked().Connect([self] {
            if (auto* panel = self.Get())
                panel->ShowProgramPanel();
        });
}
