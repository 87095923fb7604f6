#include "app/console/ScreenPrinter.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"
#include "engine/ui/Toggle.h"
#include "platform/webview/WebView.h"

#include <algorithm>
#include <cmath>

namespace {

bool Visible(const engine::GameObject* go)
{
    if (!go || !go->activeInHierarchy())
        return false;
    if (auto* g = go->GetComponent<engine::Graphic>(); g && !g->enabled())
        return false;
    return engine::CanvasGroup::GroupAlpha(go) > 0.01f;
}

std::string Clean(const std::string& text)
{
    std::string s = engine::TextGenerator::StripTags(text);
    std::replace(s.begin(), s.end(), '\n', ' ');
    return s;
}

// The label of a control: the first visible text on it or below it.
std::string LabelOf(const engine::GameObject* go)
{
    for (auto* t : go->GetComponentsInChildren<engine::Text>())
        if (t->isActiveAndEnabled() && !Clean(t->text()).empty())
            return Clean(t->text());
    return {};
}

bool HasVisibleContent(const engine::GameObject* go)
{
    if (!Visible(go))
        return false;
    if (go->GetComponent<engine::Selectable>() || go->GetComponent<platform::WebView>())
        return true;
    if (auto* t = go->GetComponent<engine::Text>(); t && t->enabled() && !Clean(t->text()).empty())
        return true;
    if (auto* i = go->GetComponent<engine::Image>();
        i && i->enabled() && i->type() == engine::Image::Type::Filled)
        return true;
    for (int i = 0; i < go->transform()->childCount(); ++i)
        if (HasVisibleContent(go->transform()->GetChild(i)->gameObject()))
            return true;
    return false;
}

// The paged list whose pages are this object's children, when it is one: a paged list shows one
// page at a time, so only that page is on the screen.
const engine::ScrollSnap* PagedListOf(const engine::GameObject* go)
{
    for (const engine::GameObject* o : {go, static_cast<const engine::GameObject*>(go->parent())})
        if (o)
            if (auto* snap = o->GetComponent<engine::ScrollSnap>();
                snap && static_cast<engine::Transform*>(snap->content()) == go->transform())
                return snap;
    return nullptr;
}

// What a control shows besides its label, in drawing order: texts side by side under one parent
// read as one word ("2/5"), bars as bars.
void ExtrasOf(const engine::GameObject* go, const engine::Text* label, std::string& out)
{
    std::string word;
    for (int i = 0; i < go->transform()->childCount(); ++i) {
        const engine::GameObject* child = go->transform()->GetChild(i)->gameObject();
        if (!HasVisibleContent(child))
            continue;
        if (auto* t = child->GetComponent<engine::Text>(); t && t != label && t->enabled() && !Clean(t->text()).empty())
            word += Clean(t->text());
        if (auto* image = child->GetComponent<engine::Image>();
            image && image->enabled() && image->type() == engine::Image::Type::Filled)
            out += " " + ScreenPrinter::Bar(image->fillAmount());
        ExtrasOf(child, label, out);
    }
    if (!word.empty())
        out += " " + word;
}

const engine::Text* LabelTextOf(const engine::GameObject* go)
{
    for (auto* t : go->GetComponentsInChildren<engine::Text>())
        if (t->isActiveAndEnabled() && !Clean(t->text()).empty())
            return t;
    return nullptr;
}

int SortingOrderOf(const engine::GameObject* go)
{
    auto* canvas = go->GetComponentInChildren<engine::Canvas>();
    return canvas ? canvas->sortingOrder() : 0;
}

} // namespace

std::string ScreenPrinter::Bar(float fraction, int width)
{
    if (!std::isfinite(fraction))
        fraction = 0;
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    int filled = static_cast<int>(std::lround(fraction * static_cast<float>(width)));
    return "[" + std::string(static_cast<size_t>(filled), '#') +
           std::string(static_cast<size_t>(width - filled), '-') + "] " +
           std::to_string(static_cast<int>(std::lround(fraction * 100))) + "%";
}

