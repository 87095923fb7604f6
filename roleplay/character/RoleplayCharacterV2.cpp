/*
 * Stages a 3D role-play character, turns its face animation file into clips and speaks dialogue
 * lines with lip movement. The assets are loaded first: the import adds bone poses and facial
 * animations to the clip player and remembers the audio folder. LoadResponse then triggers the
 * emotion and, through a timer, starts a coroutine that loads the recording, plays it with the
 * matching clip and times the end of the line. Two timers and that coroutine carry a line, and a
 * new line with a cue cancels them before it starts.
 */
#include "roleplay/character/RoleplayCharacterV2.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClipRequest.h"
#include "engine/render/Camera.h"
#include "engine/rx/FrameStreams.h"
#include "engine/tween/BindMethod.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UiTween.h"
#include "foundation/SceneObjectExtensions.h"
#include "model/records/GameData.h"
#include "model/records/TaskItemModel.h"
#include "platform/dialogue/Actor.h"
#include "platform/dialogue/DialogueEntry.h"
#include "platform/files/Path.h"
#include "roleplay/RolePlayFields.h"
#include "roleplay/character/EmotionLayer.h"
#include "roleplay/face/AnimClipHelper.h"
#include "roleplay/face/BoneTransform.h"
#include "roleplay/face/FaceAnimationFile.h"
#include "roleplay/face/HeadAndEyePoses.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace roleplay {

namespace {

// In the order they are applied; the tongue channels are not weighted.
constexpr FaceFXControllerScript_Base::MorphDrive kMorphs[] = {
    {"open", "open", true},     {"W", "W", true},
    {"ShCh", "ShCh", true},     {"PBM", "PBM", true},
    {"FV", "FV", true},         {"wide", "wide", true},
    {"tBack", "tBack", false},  {"tTeeth", "tTeeth", false},
    {"tRoof", "tRoof", false},  {"BrownRaise", "BrownRaise", true},
    {"Squint", "Squint", true}, {"aa", "aa", true},
    {"ah", "ah", true},         {"aw", "aw", true},
    {"bmp", "bmp", true},       {"cdg", "cdg", true},
    {"ee", "ee", true},         {"eh", "eh", true},
    {"ew", "ew", true},         {"jj", "jj", true},
    {"nn", "nn", true},         {"oh", "oh", true},
    {"rr", "rr", true},         {"ss", "ss", true},
    {"tt", "tt", true},         {"th", "th", true},
    {"oo", "oo", true},         {"uu", "uu", true},
    {"puff", "puff", true},     {"kiss", "kiss", true},
};

// The constructor and animatedFields both take this one list, so the channels have the same order
// in both: head and eyes first, then the morphs in table order.
const std::vector<std::string>& Channels()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n(face::kHeadAndEyeChannels.begin(), face::kHeadAndEyeChannels.end());
        for (const auto& m : kMorphs)
            n.emplace_back(m.channel);
        return n;
    }();
    return names;
}

constexpr const char* kIgnoredGroups[] = {"FBX@Animations", "PunctuationEvents", "EmoticonEvents"};

std::string Lower(std::string s)
{
    // The character goes through unsigned char because tolower is undefined for negative values,
    // which bytes outside ASCII can be where char is signed.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

void RemoveAll(std::string& s, const std::string& what)
{
    // The search restarts from the beginning after each erase, so a match formed by joining the
    // two sides is removed too. `what` must not be empty, or the loop would never end.
    for (size_t at; (at = s.find(what)) != std::string::npos;)
        s.erase(at, what.size());
}

// The "Audio Files" value with its decoration removed; empty for "" and "[]".
std::string StrippedAudioFiles(const std::string& value)
{
    std::string s = Lower(value);
    if (s.empty() || s == "[]")
        return {};
    // The order matters: "[audio/" has to go before "[", or "audio/" would be left in the name.
    // "[Audio/Hello_01.wav]" is lower-cased, then loses "[audio/", ".wav" and "]", which leaves
    // "hello_01".
    for (const char* part : {"[audio/", ".wav", ".ogg", "[", "]"})
        RemoveAll(s, part);
    return s;
}

// Only such names reach the file system.
bool IsPlainAudioName(const std::string& name)
{
    // Names arrive here already lower-cased, so capitals need no place in the set. A slash, a
    // backslash or a space makes the name fail, and so does an empty name.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::islower(c) || std::isdigit(c) || c == '_' || c == '.' || c == '-';
    });
}

