#pragma once

#include "roleplay/face/FaceFXControllerScript_Base.h"

namespace roleplay {

// The presenter's face: 30 "talking_" morph channels (28 driven, weighted by faceFXWeight but for
// the tongue) and the ten head and eye poses. `ResetValues` zeroes all 40 channels.
class Morph_Brivet : public FaceFXControllerScript_Base {
public:
    Morph_Brivet();

    std::vector<std::string> GetBonePoseArrayList() const override;
    void playPoseAnims() override;
    void playMorphAnims() override;
    void ResetValues() override;

    std::string_view animatedTypeName() const override { return "Morph_Brivet"; }
    const engine::FloatFieldTable& animatedFields() const override;
};

} // namespace roleplay
