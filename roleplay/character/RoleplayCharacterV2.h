#pragma once

#include "engine/Ref.h"
#include "engine/animation/Animator.h"
#include "engine/rx/Subscription.h"
#include "engine/ui/RawImage.h"
#include "platform/eyehead/EyeAndHeadAnimator.h"
#include "platform/eyehead/LookTargetController.h"
#include "roleplay/character/CharacterName.h"
#include "roleplay/character/ICharacter.h"
#include "roleplay/face/FaceAnimationFile.h"
#include "roleplay/face/FaceFXControllerScript_Base.h"

#include <optional>
#include <string>
#include <vector>

struct GameData;
struct TaskItemModel;

namespace dialogue {
struct Actor;
struct DialogueEntry;
} // namespace dialogue

namespace roleplay {

// The animated customer or coach of the conversational role-plays. For each line it plays the
// emotion and looks at the trainee, loads the line's audio from the role-play's audio archive and
// plays the matching face animation with it, the emotion layer lowered while it talks; when the
// audio's length has passed it looks around idly again. Before it starts it imports the role-play's
// face-animation file into its clip player.
class RoleplayCharacterV2 : public FaceFXControllerScript_Base, public ICharacter {
public:
    static constexpr const char* kTAG = "RoleplayCharacterV2";
    static constexpr const char* _emotionalCueField = "Emotional Cue";
    // After the controllers that import for it (their Start runs first).
    static constexpr int kExecutionOrder = 100;

    RoleplayCharacterV2();
    ~RoleplayCharacterV2() override;

    int ExecutionOrder() const override { return kExecutionOrder; }

    // Staging.
    void Construct(const dialogue::Actor& actor, const std::string& layerName,
                   engine::RawImage* imageRenderedBy);
    void LoadAllAssets(const GameData& roleplayGame);
    // With the game's face-animation file already read, for the characters of one staging to share
    // one reading; none when it could not be read (the reading logged why).
    void LoadAllAssets(const GameData& roleplayGame, const FaceAnimationFile* file);
    void LoadAllAssets(TaskItemModel& taskData);
    void Show(bool isShow);

    // ICharacter
    float LoadResponse(const dialogue::DialogueEntry& entry) override;
    float CalculateEmotionDuration(const std::string& emotionLayerName, bool talkImmediately) override;
    void Skip() override;

    void ResponseFollowDialogueContent(const dialogue::DialogueEntry& entry);
    bool VerifyCustomerResponseNode(const dialogue::DialogueEntry& entry) const;
    void UpdateEmotion(float value);

    // Face-animation import. `ImportXML` is false only for a file with link functions (or one that
    // cannot be read); `ImportXMLAnimations` imports the group named `Name()`.
    bool ImportXML(const std::string& path);
    void ImportXMLAnimations(const std::string& path);
    bool ImportFaceGraph(const FaceAnimationFile& file);
    void ImportAnimations(const FaceAnimationFile& file);
    static engine::Transform* RecursiveFind(engine::Transform* parent, const std::string& searchName);
    std::string GetRelativePath(const engine::Transform* bone) const;
    bool AddOrReplaceClip(std::shared_ptr<engine::AnimationClip> clip, const std::string& name);
    // The face-animation file at the path; none for an empty path, and none with the reader's error
    // line logged for one that cannot be read or is damaged.
    static std::optional<FaceAnimationFile> ReadFaceAnimationFile(const std::string& path);
    static std::string FacePath(const GameData& roleplayGame);

    // Names from a line's "Audio Files" (lower case, "[audio/", ".wav", ".ogg", "[" and "]"
    // removed): the animation and the audio name; both empty for "" and "[]".
    struct LipSyncAsset {
        std::string animation;
        std::string audio;
    };
    LipSyncAsset GetLipSyncAssetByDialogueEntry(const std::string& audioFiles) const;
    LipSyncAsset GetLipSyncAssetByDialogueEntryNew(const std::string& audioFiles) const;
    static int CountDashSymbol(const std::string& text);

    // Channels, pose clips and morph targets.
    std::vector<std::string> GetBonePoseArrayList() const override;
    void playPoseAnims() override;
    void playMorphAnims() override;
    void ResetValues() override;
    std::string_view animatedTypeName() const override { return kTAG; }
    const engine::FloatFieldTable& animatedFields() const override;

    std::string Name() const { return CharacterNameText(_characterName); }
    const std::string& DisplayName() const { return _displayName; }
    engine::RawImage* ImageRenderedBy() const { return _imageRenderedBy.Get(); }
    void SetImageRenderedBy(engine::RawImage* image)
    {
        _imageRenderedBy = engine::Ref<engine::RawImage>(image);
    }
    engine::GameObject* Avatar() const { return _avatar.Get(); }
    void SetAvatar(engine::GameObject* avatar) { _avatar = engine::Ref<engine::GameObject>(avatar); }
    const std::vector<std::string>& ImportedAnimations() const { return _importedAnimations; }
    engine::Animator* characterAnimator() const { return _characterAnimator.Get(); }
    platform::LookTargetController* lookController() const { return _lookController.Get(); }
    const std::string& animationLipsyncPath() const { return _animationLipsyncPath; }
    const std::string& audiosLipsyncPath() const { return _audiosLipsyncPath; }

    CharacterName _characterName{CharacterName::None};
    bool UseReferencePoseFromFBX{false};
    bool OverwriteExistingAnimations{true};
    bool QueryForOverwrite{true};
    int faceLayer{-1};

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    void LoadAssets(const std::string& xmlPath, const std::string& audioFolder,
                    const FaceAnimationFile* file);
    void SkipPreviousAnimation();
    void PlayEmotion(const std::string& cue);
    void PlayLipsyncOnlineV2(const dialogue::DialogueEntry& entry);
    engine::Routine GetAudio(std::string url, std::string animationClipName,
                             std::shared_ptr<const dialogue::DialogueEntry> entry);
    void FinishedResponse(const dialogue::DialogueEntry& entry);
    void EnableEmotionLayer();
    void DisableEmotionLayer();
    void TweenEmotionWeight(float weightDest);
    void FindParts();

    std::string _displayName;
    engine::Ref<engine::RawImage> _imageRenderedBy;
    engine::Ref<engine::GameObject> _avatar;
    engine::Ref<engine::Animator> _characterAnimator;
    engine::Ref<platform::EyeAndHeadAnimator> _eyeAndHeadAnimator;
    engine::Ref<platform::LookTargetController> _lookController;
    engine::Ref<engine::AudioSource> _characterAudio;
    std::string _animationLipsyncPath;
    std::string _audiosLipsyncPath;
    std::vector<std::string> _importedAnimations;
    // The wait before speaking and the end of the spoken line: cancelled by the next line or a
    // skip, so an earlier line never resets the face while a later one speaks.
    engine::rx::Subscription _emotionWait;
    engine::rx::Subscription _endOfLine;
};

} // namespace roleplay