std::string ChannelFieldName(std::string name)
{
    // A channel called "a b.c" becomes the field "a_b_c". Names that differ only in these
    // characters end up as the same field.
    std::replace(name.begin(), name.end(), ' ', '_');
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
}

std::string JoinNames(const std::vector<std::string>& names)
{
    std::string out;
    for (const auto& n : names)
        out += "\n " + n;
    return out;
}

engine::AnimationCurve TwoKeys(float v0, float v1)
{
    // The keys sit at 0 s and 1 s with flat tangents, so equal values give a curve that holds
    // still for one second.
    return engine::AnimationCurve({{0, v0, 0, 0}, {1, v1, 0, 0}});
}

} // namespace

RoleplayCharacterV2::RoleplayCharacterV2() : FaceFXControllerScript_Base(Channels()) {}

RoleplayCharacterV2::~RoleplayCharacterV2() = default;

const engine::FloatFieldTable& RoleplayCharacterV2::animatedFields() const
{
    // The table is built once and shared by the characters of this class, which is possible
    // because it depends on the fixed channel list alone.
    static const engine::FloatFieldTable table = MakeFieldTable(Channels());
    return table;
}

std::vector<std::string> RoleplayCharacterV2::GetBonePoseArrayList() const
{
    return face::HeadAndEyePoseClips();
}

void RoleplayCharacterV2::playPoseAnims()
{
    DrivePoses(face::kHeadAndEyeDrives);
}

void RoleplayCharacterV2::playMorphAnims()
{
    DriveMorphs(kMorphs);
}

// Only the morph channels are passed for zeroing; the head and eye channels are not in this table.
void RoleplayCharacterV2::ResetValues()
{
    ZeroChannels(kMorphs);
}

// --- Life ---

void RoleplayCharacterV2::OnEnable()
{
    FindParts();
}

void RoleplayCharacterV2::FindParts()
{
    // The lookups pass true to include inactive children, so a rig that is switched off is still
    // found. A part that is missing leaves an empty reference, which the later uses check for.
    _characterAnimator = engine::Ref<engine::Animator>(GetComponentInChildren<engine::Animator>(true));
    _eyeAndHeadAnimator =
        engine::Ref<platform::EyeAndHeadAnimator>(GetComponentInChildren<platform::EyeAndHeadAnimator>(true));
    _lookController = engine::Ref<platform::LookTargetController>(
        GetComponentInChildren<platform::LookTargetController>(true));
    if (auto* look = _lookController.Get())
        if (engine::Camera* camera = engine::Camera::main())
            look->SetPlayerEyeCenter(camera->transform());
    // Unlike the parts above, the audio source is looked for on this object itself, not on its
    // children.
    _characterAudio = engine::Ref<engine::AudioSource>(GetComponent<engine::AudioSource>());
}

void RoleplayCharacterV2::OnDestroy()
{
    // Both timers are stopped, so neither a waiting line start nor an end of line comes after the
    // character is gone.
    _emotionWait.Dispose();
    _endOfLine.Dispose();
}

// --- Staging ---

void RoleplayCharacterV2::Construct(const dialogue::Actor& actor, const std::string& layerName,
                                    engine::RawImage* imageRenderedBy)
{
    SceneObjectExtensions::ChangeLayersRecursively(transform(), layerName);
    _displayName = actor.DisplayName();
    SetImageRenderedBy(imageRenderedBy);
    if (imageRenderedBy) {
        // The screen shows the character's place as a box with its name.
        imageRenderedBy->SetStandInLabel(_displayName.empty() ? actor.Name() : _displayName);
        // The picture starts out faded away and stays so until Show(true) brings it back.
        engine::tween::UiTween::FadeTo(imageRenderedBy, 0, {0.1f, 0, engine::tween::EaseType::Linear});
    }
}

// Only the picture's opacity changes. The character object stays active, so a line in progress
// goes on while it is hidden.
void RoleplayCharacterV2::Show(bool isShow)
{
    if (engine::RawImage* image = _imageRenderedBy.Get())
        engine::tween::UiTween::FadeTo(image, isShow ? 1.0f : 0.0f,
                                       {0.25f, 0, engine::tween::EaseType::Linear});
}

