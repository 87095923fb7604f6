/*
 * Turns a list of actors into live characters, fits the interview area to their number, and then
 * answers the calls that change who and what is shown. SpawnCoaches drives the setup: it fills the
 * map of characters first, because the avatar bar and the layout step both work from characters
 * already loaded. The switching calls then act on the selection, views and foreground which that
 * setup remembered. Awake must have run before spawning, as it sets the path the characters are
 * loaded from. Refs to scene objects are tested before they are dereferenced, so a missing one
 * skips its step.
 */
#include "roleplay/RoleplayStaffController.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Lifetime.h"
#include "engine/Resources.h"
#include "engine/rx/FrameStreams.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "model/content/ContentfulAsset.h"
#include "model/records/GameData.h"
#include "platform/dialogue/Actor.h"
#include "roleplay/RolePlayFields.h"
#include "roleplay/RoleplayEntryPresenterV2.h"
#include "roleplay/RoleplayPresenterV2.h"
#include "roleplay/character/RoleplayCharacterV2.h"

namespace {

// Changes how visible a view is without deactivating its object. A null component, or one without
// a canvas group, is left alone.
void SetGroupAlpha(engine::Component* on, float alpha)
{
    if (!on)
        return;
    if (auto* group = on->GetComponent<engine::CanvasGroup>())
        group->SetAlpha(alpha);
}

} // namespace

const char* RoleplayStaffController::LayerName(CharacterLayerName layer)
{
    switch (layer) {
    case CharacterLayerName::Slot1:
        return "Slot1";
    case CharacterLayerName::Slot2:
        return "Slot2";
    case CharacterLayerName::Slot3:
        return "Slot3";
    }
    // Reached only by a number cast to the enum from outside its three values. With no default
    // case, the compiler can warn when a new slot is not handled above.
    return "";
}

// SetDisplayMode compares its text with these names, so changing one also changes the text that
// callers must pass.
const char* RoleplayStaffController::DisplayModeName(DisplayMode mode)
{
    return mode == DisplayMode::Multiple ? "Multiple" : "Single";
}

void RoleplayStaffController::NameLayers()
{
    for (auto layer : {CharacterLayerName::Slot1, CharacterLayerName::Slot2, CharacterLayerName::Slot3})
        engine::LayerMask::SetLayerName(static_cast<int>(layer), LayerName(layer));
}

void RoleplayStaffController::Awake()
{
    // SpawnCoaches appends the actor name to this with no separator, so any slash between the two
    // has to be part of the path itself.
    _coachPath = roleplay::kCharactersPath;
    NameLayers();
}

void RoleplayStaffController::OnEnable()
{
    // SpawnCoachAvatar reaches the foreground image through this presenter; without it the
    // foreground keeps its size in both views.
    _roleplayEntryPresenter = GetComponent<RoleplayEntryPresenterV2>();
    if (auto* bar = _avatarSlideBar.Get())
        bar->gameObject()->SetActive(false);
    if (auto* big = _avatarBigBar.Get())
        big->gameObject()->SetActive(false);
}

roleplay::RoleplayCharacterV2* RoleplayStaffController::SelectedCoach() const
{
    return _selectedCoach.Get();
}

roleplay::RoleplayCharacterV2* RoleplayStaffController::Staff(const std::string& actorName) const
{
    auto found = _staff.find(actorName);
    return found == _staff.end() ? nullptr : found->second.Get();
}

void RoleplayStaffController::SpawnCoaches(const std::vector<dialogue::Actor*>& actors,
                                           std::shared_ptr<GameData> roleplayGame)
{
    _roleplayGame = std::move(roleplayGame);
    // Counts the actors asked for, not the characters that load, so it stays true when one of two
    // fails.
    _isMultipleRoleplay = actors.size() > 1;
    engine::Resources* resources = engine::Resources::Current();
    std::vector<roleplay::RoleplayCharacterV2*> characters;
    for (size_t i = 0; i < actors.size(); ++i) {
        const dialogue::Actor* actor = actors[i];
        if (!actor)
            continue;
        // One slot, one layer and one picture per customer: a fourth has nowhere to be drawn.
        if (i >= kSlotCount) {
            engine::Debug::LogError("Invalid number of coach: " + actor->Name() + " is not placed", this);
            continue;
        }
        const std::string path = _coachPath + actor->Name();
        engine::Prefab prefab = resources ? resources->LoadPrefab(path) : engine::Prefab{};
        engine::GameObject* go = prefab ? engine::Instantiate(prefab, _staffParent.Get()) : nullptr;
        auto* character = go ? go->GetComponent<roleplay::RoleplayCharacterV2>() : nullptr;
        if (!character) {
            engine::Debug::LogError("No role-play character at \"" + path + "\"", this);
            // The prefab was instantiated but carries no character component, so its object is
            // removed again instead of being left in the scene unused.
            if (go)
                engine::Destroy(go);
            continue;
        }
        // The slot follows the actor's place in the list: index 1 gives 9, which is Slot2. An
        // actor skipped above leaves its slot empty, and the later ones do not move up. The sum
        // stays inside the enum because of the kSlotCount check.
        const auto layer = static_cast<CharacterLayerName>(static_cast<int>(i) + 8);
        engine::RawImage* image =
            i < _renderTextureCharacters.size() ? _renderTextureCharacters[i].Get() : nullptr;
        character->Construct(*actor, LayerName(layer), image);
        characters.push_back(character);
        // Keyed by the actor's name, not the display name, and this is the key that ChangeCoach
        // looks up. A second actor with the same name takes over the entry.
        _staff[actor->Name()] = character;
    }
    // Both calls need the loop finished: the first takes the loaded characters, the second looks
    // the first actor up in the map.
    SpawnCoachAvatar(characters);
    SetStaffDisplaySetting(actors, _roleplayGame);
}

