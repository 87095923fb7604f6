#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <cstdint>
#include <string>

namespace engine {
class Text;
}

// A sub-skill row of the older performance screen: name and score.
class PerformanceSubSkillPresenterV2 : public engine::Component {
public:
    engine::Ref<engine::Text> _subSkillNameText;
    engine::Ref<engine::Text> _subSkillScoreText;

    void Construct(const std::string& name, int32_t score);
};
