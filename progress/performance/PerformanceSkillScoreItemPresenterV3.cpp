/*
 * Writes one skill into its two texts and keeps a copy for SkillData, even when a text is missing.
 */
#include "progress/performance/PerformanceSkillScoreItemPresenterV3.h"

#include "engine/ui/Text.h"
#include "progress/performance/ScoreBand.h"

#include <string>

void PerformanceSkillScoreItemPresenterV3::Construct(const PerformanceSkillV3& performanceSkill)
{
    _skillScoreData = performanceSkill;
    if (auto* name = _skillName.Get())
        name->SetText(performanceSkill.Name);
    if (auto* score = _skillScore.Get()) {
        score->SetText(std::to_string(performanceSkill.Score));
        // Follows Proficiency, not the printed Score: 60 gives the medium colour, 59.9 the low
        // one.
        score->SetColor(
            ScoreBandColor(performanceSkill.Proficiency, _lowScoreColor, _medScoreColor, _highScoreColor));
    }
}
