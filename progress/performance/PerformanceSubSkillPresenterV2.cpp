/*
 * Writes a name and a whole-number score into two labels, skipping a label that is missing.
 */
#include "progress/performance/PerformanceSubSkillPresenterV2.h"

#include "engine/ui/Text.h"

void PerformanceSubSkillPresenterV2::Construct(const std::string& name, int32_t score)
{
    if (auto* label = _subSkillNameText.Get())
        label->SetText(name);
    if (auto* label = _subSkillScoreText.Get())
        label->SetText(std::to_string(score));
}