void RoleplayStaffController::SpawnCoachAvatar(const std::vector<roleplay::RoleplayCharacterV2*>& characters)
{
    // Here the loaded characters count, so two actors of whom one failed to load get no avatar
    // bar.
    if (characters.size() <= 1)
        return;
    for (auto* character : characters) {
        engine::GameObject* portrait =
            _avatarPrefab ? engine::Instantiate(_avatarPrefab, _avatarsParent.Get()) : nullptr;
        if (!portrait)
            continue;
        engine::Transform* child = portrait->transform()->Find("Avatar");
        auto* picture = child ? child->gameObject()->GetComponent<engine::Image>() : nullptr;
        // Portraits are matched by the character's name and the first match wins. With no match
        // the portrait keeps the picture it was made with.
        if (picture)
            for (const Avatar& avatar : _avatars)
                if (avatar.Name == character->Name()) {
                    picture->SetSprite(avatar.Image);
                    break;
                }
        // ChangeAvatar later reads the marker's target position from this portrait, so a character
        // without one never draws the marker to it.
        character->SetAvatar(portrait);
    }
    if (auto* bar = _avatarSlideBar.Get())
        bar->gameObject()->SetActive(true);
    auto* presenter = _roleplayEntryPresenter ? _roleplayEntryPresenter->RoleplayPresenter() : nullptr;
    engine::Image* foreground = presenter ? presenter->ForeGround() : nullptr;
    // Set only on this path, which is why ShowView leaves the foreground's size alone when there
    // is a single customer.
    _transForeGround = foreground ? static_cast<engine::RectTransform*>(foreground->transform()) : nullptr;
    if (auto* mini = _miniBackground.Get();
        mini && _roleplayGame && _roleplayGame->RoleplayBackgroundImageSmall)
        mini->SetSprite(_roleplayGame->RoleplayBackgroundImageSmall->Sprite());
}

void RoleplayStaffController::SetStaffDisplaySetting(const std::vector<dialogue::Actor*>& actors,
                                                     const std::shared_ptr<GameData>&)
{
    // Stays null for any count other than two or three, and also when the matching prefab is not
    // set; the steps that use it are then skipped.
    engine::GameObject* layout = nullptr;
    if (actors.size() == 3 && _renderTextureTripleCharacterPrefab)
        layout = engine::Instantiate(_renderTextureTripleCharacterPrefab, _renderTextureParent.Get());
    else if (actors.size() == 2 && _renderTextureDoubleCharacterPrefab)
        layout = engine::Instantiate(_renderTextureDoubleCharacterPrefab, _renderTextureParent.Get());
    if (layout) {
        _currentMultipleRenderTextures = static_cast<engine::RectTransform*>(layout->transform());
        // Each side-by-side place shows whose it is.
        for (size_t i = 0; i < actors.size(); ++i)
            if (auto* place = layout->transform()->Find("Slot" + std::to_string(i + 1)); place && actors[i])
                if (auto* image = place->gameObject()->GetComponent<engine::RawImage>())
                    image->SetStandInLabel(actors[i]->DisplayName().empty() ? actors[i]->Name()
                                                                            : actors[i]->DisplayName());
    }

    // The first actor starts as the selected one. The selection is null when the list is empty,
    // its first entry is null or that character failed to load.
    _selectedCoach = actors.empty() || !actors.front() ? nullptr : Staff(actors.front()->Name());
    // Only a lone customer is shown straight away. For two or three, neither view's alpha is
    // touched here; SetDisplayMode chooses between them. An empty list ends in the error branch,
    // as does a list of four or more.
    if (actors.size() == 1) {
        if (auto* coach = _selectedCoach.Get())
            coach->Show(true);
        SetGroupAlpha(_currentSingleRenderTextures.Get(), 1);
    } else if (actors.size() != 2 && actors.size() != 3) {
        engine::Debug::LogError("Invalid number of coach", this);
    }
    // The side-by-side view lies behind the rest of its parent.
    if (layout)
        layout->transform()->SetAsFirstSibling();
}