void RoleplayCharacterV2::LoadAllAssets(const GameData& roleplayGame)
{
    auto file = ReadFaceAnimationFile(FacePath(roleplayGame));
    LoadAllAssets(roleplayGame, file ? &*file : nullptr);
}

// Takes a file that was read beforehand, so one reading can serve several characters. The pointer
// is used during the call and not kept; null means that nothing is imported.
void RoleplayCharacterV2::LoadAllAssets(const GameData& roleplayGame, const FaceAnimationFile* file)
{
    LoadAssets(FacePath(roleplayGame),
               roleplayGame.AudioArchive ? roleplayGame.AudioArchive->filePath : std::string(), file);
}

void RoleplayCharacterV2::LoadAllAssets(TaskItemModel& taskData)
{
    auto xml = taskData.XmlAnimation();
    auto audio = taskData.AudioArchive();
    // A task without one of these assets gives an empty path for it, which LoadAssets and the
    // reader accept.
    const std::string path = xml ? xml->filePath : std::string();
    auto file = ReadFaceAnimationFile(path);
    LoadAssets(path, audio ? audio->filePath : std::string(), file ? &*file : nullptr);
}

std::string RoleplayCharacterV2::FacePath(const GameData& roleplayGame)
{
    return roleplayGame.XmlAnimation ? roleplayGame.XmlAnimation->filePath : std::string();
}

std::optional<FaceAnimationFile> RoleplayCharacterV2::ReadFaceAnimationFile(const std::string& path)
{
    // An empty path is not treated as a read error here; LoadAssets gives its own warning for it.
    if (path.empty())
        return std::nullopt;
    std::string error;
    auto file = FaceAnimationFile::Read(path, &error);
    if (!file)
        engine::Debug::LogError("Cannot import the face animation file " + path + ": " + error);
    return file;
}

void RoleplayCharacterV2::LoadAssets(const std::string& xmlPath, const std::string& audioFolder,
                                     const FaceAnimationFile* file)
{
    // Both paths are stored before the checks, so they describe the latest load even when nothing
    // is imported.
    _animationLipsyncPath = xmlPath;
    _audiosLipsyncPath = audioFolder;
    if (xmlPath.empty()) {
        // Without a face file the lines still play their emotion; they are not voiced.
        engine::Debug::LogWarning("No face animation file for " + Name());
        return;
    }
    // One reading serves both steps of the import; one that failed was logged by the reader.
    if (!file || !ImportFaceGraph(*file))
        return;
    engine::Debug::Log("Animation xml : " + xmlPath);
    // Reached only when the face graph was accepted. A file refused for its link functions
    // therefore adds no facial animations either.
    ImportAnimations(*file);
}

// --- Import ---

bool RoleplayCharacterV2::ImportXML(const std::string& path)
{
    auto file = ReadFaceAnimationFile(path);
    // The result is also true for a file without a face graph; false means that it could not be
    // read or that it contains links.
    return file && ImportFaceGraph(*file);
}

void RoleplayCharacterV2::ImportXMLAnimations(const std::string& path)
{
    if (auto file = ReadFaceAnimationFile(path))
        ImportAnimations(*file);
}

// Searches depth first and leaves out `parent` itself. Where several objects share a name, the
// first in that order wins, and a child is tested before its own descendants.
engine::Transform* RoleplayCharacterV2::RecursiveFind(engine::Transform* parent,
                                                      const std::string& searchName)
{
    if (!parent)
        return nullptr;
    for (int i = 0; i < parent->childCount(); ++i) {
        engine::Transform* child = parent->GetChild(i);
        if (child->gameObject()->name() == searchName)
            return child;
        if (engine::Transform* found = RecursiveFind(child, searchName))
            return found;
    }
    return nullptr;
}

std::string RoleplayCharacterV2::GetRelativePath(const engine::Transform* bone) const
{
    if (!bone) {
        engine::Debug::LogWarning("No relative path exists for NULL object!");
        return {};
    }
    std::string path;
    // The walk goes upwards and puts each name in front, leaving out this character's own name. A
    // jaw under a head under a rig gives "Rig/Head/Jaw", while the character's own transform gives
    // an empty path.
    for (const engine::Transform* t = bone; t && t != transform() && t->parent(); t = t->parent())
        path = t->gameObject()->name() + (path.empty() ? "" : "/" + path);
    return path;
}

