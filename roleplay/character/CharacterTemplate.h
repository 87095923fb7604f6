#pragma once

#include "roleplay/character/CharacterName.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Resources;
class Transform;
} // namespace engine

namespace roleplay {

// The role-play characters, built in code: `RoleplayCharacterV2` with the cast name, an audio
// source and the clip player on the root; below it the rig (character animator with the layer
// "emotion", the bool "talkingEyes" and one trigger per cue; the eye-and-head parts), the face
// bones, and one skinned mesh with the face's blend shapes.
class CharacterTemplate {
public:
    struct Options {
        // Bone names, each a child of the one before (the first under the rig), except names
        // starting with "Eye", which are children of the last non-eye bone.
        std::vector<std::string> bones;
        std::vector<std::string> blendShapes;
        // Lower-case emotional cues; each gets a trigger and an emotion state of `emotionLength` s.
        std::vector<std::string> cues;
        float emotionLength{1};
    };

    // The sample face graph's bones, the 30 blend shapes and the sample projects' cues.
    static Options SampleOptions();
    // The cast members the sample content stages.
    static std::vector<CharacterName> SampleCast();

    // The character under the parent; built whole before anything on it wakes.
    static engine::GameObject* Build(engine::Transform* parent, CharacterName name, const Options& options);
    // "RolePlay/Characters/<cast name>" for every sample cast member.
    static void RegisterSampleCast(engine::Resources& resources);
};

} // namespace roleplay
