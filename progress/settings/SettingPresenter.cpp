/*
 * Drives the settings screen: it fills the switches from their sources, binds the taps and shows
 * one child of `_content` per page. Start launches a coroutine that waits for the basic
 * information, and only then takes the model, sets the switches and registers the handlers.
 * OnEnable separately returns the screen to its main page. Taps go on to the session, the model or
 * the link handler, and the switch is redrawn from the new value. Handlers hold a Ref to the
 * screen and do nothing once it is gone.
 */
#include "progress/settings/SettingPresenter.h"

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "model/CoreGameModel.h"
#include "model/UrlText.h"
#include "platform/DeviceModel.h"
#include "platform/intents/UrlHandler.h"
#include "services/analytics/AnalyticsServiceHelper.h"
#include "services/audio/AudioManager.h"
#include "services/localization/LocalizationManager.h"
#include "services/session/PersistentService.h"
#include "services/ui/widgets/ToggleButtonPresenter.h"

#include <array>

namespace {

// The languages ParseLanguage can recognise. One offered in the dropdown but absent here would
// parse as Unknown, so a new language has to be added to this list too.
constexpr std::array kLanguages{
    SystemLanguage::Unknown,
    SystemLanguage::English,
    SystemLanguage::Chinese,
    SystemLanguage::ChineseSimplified,
    SystemLanguage::ChineseTraditional,
    SystemLanguage::Japanese,
    SystemLanguage::Korean,
    SystemLanguage::Vietnamese,
    SystemLanguage::Thai,
    SystemLanguage::Indonesian,
};

// The system-language value a name stands for, as the option texts write it.
SystemLanguage ParseLanguage(const std::string& name)
{
    // Names are compared through SystemLanguageName, the same function that writes the option
    // texts, so the two stay in step. A name with no match gives Unknown, the same value as the
    // list's first entry.
    for (SystemLanguage language : kLanguages)
        if (SystemLanguageName(language) == name)
            return language;
    return SystemLanguage::Unknown;
}

// Without a link handler the request is logged and dropped; the caller is not told.
void OpenLink(const std::string& url)
{
    auto* handler = platform::UrlHandler::Current();
    if (!handler) {
        engine::Debug::LogError("No handler for links on this device");
        return;
    }
    handler->OpenURL(url);
}

// Binds a tap for the component's lifetime.
template <typename Fn> void OnTap(engine::Button* button, engine::Component* owner, Fn fn)
{
    // A button that is not set is skipped, so callers can pass `Get()` unchecked. The stored
    // lambda is not mutable, so `fn` must be callable as const.
    if (!button)
        return;
    button->OnClickAsObservable().TakeUntilDestroy(owner).Subscribe(
        [fn = std::move(fn)](const engine::rx::Unit&) { fn(); });
}

} // namespace

void SettingPresenter::Start()
{
    // The model may not be in yet when the screen starts, so the setup runs in a coroutine instead
    // of here.
    StartCoroutine(StartWhenBasicInfoIsIn());
}

// False while the session, its model or the basic information is absent. The conditional yields a
// temporary shared pointer, which the const reference keeps alive to the end of the method.
bool SettingPresenter::BasicInfoDownloaded() const
{
    auto* session = PersistentService::Instance();
    const auto& core = session ? session->GetCoreGameModel() : nullptr;
    return core && core->IsBasicInfoDownloadDone();
}

engine::Routine SettingPresenter::StartWhenBasicInfoIsIn()
{
    // The wait also ends when the screen is destroyed, since otherwise it could go on for a model
    // nobody needs. The check after it must come before any member is touched.
    engine::Ref<SettingPresenter> self(this);
    // A named wait: GCC 12 mishandles such temporaries inside the co_yield expression.
    engine::WaitUntil wait{[self] { return !self || self->BasicInfoDownloaded(); }};
    co_yield std::move(wait);
    if (!self)
        co_return;
    // With the screen still alive, the wait ended because BasicInfoDownloaded held, which is why
    // session and model are used without null checks.
    _coreGameModel = PersistentService::Instance()->GetCoreGameModel();
    if (auto* version = _version.Get())
        version->SetText("v" + engine::Application::version());
    // The starting states are drawn with `delayEffect` false, while taps pass true. Notification
    // comes from the model, the two sound switches from the audio manager.
    OnSetToggleButton(_notification.Get(), _coreGameModel->UserSetting().Notification(), false);
    OnSetToggleButton(_music.Get(), AudioManager::MusicEnabled(), false);
    OnSetToggleButton(_soundEffect.Get(), AudioManager::SFXEnalbe(), false);
    RegisterEventHandlers();
    // The language entry is hidden at the end of setup although its tap has been bound; the page
    // can still be opened through OnLoadSettingLanguage.
    if (auto* language = _language.Get())
        language->gameObject()->SetActive(false);
    if (auto* analytics = AnalyticsServiceHelper::Instance())
        analytics->TrackSettingsScreenViewed();
    _started = true;
}

