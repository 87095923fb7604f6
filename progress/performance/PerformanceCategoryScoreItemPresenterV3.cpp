/*
 * Shows one category and its skills from a copy of the data. Construct fills the three texts
 * first, then sorts the copied skills and makes a row for each.
 */
#include "progress/performance/PerformanceCategoryScoreItemPresenterV3.h"

#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/performance/PerformanceSkillScoreItemPresenterV3.h"
#include "progress/performance/ScoreBand.h"

#include <algorithm>
#include <string>

void PerformanceCategoryScoreItemPresenterV3::Construct(const PerformanceCategoryV3& categoryData)
{
    // The copy lets the sort below reorder the skills without touching the caller's data.
    _categoryData = categoryData;
    if (auto* name = _categoryName.Get())
        name->SetText(_categoryData.Name);
    if (auto* score = _score.Get()) {
        score->SetText(std::to_string(_categoryData.Score));
        // The colour follows the proficiency, not the number shown.
        score->SetColor(
            ScoreBandColor(_categoryData.Proficiency, _lowScoreColor, _medScoreColor, _highScoreColor));
    }
    if (auto* max = _maxPossibleScore.Get())
        max->SetText(std::to_string(_categoryData.MaxPossibleScore));
    auto& skills = _categoryData.PerformanceItems;
    // Stable, so equal scores keep the order they came in: 70, 90, 70 becomes 90, then the two 70s
    // as given.
    std::stable_sort(skills.begin(), skills.end(),
                     [](const auto& a, const auto& b) { return a.Score > b.Score; });
    for (const auto& skill : skills)
        if (auto* row = engine::Instantiate<PerformanceSkillScoreItemPresenterV3>(_skillItemTemplate,
                                                                                  _skillsParent.Get()))
            row->Construct(skill);
}
