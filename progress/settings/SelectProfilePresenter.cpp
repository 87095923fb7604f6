/*
 * Fills a grid with one icon per usable avatar asset and turns a tap on an icon into a pending
 * choice. The first Init creates the icons, connects their select events to
 * AvatarSelectEventHandler and binds the submit button. A selection stores the icon's id, moves
 * the highlight onto it and enables submit; OnSubmitSelect then emits the stored id. Listeners
 * therefore hear nothing until submit is pressed.
 */
#include "progress/settings/SelectProfilePresenter.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "model/content/ContentfulAsset.h"
#include "progress/settings/ProfileIcon.h"
#include "progress/settings/ProfileIconOverlay.h"

namespace {

// Switches the component's whole game object, not just the component; a null component is ignored.
void SetShown(engine::Component* component, bool shown)
{
    if (component)
        component->gameObject()->SetActive(shown);
}

} // namespace

void SelectProfilePresenter::Init(const std::vector<std::shared_ptr<ContentfulAsset>>& avatarAssets)
{
    // Submit stays disabled until AvatarSelectEventHandler runs, so a click cannot announce an id
    // before an avatar is picked.
    if (auto* submit = _selectProfileSubmitButton.Get())
        submit->SetInteractable(false);
    // A repeated call ignores `avatarAssets` and leaves `_selectAvatarId` as it was. Going on
    // would add a second set of icons and a second submit subscription, and one click would then
    // emit twice.
    if (_isCreateContent) {
        SetShown(_selectProfileForeground.Get(), false);
        SetShown(_selectOverlayIcon.Get(), false);
        return;
    }
    auto* contents = _profileContents.Get();
    engine::Ref<SelectProfilePresenter> self(this);
    for (const auto& asset : avatarAssets) {
        if (!asset || !_profileIconTemplate || !contents)
            continue;
        auto* go = engine::Instantiate(_profileIconTemplate, contents->transform());
        auto* icon = go ? go->GetComponentInChildren<ProfileIcon>() : nullptr;
        if (!icon)
            continue;
        // The icon gets its id here, before its event is connected, because the handler reads the
        // id back from the icon it is passed.
        icon->Init(asset->Sprite(), asset->ContentfulId);
        _selections.push_back(icon->SelectEvent.Connect([self](ProfileIcon* selected) {
            if (auto* picker = self.Get())
                picker->AvatarSelectEventHandler(selected);
        }));
        if (auto* toggle = icon->_toggle.Get())
            toggle->SetGroup(_profileContentsToogleGroup.Get());
        _icons.emplace_back(icon);
    }
    if (auto* submit = _selectProfileSubmitButton.Get())
        submit->OnClickAsObservable().TakeUntilDestroy(this).Subscribe([self](const engine::rx::Unit&) {
            if (auto* picker = self.Get())
                picker->OnSubmitSelect();
        });
    _isCreateContent = true;
}

// Runs for a selected icon; a null icon changes nothing, so the previous choice stays.
void SelectProfilePresenter::AvatarSelectEventHandler(ProfileIcon* profileIcon)
{
    if (!profileIcon)
        return;
    engine::Debug::Log("Select avatar" + profileIcon->ProfileImageId());
    _selectAvatarId = profileIcon->ProfileImageId();
    auto* foreground = _selectProfileForeground.Get();
    auto* overlay = _selectOverlayIcon.Get();
    if (foreground && !foreground->gameObject()->activeSelf())
        foreground->gameObject()->SetActive(true);
    if (overlay && !overlay->gameObject()->activeSelf())
        overlay->gameObject()->SetActive(true);
    if (auto* submit = _selectProfileSubmitButton.Get())
        submit->SetInteractable(true);
    if (overlay) {
        // Sprite and position are copied once per selection; the highlight does not follow the
        // icon if it moves later.
        overlay->SetAvatarSprite(profileIcon->AvatarSprite());
        overlay->transform()->SetPosition(profileIcon->transform()->position());
    }
    // The overlay above the foreground, the foreground above the grid.
    if (foreground)
        foreground->transform()->SetAsLastSibling();
    // This call has to come second: where the two share a parent, whichever is moved last ends up
    // on top.
    if (overlay)
        overlay->transform()->SetAsLastSibling();
}

// Emits the last stored id, which is empty if this is called directly before any selection.
void SelectProfilePresenter::OnSubmitSelect()
{
    OnSubmitProfile.Emit(_selectAvatarId);
}
