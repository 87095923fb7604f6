/*
 * Fills the texts of one result row from a feedback record and then sizes the row to fit them. The
 * content has to be set before the size is updated, because heights are measured from the texts as
 * they stand. Ordinary rows and sim rows have their own pair of fill and size methods, and both
 * size methods end in Resize. A text the row lacks is skipped when filling and adds no height.
 */
#include "minigames/frame/FeedbackItem.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "model/records/FeedbackModel.h"
#include "platform/Device.h"
#include "services/localization/LocalizedTextLabel.h"

#include <algorithm>

namespace {

std::string ValueOf(const std::shared_ptr<FeedbackModel::ReactiveText>& text)
{
    // A null property and a property without a value both read as an empty string.
    return text && text->Value() ? *text->Value() : std::string();
}

void Put(const engine::Ref<engine::Text>& field, const std::string& value)
{
    if (auto* text = field.Get())
        text->SetText(value);
}

// The text's preferred height, also given to its layout element; 0 for an absent text.
float Measure(const engine::Ref<engine::Text>& field)
{
    auto* text = field.Get();
    if (!text)
        return 0;
    float height = text->preferredHeight();
    if (auto* element = text->gameObject()->GetComponent<engine::LayoutElement>())
        element->SetPreferredHeight(height);
    return height;
}

} // namespace

std::string FeedbackItem::LabelOf(const engine::Text* text)
{
    if (!text)
        return {};
    // The key comes from the label component and not from the text on screen, so a caller may
    // overwrite the text with label plus answer and still get the bare label next time.
    auto* label = text->gameObject()->GetComponent<LocalizedTextLabel>();
    if (!label)
        return {};
    if (auto* device = platform::Device::Current())
        if (auto found = device->localization().GetText(label->localizedKey))
            return *found;
    // An untranslated key is shown as itself, with a warning, so the gap is visible on screen.
    engine::Debug::LogWarning("FeedbackItemModel: no text for the key " + label->localizedKey);
    return label->localizedKey;
}

void FeedbackItem::SetFeedbackContent(const FeedbackModel& content, bool isChangeColor)
{
    Put(_gameContent, ValueOf(content.gameContent));
    Put(_userSelection, ValueOf(content.userSelection));
    // A right line leaves the correct-answer text as it was; the rest of the method is for wrong
    // lines.
    if (content.selectionResult || !_correctAnswer)
        return;
    // A wrong line that carries no correct answer (a select-all option) shows no empty label.
    if (!content.correctAnswer || !content.correctAnswer->Value()) {
        Put(_correctAnswer, {});
        return;
    }
    const std::string label = LabelOf(_correctAnswer.Get());
    // With isChangeColor the label is green and the answer starts on a new line. Without it the
    // label is dark and the answer follows on the same line, so label "Answer" and value "Paris"
    // read "Answer: Paris".
    const std::string prefix =
        isChangeColor
            ? std::string("<font=") + kLabelFont + "><color=#86AF3FFF>" + label + ": </color></font>\n"
            : std::string("<font=") + kLabelFont + "><color=#2E3540FF>" + label + ": </color></font>";
    Put(_correctAnswer, prefix + ValueOf(content.correctAnswer));
}

void FeedbackItem::SetSimFeedbackContent(const FeedbackModel& content)
{
    Put(_gameContent, LabelOf(_gameContent.Get()) + ValueOf(content.gameContent));
    Put(_userSelection, ValueOf(content.userSelection));
    // Every type other than Good gets the correct answer, not just an outright wrong one.
    if (content.simFeedbackType != SimFeedbackType::Good && _correctAnswer)
        Put(_correctAnswer, std::string("<font=") + kLabelFont + "><color=#86AF3FFF>" +
                                LabelOf(_correctAnswer.Get()) + ":</color></font>\n" +
                                ValueOf(content.correctAnswer));
    Put(_reasoning, ValueOf(content.reasoningPhrase));
}

void FeedbackItem::UpdateLayoutSize()
{
    float question = Measure(_gameContent);
    float choice = Measure(_userSelection);
    // _space is added even when the row has no correct-answer text.
    float correct = Measure(_correctAnswer) + _space;
    float icon = 0;
    if (auto* graphic = _responseIcon.Get())
        if (auto* rect = graphic->rectTransform())
            icon = rect->rect().height;
    // The icon sets a lower limit: texts of 20 + 20 with no space make 40, so an icon 60 high
    // gives a content height of 60.
    Resize(std::max(question + choice + correct, icon));
}

void FeedbackItem::UpdateSimFeedbackLayoutSize()
{
    float height = Measure(_gameContent) + Measure(_userSelection) + Measure(_correctAnswer) +
                   Measure(_reasoning) + _space;
    Resize(height);
}

void FeedbackItem::Resize(float contentHeight)
{
    using Axis = engine::RectTransform::Axis;
    if (auto* content = _content.Get())
        content->SetSizeWithCurrentAnchors(Axis::Vertical, contentHeight);
    float padding = 0;
    // The row is taller than its content by the group's vertical padding: content of 130 with 10
    // above and 10 below makes a row of 150.
    if (auto* group = GetComponent<engine::HorizontalLayoutGroup>())
        padding = static_cast<float>(group->padding().top + group->padding().bottom);
    if (auto* row = dynamic_cast<engine::RectTransform*>(transform()))
        row->SetSizeWithCurrentAnchors(Axis::Vertical, contentHeight + padding);
}
