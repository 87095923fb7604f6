#pragma once

#include "roleplay/face/FaceFXControllerScript_Base.h"

namespace roleplay {

// A face of expression and teeth blend shapes: 96 morph channels, 25 of them driven unweighted,
// and the ten head and eye poses.
class Morph_FaceFXControllerScript_Setup : public FaceFXControllerScript_Base {
public:
    Morph_FaceFXControllerScript_Setup();

    std::vector<std::string> GetBonePoseArrayList() const override;
    void playPoseAnims() override;
    void playMorphAnims() override;

    std::string_view animatedTypeName() const override { return "Morph_FaceFXControllerScript_Setup"; }
    const engine::FloatFieldTable& animatedFields() const override;
};

} // namespace roleplay