std::string ScreenPrinter::Print()
{
    _controls.clear();
    engine::Canvas::ForceUpdateCanvases();
    std::string out;
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    out += "scene " + (active ? active->name() : std::string("(none)")) + "\n";

    struct Root {
        engine::GameObject* go;
        int order;
        size_t index;
    };
    std::vector<Root> roots;
    for (engine::Scene* scene : engine::SceneManager::LoadedScenes())
        for (engine::GameObject* go : scene->GetRootGameObjects())
            if (HasVisibleContent(go))
                roots.push_back({go, SortingOrderOf(go), roots.size()});
    // What is drawn above comes first, as a person looking at the screen would see it.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Root& a, const Root& b) { return a.order > b.order; });
    int baseOrder = roots.empty() ? 0 : std::min_element(roots.begin(), roots.end(), [](auto& a, auto& b) {
                                            return a.order < b.order;
                                        })->order;
    for (const Root& root : roots) {
        if (root.order > baseOrder)
            out += "popup ";
        PrintObject(root.go, 0, out);
    }
    if (roots.empty())
        out += "  (nothing visible)\n";
    return out;
}

void ScreenPrinter::PrintObject(engine::GameObject* go, int depth, std::string& out)
{
    if (!HasVisibleContent(go))
        return;
    std::string indent(static_cast<size_t>(depth) * 2, ' ');
    auto number = [&](ControlKind kind, std::string label) {
        _controls.push_back({engine::Ref<engine::GameObject>(go), kind, std::move(label)});
        return "[" + std::to_string(_controls.size()) + "] ";
    };

    if (auto* field = go->GetComponent<engine::InputField>()) {
        std::string shown = field->text();
        if (field->contentType() == engine::InputField::ContentType::Password ||
            field->contentType() == engine::InputField::ContentType::Pin)
            shown = std::string(shown.size(), '*');
        std::string text = shown.empty() && field->placeholder()
                               ? "(" + LabelOf(field->placeholder()->gameObject()) + ")"
                               : "\"" + shown + "\"";
        out += indent + number(ControlKind::InputField, go->name()) + "input " + go->name() + ": " + text +
               (field->IsInteractable() ? "" : " (disabled)") + "\n";
        return;
    }
    if (auto* toggle = go->GetComponent<engine::Toggle>()) {
        std::string label = LabelOf(go);
        out += indent + number(ControlKind::Toggle, label) + (toggle->isOn() ? "(x) " : "( ) ") +
               (label.empty() ? go->name() : "\"" + label + "\"") +
               (toggle->IsInteractable() ? "" : " (disabled)") + "\n";
        return;
    }
    if (auto* button = go->GetComponent<engine::Button>()) {
        std::string label = LabelOf(go);
        std::string extras;
        ExtrasOf(go, LabelTextOf(go), extras);
        out += indent + number(ControlKind::Button, label) + "button " +
               (label.empty() ? go->name() : "\"" + label + "\"") + extras +
               (button->IsInteractable() ? "" : " (disabled)") + "\n";
        return;
    }
    if (auto* slider = go->GetComponent<engine::Slider>()) {
        float range = slider->maxValue() - slider->minValue();
        float fraction = range > 0 ? (slider->value() - slider->minValue()) / range : 0;
        out += indent + number(ControlKind::Slider, go->name()) + go->name() + " " + Bar(fraction) + "\n";
        return;
    }
    if (auto* view = go->GetComponent<platform::WebView>()) {
        out += indent + "web view" + (view->IsShown() ? "" : " (hidden)") + "\n";
        return;
    }
    if (auto* image = go->GetComponent<engine::Image>();
        image && image->type() == engine::Image::Type::Filled) {
        out += indent + go->name() + " " + Bar(image->fillAmount()) + "\n";
    } else if (auto* text = go->GetComponent<engine::Text>();
               text && text->enabled() && !Clean(text->text()).empty()) {
        out += indent + "\"" + Clean(text->text()) + "\"\n";
    } else {
        out += indent + go->name() + "\n";
    }
    if (const auto* paged = PagedListOf(go)) {
        auto pages = paged->pages();
        const int current = paged->CurrentPage();
        if (current >= 0 && static_cast<size_t>(current) < pages.size())
            PrintObject(pages[static_cast<size_t>(current)], depth + 1, out);
        return;
    }
    for (int i = 0; i < go->transform()->childCount(); ++i)
        PrintObject(go->transform()->GetChild(i)->gameObject(), depth + 1, out);
}

const ScreenPrinter::Control* ScreenPrinter::ControlAt(int n) const
{
    if (n < 1 || static_cast<size_t>(n) > _controls.size())
        return nullptr;
    return &_controls[static_cast<size_t>(n) - 1];
}

engine::GameObject* ScreenPrinter::FindByLabel(const std::string& label)
{
    Print();
    for (const Control& c : _controls)
        if (c.label == label && c.object)
            return c.object.Get();
    return nullptr;
}
