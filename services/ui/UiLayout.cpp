/*
 * Builds UI objects in layers: the placement helpers create an object with a rect transform under
 * an optional parent, and the widget helpers put images, texts and buttons on such objects. Size
 * is expressed either as anchor fractions of the parent or as a fixed size delta, and the helpers
 * differ mainly in which of the two they set. No state is kept between calls; the new object or
 * component is handed back for the caller to adjust.
 */
#include "services/ui/UiLayout.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "services/localization/LocalizedTextLabel.h"

using engine::GameObject;
using engine::RectTransform;

namespace {

// With size control and expansion off, the group only positions its children and leaves their
// sizes alone. Three 240-wide buttons in a row take 3 * 240 + 2 * 10 = 740 units.
void Sequential(engine::HorizontalOrVerticalLayoutGroup* group)
{
    group->SetChildControlWidth(false);
    group->SetChildControlHeight(false);
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
    group->SetSpacing(10);
}

} // namespace

// The cast is unchecked, so the object must have been created with a RectTransform, as the
// builders below do.
RectTransform* UiLayout::Rect(GameObject* go)
{
    return static_cast<RectTransform*>(go->transform());
}

GameObject* UiLayout::Stretched(const std::string& name, GameObject* parent)
{
    return Band(name, parent, 0, 1);
}

GameObject* UiLayout::Canvas(const std::string& name, int sortingOrder)
{
    auto* go = GameObject::CreateWith<RectTransform>(name);
    go->AddComponent<engine::Canvas>()->SetSortingOrder(sortingOrder);
    return go;
}

GameObject* UiLayout::Area(const std::string& name, GameObject* parent, engine::Vector2 min,
                           engine::Vector2 max)
{
    auto* go = GameObject::CreateWith<RectTransform>(name, parent ? parent->transform() : nullptr);
    Rect(go)->SetAnchors(min, max);
    // The size delta is added to the anchor rectangle, so zero makes the object match it exactly:
    // anchors 0.25 to 0.75 in an 800-wide parent give 400.
    Rect(go)->SetSizeDelta({0, 0});
    return go;
}

// Takes the vertical range first: 0.8, 1 with the default x range covers the top fifth at full
// width.
GameObject* UiLayout::Band(const std::string& name, GameObject* parent, float yMin, float yMax, float xMin,
                           float xMax)
{
    return Area(name, parent, {xMin, yMin}, {xMax, yMax});
}

// Leaves the anchors at their defaults, which suits children that a row or column will position.
GameObject* UiLayout::Sized(const std::string& name, GameObject* parent, engine::Vector2 size)
{
    auto* go = GameObject::CreateWith<RectTransform>(name, parent ? parent->transform() : nullptr);
    Rect(go)->SetSizeDelta(size);
    return go;
}

GameObject* UiLayout::Centred(const std::string& name, GameObject* parent, engine::Vector2 at,
                              engine::Vector2 size)
{
    auto* go = Area(name, parent, at, at);
    // Both anchors lie on one point, so the delta is the whole size. It has to follow Area, which
    // resets it to zero.
    Rect(go)->SetSizeDelta(size);
    return go;
}

engine::Image* UiLayout::AddCard(GameObject* popup, engine::Vector2 at, engine::Vector2 size)
{
    auto* card = Centred("Card", popup, at, size)->AddComponent<engine::Image>();
    // The card is only a backdrop and takes no touches itself.
    card->SetRaycastTarget(false);
    return card;
}

void UiLayout::Row(GameObject* go)
{
    Sequential(go->AddComponent<engine::HorizontalLayoutGroup>());
}

void UiLayout::Column(GameObject* go)
{
    Sequential(go->AddComponent<engine::VerticalLayoutGroup>());
}

engine::Text* UiLayout::AddText(const std::string& name, GameObject* parent, const std::string& text,
                                engine::Vector2 size)
{
    auto* go = Sized(name, parent, size);
    auto* label = go->AddComponent<engine::Text>();
    label->SetText(text);
    // Keeps a label from catching the touches meant for the button under it.
    label->SetRaycastTarget(false);
    return label;
}

engine::Text* UiLayout::AddLocalizedText(const std::string& name, GameObject* parent, const std::string& key,
                                         const std::string& text, bool follow)
{
    auto* label = AddText(name, parent, text);
    auto* localized = label->gameObject()->AddComponent<LocalizedTextLabel>();
    localized->localizedKey = key;
    localized->AutoUpdateTextComponent = follow;
    return label;
}

engine::Button* UiLayout::AddButton(const std::string& name, GameObject* parent, const std::string& label,
                                    engine::Vector2 size)
{
    auto* go = Sized(name, parent, size);
    // The screens ship no art: a light blue face shows where a button is on a white panel, and the
    // dark labels stay legible on it.
    go->AddComponent<engine::Image>()->SetColor(kButtonColor);
    auto* button = go->AddComponent<engine::Button>();
    // An empty label creates no child, which lets the localized variant add its own "Label"
    // without a duplicate.
    if (!label.empty())
        AddText("Label", go, label, size);
    return button;
}

engine::Button* UiLayout::AddLocalizedButton(const std::string& name, GameObject* parent,
                                             const std::string& key, const std::string& fallback,
                                             engine::Vector2 size)
{
    auto* button = AddButton(name, parent, {}, size);
    auto* label = AddLocalizedText("Label", button->gameObject(), key, fallback, true);
    // The localized text is built at the default 320 by 50, wider than a default 240 by 70 button,
    // so it is resized to the button's face.
    Rect(label->gameObject())->SetSizeDelta(size);
    return button;
}

engine::Image* UiLayout::AddBar(const std::string& name, GameObject* parent)
{
    auto* go = Sized(name, parent, kBarSize);
    auto* image = go->AddComponent<engine::Image>();
    // The filled type makes the fill amount decide how much of the image is drawn; the bar starts
    // empty and its owner raises the amount towards 1.
    image->SetType(engine::Image::Type::Filled);
    image->SetFillAmount(0);
    image->SetRaycastTarget(false);
    return image;
}
