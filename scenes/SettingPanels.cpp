/*
 * Creates the settings screen in code: a main page of entries, with a profile page and a language
 * page that start hidden and cover it when shown. Build finds the navigation's "Setting" panel,
 * creates one SettingPresenter and lets the three page builders connect their widgets to it or to
 * presenters on their own pages. AvatarPicker is a separate piece that Build does not use. Both
 * roots stay inactive until their fields are set, and the click handlers added here hold engine
 * references, which they check on each click.
 */
#include "scenes/SettingPanels.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "progress/settings/ProfileIcon.h"
#include "progress/settings/ProfileIconOverlay.h"
#include "progress/settings/SelectProfilePresenter.h"
#include "progress/settings/SettingPresenter.h"
#include "progress/settings/SettingReloadMainPage.h"
#include "progress/settings/SettingUserPhotoPopupPresenter.h"
#include "progress/settings/SettingUserProfilePresenter.h"
#include "services/navigation/NavigationController.h"
#include "services/ui/UiLayout.h"
#include "services/ui/widgets/ToggleButtonPresenter.h"

using engine::GameObject;

namespace {

constexpr engine::Vector2 kRow{900, 100};

// Returns the first entry that has both the name and a live object, and closes that panel so that
// it can be filled unseen. An entry with the right name but an empty object is passed over and the
// search goes on. The navigation must not be null; Build checks that first.
GameObject* PanelObject(NavigationController* navigation, const std::string& name)
{
    for (const auto& p : navigation->panels)
        if (p.panelName == name)
            if (auto* panel = p.panelObject.Get()) {
                panel->SetActive(false);
                return panel;
            }
    engine::Debug::LogError("No panel object named " + name + " to build its screen in");
    return nullptr;
}

// A page: an opaque background that catches touches, so a sub-page hides the page below.
GameObject* Page(const std::string& name, GameObject* content)
{
    auto* page = UiLayout::Stretched(name, content);
    page->AddComponent<engine::Image>();
    return page;
}

// The vertical limits are fractions of the parent's height, so 0.05 to 0.85 takes 80 percent of
// it. The sides are fixed at 0.08 and 0.92, which leaves the same margin left and right in every
// column.
GameObject* Column(const std::string& name, GameObject* parent, float yMin, float yMax)
{
    auto* column = UiLayout::Band(name, parent, yMin, yMax, 0.08f, 0.92f);
    UiLayout::Column(column);
    return column;
}

engine::Text* Label(const std::string& name, GameObject* parent)
{
    return UiLayout::AddText(name, parent, "", kRow);
}

engine::InputField* Field(const std::string& name, GameObject* parent)
{
    auto* go = UiLayout::Sized(name, parent, kRow);
    go->AddComponent<engine::Image>();
    auto* field = go->AddComponent<engine::InputField>();
    auto* text = UiLayout::AddText("Text", go, "", kRow);
    // The text covers the whole field. With its raycast off, touches land on the field's own image
    // beneath and so reach the input field.
    text->SetRaycastTarget(false);
    field->SetTextComponent(text);
    return field;
}

// Built like Field, with a caption in place of the typed text. The list has no options yet; the
// caller or the presenter has to add them.
engine::Dropdown* Choice(const std::string& name, GameObject* parent)
{
    auto* go = UiLayout::Sized(name, parent, kRow);
    go->AddComponent<engine::Image>();
    auto* dropdown = go->AddComponent<engine::Dropdown>();
    auto* caption = UiLayout::AddText("Caption", go, "", kRow);
    caption->SetRaycastTarget(false);
    dropdown->SetCaptionText(caption);
    return dropdown;
}

// Gives a page its way back: a button in the top left corner and the component that holds it. The
// button's band starts at 0.92 of the height, so the page's own content has to end there or below,
// as the profile header does at 0.92 and the language lists at 0.9.
SettingReloadMainPage* SubPage(GameObject* page)
{
    auto* back = UiLayout::AddLocalizedButton("BackButton", UiLayout::Band("Header", page, 0.92f, 1, 0, 0.3f),
                                              "training_back", "Back", {240, 90});
    auto* reload = page->AddComponent<SettingReloadMainPage>();
    reload->_back = back;
    return reload;
}

void BuildMainPage(SettingPresenter* presenter, GameObject* content)
{
    auto* page = Page("MainPage", content);
    auto* header = Column("Header", page, 0.85f, 0.98f);
    UiLayout::AddLocalizedText("Title", header, "navigation_settings", "Settings", true);
    presenter->_version = UiLayout::AddText("Version", header, "");
    // The entries end at 0.85, where the header begins, so the two columns touch without
    // overlapping. The order of the calls below is the order of the entries on the page.
    auto* entries = Column("Entries", page, 0.05f, 0.85f);
    presenter->_userProfile =
        UiLayout::AddLocalizedButton("ProfileButton", entries, "settings_profile", "Profile", kRow);
    // SwitchButton returns the object and not the button, so the button is fetched back from it.
    // It is always there, because SwitchButton builds its row on one.
    presenter->_music = SettingPanels::SwitchButton("MusicButton", entries, "settings_music", "Music")
                            ->GetComponent<engine::Button>();
    presenter->_soundEffect =
        SettingPanels::SwitchButton("SoundEffectButton", entries, "settings_sound_effects", "Sound effects")
            ->GetComponent<engine::Button>();
    presenter->_notification =
        SettingPanels::SwitchButton("NotificationButton", entries, "settings_notifications", "Notifications")
            ->GetComponent<engine::Button>();
    presenter->_language =
        UiLayout::AddLocalizedButton("LanguageButton", entries, "settings_language", "Language", kRow);
    presenter->_feedback =
        UiLayout::AddLocalizedButton("FeedbackButton", entries, "settings_feedback", "Send feedback", kRow);
    presenter->_faq = UiLayout::AddLocalizedButton("HelpCentreButton", entries, "settings_help_centre",
                                                   "Help centre", kRow);
    presenter->_logOut =
        UiLayout::AddLocalizedButton("LogOutButton", entries, "settings_log_out", "Log out", kRow);
}

void BuildProfilePage(SettingPresenter* presenter, GameObject* content)
{
    auto* page = Page("ProfilePage", content);
    // The page is switched off before its presenter is added and stays off when this function
    // returns, so the presenter first becomes active when the page is opened, with all its fields
    // set.
    page->SetActive(false);
    SubPage(page);
    auto* profile = page->AddComponent<SettingUserProfilePresenter>();

    auto* header = Column("ProfileHeader", page, 0.7f, 0.92f);
    auto* picture = UiLayout::Sized("UserPicture", header, {160, 160});
    profile->_userPicture = picture->AddComponent<engine::Image>();
    profile->_buttonEditUserPhoto = UiLayout::AddLocalizedButton(
        "EditPhotoButton", header, "settings_edit_photo", "Edit photo", {300, 80});
    profile->_userNameOnHeader = Label("HeaderName", header);
    profile->_userJob = Label("Job", header);

    auto* contact = Column("SettingContact", page, 0.3f, 0.7f);
    profile->_contactName = Label("ContactName", contact);
    profile->_contactEmailAddress = Label("ContactEmail", contact);
    profile->_contactMobilePhone = Label("ContactPhone", contact);
    profile->_buttonEditUserContact =
        UiLayout::AddLocalizedButton("EditContactButton", contact, "settings_edit", "Edit", {300, 80});
    // The language page has no entry on the main page; the trainee reaches it from here.
    auto* language = UiLayout::AddLocalizedButton("ProfileLanguageButton", contact, "settings_language",
                                                  "Language", {300, 80});
    // The listener can outlive the settings screen, so it keeps a reference that reads as null
    // once the presenter is gone. A raw pointer captured here would dangle.
    engine::Ref<SettingPresenter> screen(presenter);
    language->onClick().AddListener([screen] {
        if (auto* s = screen.Get())
            s->OnLoadSettingLanguage();
    });

    // This column takes the same band as the contact column, 0.3 to 0.7, and starts hidden. Only
    // one of the two may be visible at a time, so switching to editing means hiding one and
    // showing the other.
    auto* edit = Column("SettingContactEdit", page, 0.3f, 0.7f);
    edit->SetActive(false);
    profile->_editContactName = Field("EditName", edit);
    profile->_editContactEmailAddress = Field("EditEmail", edit);
    profile->_editContactMobilePhone = Field("EditPhone", edit);
    profile->_save = UiLayout::AddLocalizedButton("SaveButton", edit, "settings_save", "Save", {300, 80});

    // The photo popup: a backdrop that closes it and the choose-photo button.
    auto* popup = UiLayout::Stretched("PhotoPopup", page);
    popup->SetActive(false);
    popup->AddComponent<engine::Image>();
    popup->AddComponent<engine::Button>();
    auto* box = UiLayout::Centred("PhotoBox", popup, {0.5f, 0.5f}, {700, 300});
    box->AddComponent<engine::Image>();
    UiLayout::Column(box);
    auto* photo = popup->AddComponent<SettingUserPhotoPopupPresenter>();
    photo->_choosePhoto = UiLayout::AddLocalizedButton("ChoosePhotoButton", box, "settings_choose_photo",
                                                       "Choose photo", {500, 90});
    profile->_chooseUserPhotoPopup = popup;
    engine::Ref<GameObject> popupRef(popup);
    // Opening the popup is wired here and not left to the profile presenter. The popup is captured
    // as a reference, so a click after it has been destroyed does nothing.
    profile->_buttonEditUserPhoto->onClick().AddListener([popupRef] {
        if (auto* p = popupRef.Get())
            p->SetActive(true);
    });
}

void BuildLanguagePage(SettingPresenter* presenter, GameObject* content)
{
    auto* page = Page("LanguagePage", content);
    page->SetActive(false);
    SubPage(page);
    auto* column = Column("Lists", page, 0.5f, 0.9f);
    UiLayout::AddLocalizedText("LanguageTitle", column, "settings_language", "Language", true);
    // Created without options, unlike the region list below, which is filled on the spot.
    presenter->_languageDropdown = Choice("LanguageDropdown", column);
    UiLayout::AddLocalizedText("RegionTitle", column, "settings_region", "Region", true);
    presenter->_regionDropdown = Choice("RegionDropdown", column);
    // Scene data: the screen gives this list only its sound.
    presenter->_regionDropdown->AddOptions(std::vector<std::string>{"International", "China"});
}

} // namespace