void SettingPresenter::OnEnable()
{
    // Showing the screen again closes a sub-page left open. Before the basic information is in,
    // the pages stay as they are.
    if (BasicInfoDownloaded())
        OnStartSetting();
}

// Meant to run once, from the start coroutine. The tap subscriptions last until the component is
// destroyed, so a second call would run the handlers twice per tap.
void SettingPresenter::RegisterEventHandlers()
{
    engine::Ref<SettingPresenter> self(this);
    // Wraps a function of the screen into one without arguments that looks the screen up at the
    // moment of the tap and skips the call if it is gone.
    auto with = [self](auto fn) {
        return [self, fn] {
            if (auto* screen = self.Get())
                fn(*screen);
        };
    };
    OnTap(_userProfile.Get(), this, with([](SettingPresenter& s) { s.OnLoadSettingProfile(); }));
    // Each switch reads its source at the tap, not the widget.
    OnTap(_music.Get(), this,
          with([](SettingPresenter& s) { s.OnSettingMusic(!AudioManager::MusicEnabled(), true); }));
    OnTap(_soundEffect.Get(), this,
          with([](SettingPresenter& s) { s.OnSettingSoundEffect(!AudioManager::SFXEnalbe(), true); }));
    OnTap(_notification.Get(), this, with([](SettingPresenter& s) {
              // The new state is computed from the model, so without one there is nothing to
              // invert and the tap is ignored.
              if (s._coreGameModel)
                  s.OnSettingNotification(!s._coreGameModel->UserSetting().Notification(), true);
          }));
    OnTap(_language.Get(), this, with([](SettingPresenter& s) { s.OnLoadSettingLanguage(); }));
    OnTap(_feedback.Get(), this, with([](SettingPresenter& s) { s.SendEmail(); }));
    OnTap(_faq.Get(), this, with([](SettingPresenter& s) { s.OpenFaq(); }));
    OnTap(_logOut.Get(), this, with([](SettingPresenter& s) { s.OnLogOut(); }));
    if (auto* dropdown = _languageDropdown.Get()) {
        _languageChanged = dropdown->valueChanged().Connect([self](int index) {
            if (auto* screen = self.Get())
                screen->OnChangeLanguage(index);
        });
    }
    // The signal's flag is ignored: the sound plays whenever `shown` fires, and both dropdowns
    // share this handler.
    auto playSound = [self](bool) {
        if (auto* screen = self.Get())
            AudioManager::PlaySFX(screen->_dropdownAudio, true);
    };
    if (auto* dropdown = _languageDropdown.Get())
        _languageShown = dropdown->shown().Connect(playSound);
    if (auto* dropdown = _regionDropdown.Get())
        _regionShown = dropdown->shown().Connect(playSound);
}

void SettingPresenter::OnStartSetting()
{
    // Hiding comes first, because ShowPage only switches a page on and never hides another.
    OnDisableAllPage();
    OnLoadSettingMainPage();
}

void SettingPresenter::OnDisableAllPage()
{
    auto* content = _content.Get();
    if (!content)
        return;
    for (int i = 0; i < content->transform()->childCount(); ++i)
        content->transform()->GetChild(i)->gameObject()->SetActive(false);
}

// An index past the last child does nothing. A negative one is not checked; the callers here pass
// 0, 1 and 2.
void SettingPresenter::ShowPage(int index)
{
    auto* content = _content.Get();
    if (content && index < content->transform()->childCount())
        content->transform()->GetChild(index)->gameObject()->SetActive(true);
}

void SettingPresenter::OnLoadSettingMainPage()
{
    ShowPage(0);
}

void SettingPresenter::OnLoadSettingProfile()
{
    ShowPage(1);
}

// Shows the page, then rebuilds the dropdown from the localization list and selects the current
// language. If that language is not in the list, index 0 is selected.
void SettingPresenter::OnLoadSettingLanguage()
{
    ShowPage(2);
    auto* dropdown = _languageDropdown.Get();
    auto* localization = LocalizationManager::Instance();
    if (!dropdown || !localization)
        return;
    std::vector<engine::Dropdown::OptionData> options;
    int selected = 0;
    const SystemLanguage current = localization->CurrentLanguage();
    for (size_t i = 0; i < localization->Languages.size(); ++i) {
        const SystemLanguage language = localization->Languages[i].Language;
        options.push_back({std::string{SystemLanguageName(language)}, _dropDownItemSprite});
        if (language == current)
            selected = static_cast<int>(i);
    }
    // Replacing the options keeps the selected index, as the list's own options setter does;
    // only a change of that index raises the change handler.
    const int before = dropdown->value();
    // The options must be in place before SetValue, because OnChangeLanguage reads the text at the
    // new index. With `before` 0 and the current language at index 2, SetValue(2) raises the
    // handler and that language is loaded; with `before` already 2, nothing is raised.
    dropdown->ClearOptions();
    dropdown->AddOptions(options);
    dropdown->SetValueWithoutNotify(before);
    dropdown->SetValue(selected);
}

