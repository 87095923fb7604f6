#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>

class FeedbackModel;

// One row of a result list: the question, the trainee's choice and, on wrong rows, the correct
// answer behind its localised label. The row is sized from its texts' preferred heights.
class FeedbackItem : public engine::Component {
public:
    static constexpr const char* kLabelFont = "\"Roboto-Bold SDF ASCII Extend SDF\"";

    engine::Ref<engine::Graphic> _responseIcon;
    engine::Ref<engine::Text> _gameContent;
    engine::Ref<engine::Text> _userSelection;
    engine::Ref<engine::Text> _correctAnswer;
    engine::Ref<engine::Text> _reasoning;
    engine::Ref<engine::RectTransform> _content;
    float _space{0};

    void SetFeedbackContent(const FeedbackModel& content, bool isChangeColor);
    void SetSimFeedbackContent(const FeedbackModel& content);
    void UpdateLayoutSize();
    void UpdateSimFeedbackLayoutSize();

    // The text of the localisation key carried by the text's own label, in the current language.
    static std::string LabelOf(const engine::Text* text);

private:
    void Resize(float contentHeight);
};