// The whole row is the button and the switch is only a picture on it. The track's centre is at
// 0.88 of the row's 900 width, which is 792, and its 120 width runs from 732 to 852.
GameObject* SettingPanels::SwitchButton(const std::string& name, GameObject* parent, const std::string& key,
                                        const std::string& fallback)
{
    auto* button = UiLayout::AddLocalizedButton(name, parent, key, fallback, kRow);
    auto* track = UiLayout::Centred("Switch", button->gameObject(), {0.88f, 0.5f}, {120, 60});
    // The track, the off image and the knob all ignore touches, so that a tap on the switch
    // reaches the button beneath.
    track->AddComponent<engine::Image>()->SetRaycastTarget(false);
    auto* off = UiLayout::Centred("Off", track, {0.5f, 0.5f}, {50, 50});
    off->AddComponent<engine::Image>()->SetRaycastTarget(false);
    auto* knob = UiLayout::Centred("Knob", track, {0.5f, 0.5f}, {50, 50});
    knob->AddComponent<engine::Image>()->SetRaycastTarget(false);
    // The knob starts 30 left of the track's centre. Being 50 wide, it covers -55 to -5 and stays
    // 5 inside the track's edge at -60. It is made after the off image and so is drawn over it.
    UiLayout::Rect(knob)->SetAnchoredPosition({-30, 0});
    auto* toggle = track->AddComponent<ToggleButtonPresenter>();
    toggle->_buttonControl = button;
    toggle->_imageOff = off->transform();
    toggle->_imageToggle = UiLayout::Rect(knob);
    return button->gameObject();
}

