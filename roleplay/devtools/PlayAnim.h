#pragma once

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"

#include <memory>
#include <string>

// Plays one prepared face-animation line on the set-up character of its object when it starts.
class PlayAnim : public engine::Component {
public:
    static constexpr const char* kNoMorphScript = "No FaceFXControllerScript_Morph script found!";
    static constexpr const char* kNoBonesScript = "No FaceFXControllerScript_Bones script found!";

    bool IsMorphCharacter{false};
    std::string animClip;
    std::shared_ptr<engine::AudioClip> clip;

protected:
    void Start() override;
};
