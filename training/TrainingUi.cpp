/*
 * Creates the UI objects that the training templates are assembled from. Sized and Band make the
 * bare rectangles, and the text, button and bar builders put components on a Sized object and
 * return the component, not the object. The localised variants build on the plain ones and attach
 * a label that holds the key. Row and Column share one layout setup, so both treat their children
 * alike.
 */
#include "training/TrainingUi.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "services/localization/LocalizedTextLabel.h"

using engine::GameObject;
using engine::RectTransform;

namespace {

// The group places children one after another but neither resizes nor stretches them, so the size
// deltas set by Sized survive the layout.
void Sequential(engine::HorizontalOrVerticalLayoutGroup* group)
{
    group->SetChildControlWidth(false);
    group->SetChildControlHeight(false);
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
    group->SetSpacing(10);
}

} // namespace

RectTransform* TrainingUi::Rect(GameObject* go)
{
    // The cast is unchecked: the object must have been created with a RectTransform, as Band and
    // Sized do.
    return static_cast<RectTransform*>(go->transform());
}

GameObject* TrainingUi::Stretched(const std::string& name, GameObject* parent)
{
    return Band(name, parent, 0, 1);
}

GameObject* TrainingUi::Band(const std::string& name, GameObject* parent, float yMin, float yMax, float xMin,
                             float xMax)
{
    auto* go = GameObject::CreateWith<RectTransform>(name, parent ? parent->transform() : nullptr);
    // Anchors are fractions of the parent, and a zero size delta makes the object match them
    // exactly. A yMin of 0.9 and a yMax of 1 cover the top tenth.
    Rect(go)->SetAnchors({xMin, yMin}, {xMax, yMax});
    Rect(go)->SetSizeDelta({0, 0});
    return go;
}

GameObject* TrainingUi::Sized(const std::string& name, GameObject* parent, engine::Vector2 size)
{
    auto* go = GameObject::CreateWith<RectTransform>(name, parent ? parent->transform() : nullptr);
    Rect(go)->SetSizeDelta(size);
    return go;
}

void TrainingUi::Row(GameObject* go)
{
    Sequential(go->AddComponent<engine::HorizontalLayoutGroup>());
}

void TrainingUi::Column(GameObject* go)
{
    Sequential(go->AddComponent<engine::VerticalLayoutGroup>());
}

engine::Text* TrainingUi::AddText(const std::string& name, GameObject* parent, const std::string& text,
                                  engine::Vector2 size)
{
    auto* go = Sized(name, parent, size);
    auto* label = go->AddComponent<engine::Text>();
    label->SetText(text);
    // Texts ignore raycasts so that they don't take the tap from a button they lie on.
    label->SetRaycastTarget(false);
    return label;
}

engine::Text* TrainingUi::AddLocalizedText(const std::string& name, GameObject* parent,
                                           const std::string& key, const std::string& text, bool follow)
{
    auto* label = AddText(name, parent, text);
    auto* localized = label->gameObject()->AddComponent<LocalizedTextLabel>();
    localized->localizedKey = key;
    localized->AutoUpdateTextComponent = follow;
    return label;
}

engine::Button* TrainingUi::AddButton(const std::string& name, GameObject* parent, const std::string& label,
                                      engine::Vector2 size)
{
    auto* go = Sized(name, parent, size);
    go->AddComponent<engine::Image>();
    auto* button = go->AddComponent<engine::Button>();
    // An empty label adds no child, which leaves room for a caller's own text.
    if (!label.empty())
        AddText("Label", go, label, size);
    return button;
}

engine::Button* TrainingUi::AddLocalizedButton(const std::string& name, GameObject* parent,
                                               const std::string& key, const std::string& fallback,
                                               engine::Vector2 size)
{
    auto* button = AddButton(name, parent, {}, size);
    auto* label = AddLocalizedText("Label", button->gameObject(), key, fallback, true);
    // AddLocalizedText has no size parameter, so the label is fitted to the button afterwards.
    Rect(label->gameObject())->SetSizeDelta(size);
    return button;
}

engine::Image* TrainingUi::AddBar(const std::string& name, GameObject* parent)
{
    auto* go = Sized(name, parent, kBarSize);
    auto* image = go->AddComponent<engine::Image>();
    image->SetType(engine::Image::Type::Filled);
    image->SetFillAmount(0);
    image->SetRaycastTarget(false);
    return image;
}