// Gives false when the object has no clip player, or when the name is taken and overwriting is
// off. The callers use the result to sort clip names for their log messages.
bool RoleplayCharacterV2::AddOrReplaceClip(std::shared_ptr<engine::AnimationClip> clip,
                                           const std::string& name)
{
    clip->SetLegacy(true);
    engine::Animation* player = GetComponent<engine::Animation>();
    if (!player)
        return false;
    if (player->state(name)) {
        QueryForOverwrite = false;
        if (!OverwriteExistingAnimations)
            return false;
    }
    clip->SetName(name);
    player->AddClip(std::move(clip), name);
    return true;
}

bool RoleplayCharacterV2::ImportFaceGraph(const FaceAnimationFile& file)
{
    // Refusing here, before any clip is added, leaves the clip player as it was.
    if (file.hasLinks) {
        engine::Debug::LogError("The actor contains link functions that cannot be evaluated. Collapse them "
                                "before exporting the XML file.");
        return false;
    }
    if (!file.hasFaceGraph) {
        engine::Debug::LogWarning("No face graph nodes existed in the XML file!");
        // A file without a face graph still counts as accepted, so that the caller goes on to the
        // facial animations.
        return true;
    }
    // The scale must be settled before the bones are read, since each BoneTransform from the file
    // is built with it. A value from the file replaces the member and so also holds for later
    // imports that bring none.
    if (file.scaleFactor) {
        ScaleFactor = *file.scaleFactor;
        engine::Debug::Log("Using scale factor from XML file:" + std::to_string(ScaleFactor));
    } else {
        engine::Debug::Log("Using the character's scale factor:" + std::to_string(ScaleFactor));
    }

    struct Reference {
        engine::Transform* object{nullptr};
        BoneTransform file;
        BoneTransform model;
    };
    std::map<std::string, size_t> index;
    std::vector<Reference> refs;
    // An entry is pushed for each bone of the file, found or not, so that the positions in `refs`
    // match the indices in the map. If a name occurs twice, the later bone is the one the nodes
    // use.
    for (size_t i = 0; i < file.referenceBones.size(); ++i) {
        const auto& bone = file.referenceBones[i];
        index[bone.name] = i;
        Reference r;
        r.object = RecursiveFind(transform(), bone.name);
        if (!r.object)
            engine::Debug::LogWarning("Warning: Couldn't find refbone: " + bone.name);
        r.file = BoneTransform(bone.text, ScaleFactor);
        // A bone missing from the model borrows the character's own transform just to fill the
        // record. The checks for a null object below keep these values out of the clips.
        r.model = BoneTransform(*(r.object ? r.object : transform()));
        refs.push_back(r);
    }

    std::vector<std::string> imported, empty, kept;
    for (const auto& node : file.nodes) {
        const std::string clipName = "facefx " + node.name;
        if (node.bones.empty()) {
            empty.push_back(clipName);
            continue;
        }
        // Each node becomes one clip that runs from the reference pose at time 0 to the node's
        // full pose at time 1.
        AnimClipHelper helper(std::make_shared<engine::AnimationClip>());
        for (const auto& bone : node.bones) {
            auto it = index.find(bone.name);
            if (it == index.end()) {
                engine::Debug::LogWarning("Warning! Bone not in reference pose! " + bone.name);
                continue;
            }
            const Reference& ref = refs[it->second];
            if (!ref.object)
                continue;
            BoneTransform posed(bone.text, ScaleFactor);
            helper.PreAddKeys();
            // Without the model's reference pose the file's values are used directly. Otherwise
            // the file's change from its own reference is carried over to the model's bone.
            if (!UseReferencePoseFromFBX) {
                helper.AddKeys(0, ref.file.Values);
                helper.AddKeys(1, posed.Values);
            } else {
                const engine::Transform& obj = *ref.object;
                // Position moves by the difference: with 2 in the file's reference, 5 in the pose
                // and 10 on the model, the bone goes to 5 - 2 + 10 = 13. Rotation likewise applies
                // the turn from reference to pose on top of the model's rotation.
                engine::Vector3 pos = posed.GetPos() - ref.file.GetPos() + obj.localPosition();
                engine::Quaternion rot =
                    obj.localRotation() * (engine::Quaternion::Inverse(ref.file.GetRot()) * posed.GetRot());
                engine::Vector3 fs = ref.file.GetScale(), ps = posed.GetScale(), os = obj.localScale();
                // Scale carries over as a factor: a pose of 1.5 over a reference of 1 turns a
                // model scale of 2 into 3. A reference of 0 gives 0 instead of a division by zero.
                auto ratio = [](float p, float o, float f) { return f != 0 ? p * o / f : 0.0f; };
                helper.AddKeys(0, ref.model.Values);
                helper.AddKeys(1, {pos.x, pos.y, pos.z, rot.x, rot.y, rot.z, rot.w, ratio(ps.x, os.x, fs.x),
                                   ratio(ps.y, os.y, fs.y), ratio(ps.z, os.z, fs.z)});
            }
            helper.PostAddKeys(GetRelativePath(ref.object));
        }
        (AddOrReplaceClip(helper.animclip, clipName) ? imported : kept).push_back(clipName);
    }

    // The last clip holds the reference pose still for the bones that were found. It has to use
    // the same source of values as key 0 of the pose clips above, or the poses would start from a
    // different base.
    auto loop = std::make_shared<engine::AnimationClip>();
    for (const auto& ref : refs) {
        if (!ref.object)
            continue;
        const auto& pose = UseReferencePoseFromFBX ? ref.model.Values : ref.file.Values;
        // The names follow the order of a BoneTransform's ten values: position x to z, rotation x
        // to w, scale x to z. Changing one order without the other would put values on the wrong
        // property.
        static constexpr const char* kProperties[10] = {
            "localPosition.x", "localPosition.y", "localPosition.z", "localRotation.x", "localRotation.y",
            "localRotation.z", "localRotation.w", "localScale.x",    "localScale.y",    "localScale.z"};
        std::string path = GetRelativePath(ref.object);
        for (size_t i = 0; i < 10; ++i)
            loop->SetCurve(path, engine::CurveBinding::kTransform, kProperties[i], TwoKeys(pose[i], pose[i]));
    }
    AddOrReplaceClip(loop, kReferencePoseClip);

    if (imported.empty())
        engine::Debug::LogWarning("No bone pose animations were imported.");
    else
        engine::Debug::Log("Imported the following " + std::to_string(imported.size()) +
                           " additive bone pose animations:" + JoinNames(imported));
    if (!empty.empty())
        engine::Debug::LogWarning(
            "Failed to import the following " + std::to_string(empty.size()) +
            " additive bone pose animations because they contained no bones:" + JoinNames(empty));
    if (!kept.empty())
        engine::Debug::Log(
            "The following " + std::to_string(kept.size()) +
            " bone pose animations were already present and were not replaced: " + JoinNames(kept));
    return true;
}