// Returns null without a navigation or a panel; a missing panel is logged by PanelObject. The
// panel is left closed, so the screen does not become active before the navigation opens it.
SettingPresenter* SettingPanels::Build(NavigationController* navigation, const Addresses& addresses)
{
    GameObject* panel = navigation ? PanelObject(navigation, "Setting") : nullptr;
    if (!panel)
        return nullptr;
    auto* root = UiLayout::Stretched("Settings", panel);
    root->SetActive(false);
    auto* presenter = root->AddComponent<SettingPresenter>();
    presenter->_feedbackMailAddress = addresses.feedbackMail;
    presenter->_helpCentreAddress = addresses.helpCentre;
    // The pages share this one parent and are made in the order main, profile, language. The two
    // sub-pages therefore lie over the main page, which stays active beneath them.
    auto* content = UiLayout::Stretched("Pages", root);
    presenter->_content = content;
    BuildMainPage(presenter, content);
    BuildProfilePage(presenter, content);
    BuildLanguagePage(presenter, content);
    root->SetActive(true);
    return presenter;
}

// Can be placed under any parent and is active on return. The grid is empty at first: avatars come
// from the icon template held by the picker.
SelectProfilePresenter* SettingPanels::AvatarPicker(GameObject* parent)
{
    auto* root = UiLayout::Stretched("AvatarPicker", parent);
    root->SetActive(false);
    auto* picker = root->AddComponent<SelectProfilePresenter>();
    auto* grid = UiLayout::Band("Avatars", root, 0.4f, 0.8f, 0.05f, 0.95f);
    UiLayout::Row(grid);
    picker->_profileContents = grid;
    picker->_profileContentsToogleGroup = grid->AddComponent<engine::ToggleGroup>();
    // Each call builds a new icon with its image, toggle and ProfileIcon on the same object, and
    // accepts a null parent. The toggle group is not set here; the picker holds it separately, on
    // the grid.
    picker->_profileIconTemplate = engine::Prefab([](engine::Transform* at) {
        auto* icon = UiLayout::Sized("Avatar", at ? at->gameObject() : nullptr, {180, 180});
        icon->SetActive(false);
        auto* image = icon->AddComponent<engine::Image>();
        auto* toggle = icon->AddComponent<engine::Toggle>();
        auto* profileIcon = icon->AddComponent<ProfileIcon>();
        profileIcon->_toggle = toggle;
        profileIcon->_avatarImage = image;
        icon->SetActive(true);
        return icon;
    });
    // Drawn above the grid while an avatar is chosen; it lets touches through to the grid.
    auto* foreground = UiLayout::Stretched("SelectedForeground", root);
    foreground->SetActive(false);
    auto* shade = foreground->AddComponent<engine::Image>();
    shade->SetRaycastTarget(false);
    // Black at 0.3 opacity leaves 70 percent of the brightness below: a white pixel of 1.0 appears
    // as 0.7.
    shade->SetColor({0, 0, 0, 0.3f});
    picker->_selectProfileForeground = shade;
    // Made after the foreground, so the chosen avatar is not darkened by the shade. At 200 against
    // the grid's 180 it is slightly larger than the icon it stands for. It stays hidden after the
    // build, until there is a choice to show.
    auto* overlay = UiLayout::Sized("SelectedAvatar", root, {200, 200});
    overlay->SetActive(false);
    auto* overlayImage = overlay->AddComponent<engine::Image>();
    overlayImage->SetRaycastTarget(false);
    auto* highlight = overlay->AddComponent<ProfileIconOverlay>();
    highlight->_avatarImage = overlayImage;
    picker->_selectOverlayIcon = highlight;
    // The footer also comes after the foreground, so the save button stays undimmed while an
    // avatar is selected.
    auto* footer = UiLayout::Band("PickerFooter", root, 0.2f, 0.3f, 0.3f, 0.7f);
    picker->_selectProfileSubmitButton =
        UiLayout::AddLocalizedButton("SubmitAvatarButton", footer, "settings_save", "Save", {300, 90});
    root->SetActive(true);
    return picker;
}
