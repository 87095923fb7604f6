/*
 * Shows the user's profile in labels and switches between a reading block and an editing block.
 * Start waits in a coroutine until the session has loaded its data, then takes the profile, fills
 * the labels and binds the buttons. The edit fields are filled from the labels, not from the
 * profile, so the labels must be filled first.
 */
#include "progress/settings/SettingUserProfilePresenter.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "model/CoreGameModel.h"
#include "model/records/UserProfile.h"
#include "services/analytics/AnalyticsServiceHelper.h"
#include "services/session/PersistentService.h"

namespace {

void SetText(engine::Text* label, const std::string& text)
{
    if (label)
        label->SetText(text);
}

// A missing label reads as empty text, which then goes into the matching edit field.
std::string TextOf(const engine::Text* label)
{
    return label ? label->text() : std::string();
}

std::string TextOf(const engine::InputField* field)
{
    return field ? field->text() : std::string();
}

void SetField(engine::InputField* field, const std::string& text)
{
    if (field)
        field->SetText(text);
}

} // namespace

void SettingUserProfilePresenter::Start()
{
    StartCoroutine(StartWhenAllDataIsIn());
}

engine::Routine SettingUserProfilePresenter::StartWhenAllDataIsIn()
{
    engine::Ref<SettingUserProfilePresenter> self(this);
    // A named wait: GCC 12 mishandles such temporaries inside the co_yield expression.
    engine::WaitUntil wait{[self] {
        // Session and component are looked up on each check, since either can change during the
        // wait. A destroyed page ends the wait too, and the check after it leaves before members
        // are used.
        auto* session = PersistentService::Instance();
        return !self || (session && session->IsAllDataWasLoaded());
    }};
    co_yield std::move(wait);
    if (!self)
        co_return;
    const auto& core = PersistentService::Instance()->GetCoreGameModel();
    _user = core ? core->GetUserProfile() : nullptr;
    // An empty profile stands in for a missing one, so Construct writes its default texts to the
    // labels and IsStarted becomes true.
    if (!_user)
        _user = std::make_shared<UserProfile>();
    Construct();
    RegisterEventHandlers();
    if (auto* analytics = AnalyticsServiceHelper::Instance())
        analytics->TrackUserProfileScreenViewed();
}

void SettingUserProfilePresenter::Construct()
{
    // Before the profile is taken the labels keep their texts. The name goes to two labels, the
    // header and the contact block.
    if (!_user)
        return;
    SetText(_userNameOnHeader.Get(), _user->Name);
    SetText(_userJob.Get(), _user->Job);
    SetText(_contactName.Get(), _user->Name);
    SetText(_contactEmailAddress.Get(), _user->Email);
    SetText(_contactMobilePhone.Get(), _user->PhoneNumber);
}

void SettingUserProfilePresenter::RefreshInfo()
{
    // The order matters: the second call copies from the labels that Construct has just set.
    Construct();
    OnSettingStartEditSettingContactPage();
}

void SettingUserProfilePresenter::RegisterEventHandlers()
{
    engine::Ref<SettingUserProfilePresenter> self(this);
    if (auto* edit = _buttonEditUserContact.Get())
        edit->OnClickAsObservable().TakeUntilDestroy(this).Subscribe([self](const engine::rx::Unit&) {
            if (auto* page = self.Get())
                page->OnClickEditUserContact();
        });
    if (auto* save = _save.Get())
        save->OnClickAsObservable().TakeUntilDestroy(this).Subscribe([self](const engine::rx::Unit&) {
            if (auto* page = self.Get())
                page->OnClickSaveButton();
        });
}

void SettingUserProfilePresenter::OnClickEditUserContact()
{
    // The fields are filled before the block appears, so it opens with the texts now shown; input
    // left over from an earlier edit is overwritten.
    OnSettingStartEditSettingContactPage();
    ShowEditBlock(true);
}

void SettingUserProfilePresenter::OnSettingStartEditSettingContactPage()
{
    SetField(_editContactName.Get(), TextOf(_contactName.Get()));
    SetField(_editContactEmailAddress.Get(), TextOf(_contactEmailAddress.Get()));
    SetField(_editContactMobilePhone.Get(), TextOf(_contactMobilePhone.Get()));
}

void SettingUserProfilePresenter::OnClickSaveButton()
{
    ShowEditBlock(false);
}

// Copies the edit fields to the labels only. `_user` keeps its values, so a later Construct or
// RefreshInfo brings the profile's texts back.
void SettingUserProfilePresenter::OnSettingSaveContact()
{
    const std::string name = TextOf(_editContactName.Get());
    SetText(_userNameOnHeader.Get(), name);
    SetText(_contactName.Get(), name);
    SetText(_contactEmailAddress.Get(), TextOf(_editContactEmailAddress.Get()));
    SetText(_contactMobilePhone.Get(), TextOf(_editContactMobilePhone.Get()));
}

void SettingUserProfilePresenter::OnDisable()
{
    // Hiding the page in the middle of an edit returns it to the reading block, so it does not
    // reopen in edit mode.
    ShowEditBlock(false);
}

// Shows one block and hides the other. They are found by child name, so renaming either object in
// the scene makes its lookup fail, and that block is then silently left as it is.
void SettingUserProfilePresenter::ShowEditBlock(bool edit)
{
    auto* self = transform();
    if (auto* contact = self->Find("SettingContact"))
        contact->gameObject()->SetActive(!edit);
    if (auto* contactEdit = self->Find("SettingContactEdit"))
        contactEdit->gameObject()->SetActive(edit);
}
