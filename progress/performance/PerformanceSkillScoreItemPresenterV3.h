#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "model/performance/PerformanceSkillV3.h"

namespace engine {
class Text;
}

// One skill of a category row: its name and its score, coloured by its proficiency.
class PerformanceSkillScoreItemPresenterV3 : public engine::Component {
public:
    engine::Ref<engine::Text> _skillName;
    engine::Ref<engine::Text> _skillScore;
    engine::Color _lowScoreColor{engine::Color::red()};
    engine::Color _medScoreColor{engine::Color{1, 0.8f, 0, 1}};
    engine::Color _highScoreColor{engine::Color::green()};

    void Construct(const PerformanceSkillV3& performanceSkill);
    const PerformanceSkillV3& SkillData() const { return _skillScoreData; }

private:
    PerformanceSkillV3 _skillScoreData;
};