void RoleplayCharacterV2::ImportAnimations(const FaceAnimationFile& file)
{
    const std::string name = Name();
    std::vector<std::string> imported, existing, importedTracks, existingTracks;
    for (const auto& group : file.groups) {
        // Only the group that bears this character's name is imported, so one file can hold the
        // animations of a whole cast. The ignored names matter only if the character itself had
        // one of them.
        if (group.name != name || std::find(std::begin(kIgnoredGroups), std::end(kIgnoredGroups),
                                            group.name) != std::end(kIgnoredGroups))
            continue;
        for (const auto& anim : group.animations) {
            const float b = anim.firstKeyOrEventNegativeTime;
            // For the simple form of "Audio Files", the playback side builds a name of the same
            // shape: the character's name, "_" and the recording's name.
            const std::string clipName = group.name + "_" + anim.name;
            if (anim.hasCurves) {
                auto clip = std::make_shared<engine::AnimationClip>();
                float end = 0;
                std::vector<std::pair<std::string, engine::AnimationCurve>> kept;
                for (const auto& channel : anim.channels) {
                    // A channel with too few keys is logged and left out; the other channels of
                    // the animation are still imported.
                    if (!channel.sufficient) {
                        engine::Debug::LogError(
                            "There is an error in the XML file.  There are insufficient keys.");
                        continue;
                    }
                    std::vector<engine::Keyframe> keys = channel.keys;
                    // Shifts the keys so that the earliest time becomes 0. With b = -0.5, a key at
                    // -0.5 moves to 0 and one at 1.0 moves to 1.5.
                    for (auto& k : keys)
                        k.time -= b;
                    engine::AnimationCurve curve(std::move(keys));
                    if (curve.length() > 0)
                        end = std::max(end, curve.keys().back().time);
                    // The curves are held back until the channels have been read, because the
                    // padding below needs the latest end time among them.
                    kept.emplace_back(channel.name, std::move(curve));
                }
                for (auto& [channelName, curve] : kept) {
                    if (curve.length() > 0) {
                        // Each curve with keys is stretched over the whole clip: one that runs
                        // from 0.2 to 1.4 in a clip ending at 2.0 gains keys at 0 and 2.0. The
                        // added values come from the curve itself.
                        if (curve.keys().front().time > 0)
                            curve.AddKey(engine::Keyframe{0, curve.Evaluate(0), 0, 0});
                        if (end > curve.keys().back().time)
                            curve.AddKey(engine::Keyframe{end, curve.Evaluate(end), 0, 0});
                    }
                    clip->SetCurve("", kTAG, ChannelFieldName(channelName), std::move(curve));
                }
                // Records how far the keys were shifted, as a constant over the clip. With b =
                // -0.5 it is 0.5: what stood at time 0 in the file now comes half a second into
                // the clip.
                clip->SetCurve("", kTAG, "audio_start_time",
                               engine::AnimationCurve({{0, -b, 0, 0}, {end, -b, 0, 0}}));
                (AddOrReplaceClip(clip, clipName) ? imported : existing).push_back(clipName);
            }
            if (anim.hasEvents) {
                // An event track is added only if at least one payload contains this command;
                // other events are passed over. It works for animations without curves too, since
                // the clip name is built before either check.
                bool playsAnims = std::any_of(anim.events.begin(), anim.events.end(), [](const auto& e) {
                    return e.payload.find("game: playanim ") != std::string::npos;
                });
                if (playsAnims) {
                    const std::string trackName = clipName + EVENT_TRACK_NAME;
                    (AddOrReplaceClip(std::make_shared<engine::AnimationClip>(), trackName) ? importedTracks
                                                                                            : existingTracks)
                        .push_back(trackName);
                }
            }
        }
    }
    if (imported.empty()) {
        engine::Debug::LogWarning("No facial animations imported.");
    } else {
        engine::Debug::Log("The following " + std::to_string(imported.size()) +
                           " animations were imported: " + JoinNames(imported));
        // The names add up over several imports. Clips that were already present and not replaced
        // are left out.
        _importedAnimations.insert(_importedAnimations.end(), imported.begin(), imported.end());
    }
    if (!existing.empty())
        engine::Debug::Log("The following " + std::to_string(existing.size()) +
                           " animations already existed in the Animation component and were not imported: " +
                           JoinNames(existing));
    if (!importedTracks.empty())
        engine::Debug::Log("The following " + std::to_string(importedTracks.size()) +
                           " event track animations were imported: " + JoinNames(importedTracks));
    if (!existingTracks.empty())
        engine::Debug::Log("The following " + std::to_string(existingTracks.size()) +
                           " event track animations already existed in the Animation component and were not "
                           "imported: " +
                           JoinNames(existingTracks));
}

