/*
 * Assembles role-play characters from components in code and registers a prefab for each sample
 * cast member. Build lays out the object tree from the options it gets, while RegisterSampleCast
 * stores builders that call it with the sample options. RoleplayCharacterV2 looks up the layer,
 * the bool and the cue triggers by the names given here, so both must change together.
 */
#include "roleplay/character/CharacterTemplate.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "platform/eyehead/EyeAndHeadAnimator.h"
#include "platform/eyehead/LookTargetController.h"
#include "roleplay/RolePlayFields.h"
#include "roleplay/character/RoleplayCharacterV2.h"

namespace roleplay {

CharacterTemplate::Options CharacterTemplate::SampleOptions()
{
    Options o;
    o.bones = {"Neck", "Head", "Eye_L", "Eye_R"};
    // The mesh names the brow shape "BrowRaise"; the controller drives it as "BrownRaise".
    o.blendShapes = {"open",   "W",  "ShCh", "PBM", "FV",  "wide", "tBack", "tTeeth", "tRoof", "BrowRaise",
                     "Squint", "aa", "ah",   "aw",  "bmp", "cdg",  "ee",    "eh",     "ew",    "jj",
                     "nn",     "oh", "rr",   "ss",  "tt",  "th",   "oo",    "uu",     "puff",  "kiss"};
    o.cues = {"happy", "neutral", "angry", "thinking"};
    return o;
}

std::vector<CharacterName> CharacterTemplate::SampleCast()
{
    return {CharacterName::Vendrae, CharacterName::Hollit, CharacterName::Voxa};
}

engine::GameObject* CharacterTemplate::Build(engine::Transform* parent, CharacterName name,
                                             const Options& options)
{
    // The scope lives until Build returns, so the rig's parts exist before RoleplayCharacterV2
    // looks for them in FindParts.
    engine::Engine::ConstructionScope scope(*engine::Engine::Current());
    auto* root = engine::GameObject::Create(CharacterNameText(name), parent);
    root->AddComponent<engine::AudioSource>();
    root->AddComponent<engine::Animation>();
    root->AddComponent<RoleplayCharacterV2>()->_characterName = name;

    auto* rig = engine::GameObject::Create("Rig", root->transform());
    auto* animator = rig->AddComponent<engine::Animator>();
    int emotion = animator->AddLayer("emotion", 1);
    animator->AddParameter("talkingEyes", engine::Animator::ParameterType::Bool);
    animator->AddState(emotion, "idle", options.emotionLength, true);
    // Cues must be lower-case, since PlayEmotion lowers the entry's cue before it sets the
    // trigger: "Happy" in an entry fires "happy" here.
    for (const auto& cue : options.cues) {
        animator->AddParameter(cue, engine::Animator::ParameterType::Trigger);
        animator->AddState(emotion, cue, options.emotionLength);
        animator->OnParameter(cue, true, emotion, cue);
    }
    rig->AddComponent<platform::EyeAndHeadAnimator>();
    rig->AddComponent<platform::LookTargetController>();

    // With the sample bones, Neck goes under the rig and Head under Neck. Eye_L and Eye_R both go
    // under Head, because an eye does not move the chain on.
    engine::Transform* chain = rig->transform();
    for (const auto& bone : options.bones) {
        bool eye = bone.starts_with("Eye");
        auto* go = engine::GameObject::Create(bone, chain);
        if (!eye)
            chain = go->transform();
    }

    auto mesh = std::make_shared<engine::Mesh>();
    mesh->blendShapeNames = options.blendShapes;
    auto* face = engine::GameObject::Create("Face", root->transform());
    face->AddComponent<engine::SkinnedMeshRenderer>()->SetSharedMesh(mesh);
    return root;
}

void CharacterTemplate::RegisterSampleCast(engine::Resources& resources)
{
    for (CharacterName name : SampleCast())
        resources.RegisterPrefab(std::string(kCharactersPath) + CharacterNameText(name),
                                 engine::Prefab([name](engine::Transform* parent) {
                                     // The name is captured by value because the builder can run
                                     // after the loop has ended; each run makes its own options.
                                     return Build(parent, name, SampleOptions());
                                 }));
}

} // namespace roleplay