// Goes from index to option text, to language, to the entry whose code the session loads. An
// option reading as Korean gives SystemLanguage::Korean, and FindLanguageData then supplies its
// code. Without an entry, the text is logged and the language stays.
void SettingPresenter::OnChangeLanguage(int value)
{
    auto* dropdown = _languageDropdown.Get();
    auto* localization = LocalizationManager::Instance();
    auto* session = PersistentService::Instance();
    // The signed index is checked against zero first, so the later cast to size_t cannot turn a
    // negative value into a huge one.
    if (!dropdown || !localization || !session || value < 0 ||
        value >= static_cast<int>(dropdown->options().size()))
        return;
    const SystemLanguage language = ParseLanguage(dropdown->options()[static_cast<size_t>(value)].text);
    if (const SystemLanguageKey* entry = localization->FindLanguageData(language))
        session->OnLoadLanguage(entry->Code);
    else
        engine::Debug::LogError("Not found language data of: " +
                                dropdown->options()[static_cast<size_t>(value)].text);
}

void SettingPresenter::OnSettingMusic(bool on, bool delayEffect)
{
    if (auto* session = PersistentService::Instance())
        session->SettingMusic(on);
    OnSetToggleButton(_music.Get(), on, delayEffect);
}

void SettingPresenter::OnSettingSoundEffect(bool on, bool delayEffect)
{
    if (auto* session = PersistentService::Instance())
        session->SettingSFX(on);
    OnSetToggleButton(_soundEffect.Get(), on, delayEffect);
}

void SettingPresenter::OnSettingNotification(bool on, bool delayEffect)
{
    // The switch is drawn before the model is written. If saving fails, that is only logged:
    // switch and model in memory both keep the new choice.
    OnSetToggleButton(_notification.Get(), on, delayEffect);
    if (!_coreGameModel)
        return;
    _coreGameModel->UserSetting().SetNotification(on);
    if (!_coreGameModel->SaveData())
        engine::Debug::LogError("The notification choice could not be saved");
}

void SettingPresenter::OnSetToggleButton(engine::Button* button, bool on, bool delayEffect)
{
    if (!button)
        return;
    // The on/off look belongs to a ToggleButtonPresenter on or below the button; a button without
    // one is left unchanged.
    if (auto* toggle = button->GetComponentInChildren<ToggleButtonPresenter>())
        toggle->OnTurnOnOrOffControlButtonEffect(on, delayEffect);
}

std::string SettingPresenter::MyEscapeURL(std::string_view url)
{
    std::string escaped = model::UrlText::EscapeUserId(url);
    std::string out;
    // Only a starting size: a "+" grows to three characters, so "a+b" with 3 becomes "a%20b" with
    // 5 and the string may still grow.
    out.reserve(escaped.size());
    for (char c : escaped) {
        if (c == '+')
            out += "%20";
        else
            out += c;
    }
    return out;
}

std::string SettingPresenter::FeedbackBody(const std::string& userId, const std::string& email,
                                           const std::string& appVersion, const std::string& deviceModel)
{
    // An empty user id or e-mail still takes up its line, so the version and device lines keep
    // their place in the body.
    return std::string(44, '-') + " \n" + userId + "\n" + email + "\nApp Version: " + appVersion +
           "\nDevice Model: " + deviceModel + "\n\n\n";
}

void SettingPresenter::SendEmail()
{
    std::string userId;
    std::string email;
    // Without a model or profile both strings stay empty and the mail is still opened.
    if (_coreGameModel)
        if (const auto& profile = _coreGameModel->GetUserProfile()) {
            userId = profile->ExtUserId;
            email = profile->Email;
        }
    const std::string subject = MyEscapeURL("Feedback");
    const std::string body = MyEscapeURL(
        FeedbackBody(userId, email, engine::Application::version(), platform::DeviceModel::Name()));
    // Only subject and body are escaped; the address goes in as configured. Escaping the body
    // matters because a raw "&" in it would end the body field and start another.
    OpenLink("mailto:" + _feedbackMailAddress + "?subject=" + subject + "&body=" + body);
}

void SettingPresenter::OpenFaq()
{
    OpenLink(_helpCentreAddress);
}

void SettingPresenter::OnLogOut()
{
    engine::Debug::Log("Logged out");
    // The session runs the identity service's logout and then the local reset, whichever way
    // the logout ends, and returns to sign-in.
    if (auto* session = PersistentService::Instance())
        session->LogoutByUser();
}