// --- Lines ---

float RoleplayCharacterV2::LoadResponse(const dialogue::DialogueEntry& entry)
{
    const std::string cue = entry.LookupValue(_emotionalCueField);
    // Without a cue nothing happens at all: the line before it goes on undisturbed.
    if (cue.empty())
        return 0;
    // The earlier line is cleared before the new emotion is triggered, since clearing also cancels
    // the wait timer and the coroutine that the new line is about to use.
    SkipPreviousAnimation();
    PlayEmotion(cue);
    // The entry is copied because the timer fires after this method has returned, when the
    // caller's entry may be gone.
    auto held = std::make_shared<const dialogue::DialogueEntry>(entry);
    _emotionWait.Dispose();
    _emotionWait = engine::rx::Timer(CalculateEmotionDuration("emotion", true))
                       .Subscribe([self = engine::Ref<RoleplayCharacterV2>(this), held](int64_t) {
                           if (auto* c = self.Get())
                               c->ResponseFollowDialogueContent(*held);
                       });
    _emotionWait.AddTo(this);
    // The result is 0 for a voiced line as well, because the recording has not been loaded yet and
    // its length is unknown here.
    return 0;
}

float RoleplayCharacterV2::CalculateEmotionDuration(const std::string& emotionLayerName, bool talkImmediately)
{
    if (talkImmediately)
        return 0;
    // The length stays 0 when there is no animator or no such layer, so a caller then waits no
    // time.
    float length = 0;
    if (engine::Animator* animator = _characterAnimator.Get()) {
        int layer = animator->GetLayerIndex(emotionLayerName);
        if (layer >= 0)
            length = animator->GetCurrentAnimatorStateInfo(layer).length;
    }
    engine::Debug::Log("Emotion duration: " + std::to_string(length));
    return length;
}