void RoleplayStaffController::SetDisplayMode(const std::string& displayMode)
{
    // The comparison is exact, so "single" in lower case matches neither mode.
    if (displayMode == DisplayModeName(DisplayMode::Single))
        DisplaySingleCoach();
    else if (displayMode == DisplayModeName(DisplayMode::Multiple))
        DisplayMultipleCoach();
}

void RoleplayStaffController::DisplaySingleCoach()
{
    ShowView(DisplayMode::Single);
}

void RoleplayStaffController::DisplayMultipleCoach()
{
    ShowView(DisplayMode::Multiple);
}

void RoleplayStaffController::ShowView(DisplayMode mode)
{
    const bool multiple = mode == DisplayMode::Multiple;
    // The two views get opposite alphas, so one is visible while the other is hidden. Multiple
    // gives 0 and 1 and a foreground 930 high; Single gives 1 and 0 and a height of 650.
    SetGroupAlpha(_currentSingleRenderTextures.Get(), multiple ? 0 : 1);
    SetGroupAlpha(_currentMultipleRenderTextures.Get(), multiple ? 1 : 0);
    if (auto* foreground = _transForeGround.Get())
        foreground->SetSizeDelta(
            {kForegroundWidth, multiple ? kMultipleForegroundHeight : kSingleForegroundHeight});
    if (auto* big = _avatarBigBar.Get())
        big->gameObject()->SetActive(multiple);
}

void RoleplayStaffController::HideAvatarBar()
{
    if (auto* bar = _avatarsParent.Get())
        bar->gameObject()->SetActive(false);
}

void RoleplayStaffController::ChangeCoach(const std::string& name)
{
    roleplay::RoleplayCharacterV2* next = Staff(name);
    if (!next)
        return;
    roleplay::RoleplayCharacterV2* current = _selectedCoach.Get();
    // Without this return, choosing the character already selected would run into Show(false)
    // below and hide it.
    if (current == next)
        return;
    if (current)
        current->Show(false);
    _selectedCoach = next;
    ChangeAvatar();
}

void RoleplayStaffController::ChangeAvatar()
{
    engine::RectTransform* bar = _avatarSlideBar.Get();
    roleplay::RoleplayCharacterV2* coach = _selectedCoach.Get();
    engine::GameObject* avatar = coach ? coach->Avatar() : nullptr;
    if (!bar || !avatar)
        return;
    // The portrait comes from a prefab that may have a plain transform; without a rect there is no
    // anchored position to slide to.
    auto* portrait = dynamic_cast<engine::RectTransform*>(avatar->transform());
    if (!portrait)
        return;
    engine::tween::TweenOptions options;
    options.time = kAvatarSlideSeconds;
    // Starts from where the marker is now, so a change made in the middle of a slide carries on
    // from that point. A marker at x 100 with its portrait at x 300 covers 200 units in a quarter
    // of a second.
    engine::tween::Tween::Value<float>(this, bar->anchoredPosition().x, portrait->anchoredPosition().x,
                                       options, [this](const float& value) { OnSlidingBar(value); });
}

void RoleplayStaffController::OnSlidingBar(float value)
{
    // Only x follows the tween; y is read back each time, so the marker keeps its height.
    if (auto* bar = _avatarSlideBar.Get())
        bar->SetAnchoredPosition({value, bar->anchoredPosition().y});
}

void RoleplayStaffController::LoadAllAssets(const std::shared_ptr<GameData>& roleplayGame)
{
    if (!roleplayGame)
        return;
    // Every customer imports the same file: it is read once for all of them.
    std::optional<roleplay::FaceAnimationFile> file;
    if (!_staff.empty())
        file = roleplay::RoleplayCharacterV2::ReadFaceAnimationFile(
            roleplay::RoleplayCharacterV2::FacePath(*roleplayGame));
    for (auto& [name, ref] : _staff) {
        roleplay::RoleplayCharacterV2* character = ref.Get();
        if (!character)
            continue;
        // The pointer refers to a local of this method, so it is valid only until the method
        // returns. It is null when there is no file.
        character->LoadAllAssets(*roleplayGame, file ? &*file : nullptr);
        // Switched off and on again once imported, so the clip player starts over from the new
        // clips; a customer gone meanwhile stays gone.
        engine::Ref<engine::GameObject> object{character->gameObject()};
        // The timers fire long after this loop has ended, so they hold refs and look the objects
        // up again. The controller is needed too, because the second timer is tied to it.
        engine::Ref<RoleplayStaffController> self{this};
        engine::rx::TimerFrame(kReloadFrames)
            .Subscribe([object, self](int64_t) {
                auto* go = object.Get();
                auto* staff = self.Get();
                if (!go || !staff)
                    return;
                go->SetActive(false);
                // Started from inside the first callback, so the waits add up: off after 20
                // frames, on again after about 40.
                engine::rx::TimerFrame(kReloadFrames)
                    .Subscribe([object](int64_t) {
                        if (auto* again = object.Get())
                            again->SetActive(true);
                    })
                    .AddTo(staff);
            })
            .AddTo(this);
    }
}
