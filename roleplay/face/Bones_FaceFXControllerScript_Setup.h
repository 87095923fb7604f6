#pragma once

#include "roleplay/face/FaceFXControllerScript_Base.h"

namespace roleplay {

// A face moved by bone poses only: 22 pose channels, no blend shapes.
class Bones_FaceFXControllerScript_Setup : public FaceFXControllerScript_Base {
public:
    Bones_FaceFXControllerScript_Setup();

    std::vector<std::string> GetBonePoseArrayList() const override;
    void playPoseAnims() override;

    std::string_view animatedTypeName() const override { return "Bones_FaceFXControllerScript_Setup"; }
    const engine::FloatFieldTable& animatedFields() const override;
};

} // namespace roleplay