void RoleplayCharacterV2::Skip()
{
    // The timer is stopped first, or FinishedResponse would still come at the old end of a line
    // that was cut short.
    _endOfLine.Dispose();
    FaceFXControllerScript_Base::Skip();
}

// Ends a line at whichever stage it has reached: playing, waiting for its timer, or still loading.
// Stopping the coroutines covers the last case, where an old recording would otherwise start over
// the new line.
void RoleplayCharacterV2::SkipPreviousAnimation()
{
    Skip();
    _emotionWait.Dispose();
    EnableEmotionLayer();
    StopAllCoroutines();
}

void RoleplayCharacterV2::PlayEmotion(const std::string& cue)
{
    engine::Debug::Log("<color=blue> Emotion: " + cue + " </color>");
    // The animator's triggers are named in lower case, so a cue written "Very Happy" has to be
    // sent as "very happy".
    if (engine::Animator* animator = _characterAnimator.Get())
        animator->SetTrigger(Lower(cue));
    if (auto* look = _lookController.Get())
        look->LookAtPlayer(-1, 0.075f);
}

void RoleplayCharacterV2::ResponseFollowDialogueContent(const dialogue::DialogueEntry& entry)
{
    if (VerifyCustomerResponseNode(entry))
        PlayLipsyncOnlineV2(entry);
}

bool RoleplayCharacterV2::VerifyCustomerResponseNode(const dialogue::DialogueEntry& entry) const
{
    // The same condition as in LoadResponse, tested again here so that an entry without a cue is
    // not voiced by this path either.
    return !entry.LookupValue(_emotionalCueField).empty();
}

// Counts slashes. "[Audio/hello.wav]" gives 1 and "[Audio/unit1_shop/hello.wav]" gives 2, and more
// than one makes PlayLipsyncOnlineV2 choose the form with folders.
int RoleplayCharacterV2::CountDashSymbol(const std::string& text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), '/'));
}

RoleplayCharacterV2::LipSyncAsset
RoleplayCharacterV2::GetLipSyncAssetByDialogueEntry(const std::string& audioFiles) const
{
    LipSyncAsset asset;
    // For a character named "Voxa", "[Audio/Hello.wav]" gives the audio "hello" and the animation
    // "Voxa_hello". With no recording both stay empty, and the caller then plays nothing.
    asset.audio = StrippedAudioFiles(audioFiles);
    if (!asset.audio.empty())
        asset.animation = Name() + "_" + asset.audio;
    engine::Debug::Log("Audio clip name: " + asset.audio);
    engine::Debug::Log("Animation clip name: " + asset.animation);
    return asset;
}

RoleplayCharacterV2::LipSyncAsset
RoleplayCharacterV2::GetLipSyncAssetByDialogueEntryNew(const std::string& audioFiles) const
{
    LipSyncAsset asset;
    std::string s = StrippedAudioFiles(audioFiles);
    // It needs a "_" and three parts; anything else names no asset.
    if (size_t underscore = s.find('_'); underscore != std::string::npos) {
        // Only the first underscore becomes a separator; later ones stay inside their part.
        // "unit1_shop/hello" turns into "unit1/shop/hello" and so into three parts.
        s[underscore] = '/';
        std::vector<std::string> parts;
        for (size_t start = 0;;) {
            size_t slash = s.find('/', start);
            // At the last part `slash` is npos, and the oversized count makes substr run to the
            // end of the text.
            parts.push_back(s.substr(start, slash - start));
            if (slash == std::string::npos)
                break;
            start = slash + 1;
        }
        if (parts.size() >= 3) {
            // For "Voxa", the parts "unit1", "shop" and "hello" give the animation
            // "unit1_shop_Voxa_hello" and the audio "hello". With more than three parts the
            // animation still uses the third, while the audio uses the last.
            asset.animation = parts[0] + "_" + parts[1] + "_" + Name() + "_" + parts[2];
            asset.audio = parts.back();
        }
    }
    engine::Debug::Log("Audio clip name: " + asset.audio);
    engine::Debug::Log("Animation clip name: " + asset.animation);
    return asset;
}

