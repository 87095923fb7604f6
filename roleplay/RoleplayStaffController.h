#pragma once

#include "engine/Component.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct GameData;
class RoleplayEntryPresenterV2;

namespace dialogue {
struct Actor;
}

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace roleplay {
class RoleplayCharacterV2;
}

// Places the session role-play's one to three customers, each a character loaded by its actor name
// and drawn by its own layer into its own picture of the interview area, and switches between them:
// the shown customer, a single large view or all side by side, and with more than one customer an
// avatar bar whose marker slides to the speaking one.
class RoleplayStaffController : public engine::Component {
public:
    enum class DisplayMode { Single = 0, Multiple = 1 };
    enum class CharacterLayerName { Slot1 = 8, Slot2 = 9, Slot3 = 10 };
    struct Avatar {
        std::string Name;
        std::shared_ptr<engine::Sprite> Image;
    };

    static constexpr int kSlotCount = 3;
    static constexpr float kForegroundWidth = 1080;
    static constexpr float kSingleForegroundHeight = 650;
    static constexpr float kMultipleForegroundHeight = 930;
    static constexpr float kAvatarSlideSeconds = 0.25f;
    // After the face import the customers are switched off and on again, 20 frames apart.
    static constexpr int kReloadFrames = 20;

    static const char* LayerName(CharacterLayerName layer);
    static const char* DisplayModeName(DisplayMode mode);
    // The engine layers "Slot1" to "Slot3" (8 to 10), one per customer slot.
    static void NameLayers();

    engine::Ref<engine::Image> _miniBackground;
    engine::Ref<engine::Transform> _avatarsParent;
    engine::Prefab _avatarPrefab;
    std::vector<Avatar> _avatars;
    engine::Prefab _renderTextureDoubleCharacterPrefab;
    engine::Prefab _renderTextureTripleCharacterPrefab;
    engine::Ref<engine::Transform> _renderTextureParent;
    engine::Ref<engine::RectTransform> _currentSingleRenderTextures;
    std::vector<engine::Ref<engine::RawImage>> _renderTextureCharacters;
    engine::Ref<engine::RectTransform> _avatarSlideBar;
    engine::Ref<engine::Transform> _avatarBigBar;
    // Where the customers' objects are made; the scene's root when none.
    engine::Ref<engine::Transform> _staffParent;

    void SpawnCoaches(const std::vector<dialogue::Actor*>& actors, std::shared_ptr<GameData> roleplayGame);
    void LoadAllAssets(const std::shared_ptr<GameData>& roleplayGame);
    void SetStaffDisplaySetting(const std::vector<dialogue::Actor*>& actors,
                                const std::shared_ptr<GameData>& roleplayGame);
    void SpawnCoachAvatar(const std::vector<roleplay::RoleplayCharacterV2*>& characters);
    // "Single" or "Multiple"; any other text does nothing.
    void SetDisplayMode(const std::string& displayMode);
    void DisplaySingleCoach();
    void DisplayMultipleCoach();
    void HideAvatarBar();
    // Makes the customer of that actor name the shown one; an unknown or empty name changes nothing.
    void ChangeCoach(const std::string& name);
    void ChangeAvatar();
    void OnSlidingBar(float value);

    bool IsMultipleRoleplay() const { return _isMultipleRoleplay; }
    roleplay::RoleplayCharacterV2* SelectedCoach() const;
    roleplay::RoleplayCharacterV2* Staff(const std::string& actorName) const;
    size_t StaffCount() const { return _staff.size(); }
    engine::RectTransform* CurrentMultipleRenderTextures() const
    {
        return _currentMultipleRenderTextures.Get();
    }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void ShowView(DisplayMode mode);

    engine::Ref<RoleplayEntryPresenterV2> _roleplayEntryPresenter;
    std::shared_ptr<GameData> _roleplayGame;
    bool _isMultipleRoleplay{false};
    std::string _coachPath;
    std::map<std::string, engine::Ref<roleplay::RoleplayCharacterV2>> _staff;
    engine::Ref<roleplay::RoleplayCharacterV2> _selectedCoach;
    engine::Ref<engine::RectTransform> _currentMultipleRenderTextures;
    engine::Ref<engine::RectTransform> _transForeGround;
};
