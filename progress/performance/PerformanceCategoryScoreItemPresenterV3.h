#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "model/performance/PerformanceCategoryV3.h"

namespace engine {
class RectTransform;
class Text;
} // namespace engine

// One category of the overall page: name, score coloured by proficiency, maximum, and a row per
// skill, highest score first.
class PerformanceCategoryScoreItemPresenterV3 : public engine::Component {
public:
    engine::Ref<engine::Text> _categoryName;
    engine::Ref<engine::Text> _score;
    engine::Ref<engine::Text> _maxPossibleScore;
    engine::Prefab _skillItemTemplate;
    engine::Ref<engine::RectTransform> _skillsParent;
    engine::Color _lowScoreColor{engine::Color::red()};
    engine::Color _medScoreColor{engine::Color{1, 0.8f, 0, 1}};
    engine::Color _highScoreColor{engine::Color::green()};

    void Construct(const PerformanceCategoryV3& categoryData);
    const PerformanceCategoryV3& CategoryData() const { return _categoryData; }

private:
    PerformanceCategoryV3 _categoryData;
};