void RoleplayCharacterV2::PlayLipsyncOnlineV2(const dialogue::DialogueEntry& entry)
{
    const std::string files = entry.LookupValue(fields::kAudioFiles);
    LipSyncAsset asset = CountDashSymbol(files) > 1 ? GetLipSyncAssetByDialogueEntryNew(files)
                                                    : GetLipSyncAssetByDialogueEntry(files);
    std::optional<std::string> path;
    // The path stays unset when the entry names no asset, when the name has other characters than
    // the plain set, or when the join yields none. The emotion already triggered then plays
    // without a voice. The recording is looked up as ".ogg", whatever ending the entry had.
    if (!asset.animation.empty() && IsPlainAudioName(asset.audio))
        path = platform::Path::JoinContained(_audiosLipsyncPath, asset.audio + ".ogg");
    if (!path) {
        engine::Debug::LogWarning("Invalid online assets: " + asset.animation + "\n" + asset.audio);
        return;
    }
    const std::string url = "file://" + *path;
    engine::Debug::Log("--------- Audio clip path name: " + url);
    engine::Debug::Log("+++++++++ Animation clip name: " + asset.animation);
    // The coroutine outlives this call, so it receives its own copy of the entry and takes both
    // texts by value.
    StartCoroutine(GetAudio(url, asset.animation, std::make_shared<const dialogue::DialogueEntry>(entry)));
}

engine::Routine RoleplayCharacterV2::GetAudio(std::string url, std::string animationClipName,
                                              std::shared_ptr<const dialogue::DialogueEntry> entry)
{
    auto request = engine::AudioClipRequest::Get(url);
    // The condition holds a share of the request, which keeps it alive while the coroutine is
    // suspended.
    engine::WaitUntil done{[request] { return request->isDone(); }};
    co_yield std::move(done);
    // A recording that fails to load ends the line here, before the talking state is set, so there
    // is nothing to undo.
    if (!request->error().empty() || !request->clip())
        co_return;
    std::shared_ptr<engine::AudioClip> clip = request->clip();
    if (engine::AudioSource* audio = _characterAudio.Get())
        audio->SetClip(clip);
    PlayAnim(animationClipName, clip);
    DisableEmotionLayer();
    _endOfLine.Dispose();
    // The timer starts only after loading has finished, so a slow load does not shorten the line.
    // It runs for the recording's length, not the animation's.
    _endOfLine = engine::rx::Timer(clip->length())
                     .Subscribe([self = engine::Ref<RoleplayCharacterV2>(this), entry](int64_t) {
                         if (auto* c = self.Get())
                             c->FinishedResponse(*entry);
                     });
    _endOfLine.AddTo(this);
}

void RoleplayCharacterV2::FinishedResponse(const dialogue::DialogueEntry&)
{
    if (auto* look = _lookController.Get())
        look->LookAroundIdly();
    // Brings the emotion back to full weight and ends the talking state that GetAudio set.
    EnableEmotionLayer();
}

// --- Emotion layer ---

void RoleplayCharacterV2::EnableEmotionLayer()
{
    emotion_layer::SetTalkingEyes(_characterAnimator.Get(), false);
    // The value is inverted by the helper: 0 here raises the emotion layer to its full weight of
    // 1.
    TweenEmotionWeight(0);
}

void RoleplayCharacterV2::DisableEmotionLayer()
{
    emotion_layer::SetTalkingEyes(_characterAnimator.Get(), true);
    // 0.25 lowers the layer to 1 - 0.25 = 0.75, so the emotion still shows while the character
    // speaks.
    TweenEmotionWeight(0.25f);
}

void RoleplayCharacterV2::TweenEmotionWeight(float weightDest)
{
    // The first call that finds the layer stores its index in `faceLayer`, which UpdateEmotion
    // then uses for each step of the tween.
    emotion_layer::TweenWeight(_characterAnimator.Get(), faceLayer, "emotion", gameObject(), weightDest,
                               engine::tween::BindMethod(this, &RoleplayCharacterV2::UpdateEmotion));
}

void RoleplayCharacterV2::UpdateEmotion(float value)
{
    emotion_layer::SetWeight(_characterAnimator.Get(), faceLayer, value);
}

} // namespace roleplay
