/*
 * Walks the objects of the loaded scenes, turns what can be seen of them into indented text and,
 * on the way, builds the lists that later lookups read. Print clears those lists, orders the scene
 * roots by drawing order and hands each to PrintObject, which recurses while the helpers decide
 * what is visible, clipped or touchable. A control's number is its place in _controls plus one, so
 * ControlAt answers for the last picture. Shows and FindByLabel run Print themselves and so
 * replace the numbers given before. Labels and texts are stored without tags or line breaks, and
 * lookups compare against that form.
 */
#include "app/console/ScreenPrinter.h"

#include "app/console/PageCommands.h"
#include "app/console/VideoLine.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/IStateWord.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Mask.h"
#include "engine/ui/MeshTextLabel.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ReorderableList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UILineRenderer.h"
#include "engine/video/VideoPlayer.h"
#include "platform/webview/WebView.h"
#include "services/ui/widgets/ToggleButtonPresenter.h"
#include "webviews/links/MeshTextOpenHyperlinks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// Asks about the object itself, not its content. A disabled graphic makes it invisible here, and
// since HasVisibleContent stops at that answer, its children are left out with it.
bool Visible(const engine::GameObject* go)
{
    if (!go || !go->activeInHierarchy())
        return false;
    if (auto* g = go->GetComponent<engine::Graphic>(); g && !g->enabled())
        return false;
    // A threshold instead of zero, so a group at the very end of a fade, at 1% or less, already
    // counts as gone.
    return engine::CanvasGroup::GroupAlpha(go) > 0.01f;
}

// Keeps each text on one output line and gives lookups one form to compare: "<b>Start</b>"
// followed by a line break and "now" becomes "Start now".
std::string Clean(const std::string& text)
{
    std::string s = engine::TextGenerator::StripTags(text);
    std::replace(s.begin(), s.end(), '\n', ' ');
    return s;
}

// An upright rectangle with its minimum and maximum in order, as the overlap test relies on.
struct ScreenRect {
    float xMin, yMin, xMax, yMax;
    bool Overlaps(const ScreenRect& o) const
    {
        // Strict comparisons: rectangles that merely share an edge do not overlap. With x ranges 0
        // to 100 and 100 to 200, the test 100 < 100 fails.
        return xMin < o.xMax && o.xMin < xMax && yMin < o.yMax && o.yMin < yMax;
    }
};

// None when the object has no RectTransform; callers then treat it as neither clipped nor covered.
std::optional<ScreenRect> RectOf(const engine::GameObject* go)
{
    auto* rt = dynamic_cast<const engine::RectTransform*>(go->transform());
    if (!rt)
        return std::nullopt;
    // Corners 0 and 2 are opposite ones. Taking the minimum and maximum of both keeps the
    // rectangle in order when a negative scale swaps them.
    auto c = rt->GetWorldCorners();
    return ScreenRect{std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x),
                      std::max(c[0].y, c[2].y)};
}

// Drawn things outside the screen, or outside a mask above them, cannot be seen.
bool ClippedOut(const engine::GameObject* go)
{
    // An object that draws nothing is not judged by its own rectangle: a container may be small or
    // empty while its children lie on the screen. They are tested one by one later.
    if (!go->GetComponent<engine::Graphic>())
        return false;
    auto rect = RectOf(go);
    if (!rect)
        return false;
    const ScreenRect screen{0, 0, static_cast<float>(engine::Screen::width()),
                            static_cast<float>(engine::Screen::height())};
    if (!rect->Overlaps(screen))
        return true;
    // Starts at the parent, so a mask does not clip the object it sits on. Each mask is tested
    // separately, and missing one of them is enough to be out of sight.
    for (const engine::GameObject* up = go->parent(); up; up = up->parent())
        if (up->GetComponent<engine::RectMask2D>() || up->GetComponent<engine::Mask>())
            if (auto mask = RectOf(up); mask && !rect->Overlaps(*mask))
                return true;
    return false;
}

// Takes presses, clicks or drags of its own (a scrolling list is a container, not a target).
bool IsPointerTarget(const engine::GameObject* go)
{
    // Tested before the handlers, because a list that handles drags to scroll would otherwise be
    // taken for a target and its rows would not be printed.
    if (go->GetComponent<engine::ScrollRect>() || go->GetComponent<engine::ScrollSnap>())
        return false;
    // A graphic that hit-testing skips gets no touch of its own.
    if (auto* graphic = go->GetComponent<engine::Graphic>(); graphic && !graphic->raycastTarget())
        return false;
    // Disabled components are passed over, so a handler that is switched off does not make its
    // object a target.
    for (auto* c : go->components())
        if (c->isActiveAndEnabled() &&
            (dynamic_cast<engine::IPointerDownHandler*>(c) ||
             dynamic_cast<engine::IPointerClickHandler*>(c) || dynamic_cast<engine::IBeginDragHandler*>(c) ||
             dynamic_cast<engine::IDragHandler*>(c)))
            return true;
    return false;
}

bool IsDropTarget(const engine::GameObject* go)
{
    auto* list = go->GetComponent<engine::ReorderableList>();
    return list && list->isActiveAndEnabled() && list->IsDropable();
}

std::string StateOf(const engine::GameObject* go)
{
    // The first component with a non-empty word wins. The leading space lets callers append the
    // result straight after the label.
    for (auto* c : go->components())
        if (auto* state = dynamic_cast<engine::IStateWord*>(c))
            if (auto word = state->StateWord(); !word.empty())
                return " (" + word + ")";
    return {};
}

// A line being drawn: at least two points.
const engine::UILineRenderer* DrawnLine(const engine::GameObject* go)
{
    auto* line = go->GetComponent<engine::UILineRenderer>();
    return line && line->enabled() && line->points().size() >= 2 ? line : nullptr;
}

std::string VideoLineOf(const engine::GameObject* go)
{
    // Empty both when there is no player and when VideoLine has nothing to say, so callers need a
    // single test.
    auto* player = go->GetComponent<engine::VideoPlayer>();
    return player ? VideoLine(*player) : std::string{};
}

// Decides whether an object earns a line: it has something to show or touch itself, or something
// below it does. PrintObject asks this first for every object, so branches without content leave
// no lines.
bool HasVisibleContent(const engine::GameObject* go)
{
    // Comes before the look at the children: a hidden object, or a clipped one that draws, takes
    // its whole subtree out of the picture.
    if (!Visible(go) || ClippedOut(go))
        return false;
    if (!VideoLineOf(go).empty())
        return true;
    if (IsPointerTarget(go) || IsDropTarget(go) || DrawnLine(go))
        return true;
    if (go->GetComponent<engine::Selectable>() || go->GetComponent<platform::WebView>())
        return true;
    if (auto* t = go->GetComponent<engine::Text>(); t && t->enabled() && !Clean(t->text()).empty())
        return true;
    // A filled image counts because it is printed as a bar. Other images are decoration and do not
    // keep an object in the picture by themselves.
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
    // The paged list may sit on the object itself or on its parent; in both cases its content must
    // be this very object. A root has no parent, hence the null check.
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
    // Collects the texts of this one level. Siblings "2", "/" and "5" join without spaces into
    // "2/5", while each deeper level builds a word of its own in the recursive call.
    std::string word;
    for (int i = 0; i < go->transform()->childCount(); ++i) {
        const engine::GameObject* child = go->transform()->GetChild(i)->gameObject();
        if (!HasVisibleContent(child))
            continue;
        // The label is left out by identity, not by wording, so a second text that happens to read
        // the same is still shown.
        if (auto* t = child->GetComponent<engine::Text>();
            t && t != label && t->enabled() && !Clean(t->text()).empty())
            word += Clean(t->text());
        if (auto* image = child->GetComponent<engine::Image>();
            image && image->enabled() && image->type() == engine::Image::Type::Filled)
            out += " " + ScreenPrinter::Bar(image->fillAmount());
        ExtrasOf(child, label, out);
    }
    // Added after the loop, so bars and words from below come before this level's own word.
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
    // A shown web view is a native view drawn above every canvas.
    if (auto* view = go->GetComponent<platform::WebView>(); view && view->IsShown())
        return std::numeric_limits<int>::max();
    // The search reaches below the root, so a plain root object that holds a canvas takes that
    // canvas's order. Without a canvas the order is 0.
    auto* canvas = go->GetComponentInChildren<engine::Canvas>();
    return canvas ? canvas->sortingOrder() : 0;
}

} // namespace

std::string ScreenPrinter::LabelOf(const engine::GameObject* go)
{
    // Hidden, empty and clipped texts are skipped, so the label is one that can be read now. With
    // none left the result is empty, and PrintObject writes the object's name in its place.
    for (auto* t : go->GetComponentsInChildren<engine::Text>())
        if (t->isActiveAndEnabled() && !Clean(t->text()).empty() && !ClippedOut(t->gameObject()))
            return Clean(t->text());
    return {};
}

bool ScreenPrinter::IsCovered(const engine::GameObject* go)
{
    auto* system = engine::EventSystem::current();
    auto rect = go ? RectOf(go) : std::nullopt;
    // Without an event system or a rectangle there is nothing to test, and the object counts as
    // uncovered.
    if (!system || !rect)
        return false;
    // A single ray through the centre decides: a control spanning 100 to 300 across and 40 to 80
    // up is tested at (200, 60), so something over a corner alone does not cover it.
    auto hits = system->RaycastAll({(rect->xMin + rect->xMax) / 2, (rect->yMin + rect->yMax) / 2});
    if (hits.empty() || !hits.front().gameObject)
        return false;
    // The topmost hit: the control itself, a part of it, or what it lies on leaves it uncovered.
    const engine::GameObject* top = hits.front().gameObject.Get();
    // Climbing from the hit finds the control when the hit is the control or a part of it, such as
    // a button's own text.
    for (const engine::GameObject* up = top; up; up = up->parent())
        if (up == go)
            return false;
    // Climbing from the control finds the hit when that is a panel the control lies on, which is
    // behind it and not above.
    for (const engine::GameObject* up = go->parent(); up; up = up->parent())
        if (up == top)
            return false;
    return true;
}

std::string ScreenPrinter::Bar(float fraction, int width)
{
    // Must come before the clamp, which lets NaN through. An infinite value also ends up as an
    // empty bar.
    if (!std::isfinite(fraction))
        fraction = 0;
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    // The clamp keeps this between 0 and width, so neither string below gets a negative length.
    // Cells and percent are rounded separately: 0.33 gives 6.6, so 7 cells and 33%, and 0.98 fills
    // all 20 cells beside 98%.
    int filled = static_cast<int>(std::lround(fraction * static_cast<float>(width)));
    return "[" + std::string(static_cast<size_t>(filled), '#') +
           std::string(static_cast<size_t>(width - filled), '-') + "] " +
           std::to_string(static_cast<int>(std::lround(fraction * 100))) + "%";
}

std::string ScreenPrinter::Print()
{
    _controls.clear();
    _covered.clear();
    _shownTexts.clear();
    // Brings the layout up to date first, since the clipping, cover and line tests below all read
    // positions.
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
    // Popups are measured against the lowest order present, not against zero: orders 0, 0 and 10
    // mark one popup, while a lone root at 10 is none. The empty check is needed because there
    // would be no minimum to read.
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

// Picks the first form that fits, so the order of the tests matters. Controls return without
// descending, as their children are already told by the label and extras; lists that take drops,
// bars, texts and plain containers go on to their children.
void ScreenPrinter::PrintObject(engine::GameObject* go, int depth, std::string& out)
{
    if (!HasVisibleContent(go))
        return;
    std::string indent(static_cast<size_t>(depth) * 2, ' ');
    // The cover is tested only where it counts: it is a raycast of its own.
    std::optional<bool> coveredMemo;
    auto covered = [&] {
        if (!coveredMemo)
            coveredMemo = IsCovered(go);
        return *coveredMemo;
    };
    // Files the control and returns the prefix for its line: a number, "(covered) " or nothing
    // when another text is wanted. The label test comes first and so spares the raycast for
    // controls that cannot match.
    auto number = [&](ControlKind kind, std::string label) -> std::string {
        // Looking for one text, a control with another label adds nothing to the answer.
        if (_wanted && label != *_wanted)
            return {};
        // Kept in a separate list: FindByLabel can fall back on it, but the label does not join
        // the shown texts, so Shows does not count it.
        if (covered()) {
            _covered.push_back({engine::Ref<engine::GameObject>(go), kind, std::move(label), {}});
            return "(covered) ";
        }
        // The label is copied here before the next line moves it into the control.
        _shownTexts.push_back(label);
        _controls.push_back({engine::Ref<engine::GameObject>(go), kind, std::move(label), {}});
        return "[" + std::to_string(_controls.size()) + "] ";
    };

    if (auto* field = go->GetComponent<engine::InputField>()) {
        std::string shown = field->text();
        // Secret input is replaced before anything is written, with one asterisk for each byte of
        // the text.
        if (field->contentType() == engine::InputField::ContentType::Password ||
            field->contentType() == engine::InputField::ContentType::Pin)
            shown = std::string(shown.size(), '*');
        // An empty field shows its placeholder's words in parentheses, which sets them apart from
        // typed text in quotes. Without a placeholder it shows an empty pair of quotes.
        std::string text = shown.empty() && field->placeholder()
                               ? "(" + LabelOf(field->placeholder()->gameObject()) + ")"
                               : "\"" + shown + "\"";
        // The field is filed under its object's name, not its content, so a lookup by label stays
        // the same whatever is typed.
        out += indent + number(ControlKind::InputField, go->name()) + "input " + go->name() + ": " + text +
               (field->IsInteractable() ? "" : " (disabled)") + "\n";
        return;
    }
    if (auto* toggle = go->GetComponent<engine::Toggle>()) {
        std::string label = LabelOf(go);
        // When there is no label the name is only printed; the control is stored with the empty
        // label.
        out += indent + number(ControlKind::Toggle, label) + (toggle->isOn() ? "(x) " : "( ) ") +
               (label.empty() ? go->name() : "\"" + label + "\"") +
               (toggle->IsInteractable() ? "" : " (disabled)") + "\n";
        return;
    }
    if (auto* dropdown = go->GetComponent<engine::Dropdown>()) {
        std::string label = LabelOf(go);
        std::string options;
        // Options are numbered from 1, as controls are: two of them read 1 "Low", 2 "High".
        for (size_t i = 0; i < dropdown->options().size(); ++i)
            options += (i ? ", " : "") + std::to_string(i + 1) + " \"" + dropdown->options()[i].text + "\"";
        out += indent + number(ControlKind::Dropdown, label) + "dropdown " +
               (label.empty() ? go->name() : "\"" + label + "\"") + (dropdown->isExpanded() ? " open" : "") +
               " [" + options + "]" + (dropdown->IsInteractable() ? "" : " (disabled)") + "\n";
        return;
    }
    // Must come before the plain button, which would match as well and lose the on or off side.
    // The side comes from the presenter, the disabled mark from the button.
    if (auto* button = go->GetComponent<engine::Button>();
        button && go->GetComponentInChildren<ToggleButtonPresenter>()) {
        const auto* toggle = go->GetComponentInChildren<ToggleButtonPresenter>();
        std::string label = LabelOf(go);
        out += indent + number(ControlKind::Button, label) + "switch " +
               (label.empty() ? go->name() : "\"" + label + "\"") + (toggle->IsShownOn() ? " on" : " off") +
               (button->IsInteractable() ? "" : " (disabled)") + "\n";
        return;
    }
    if (auto* button = go->GetComponent<engine::Button>()) {
        std::string label = LabelOf(go);
        std::string extras;
        // With a bar filled to half and the texts "2", "/" and "5" beside each other, a button
        // labelled Quiz reads: button "Quiz" [##########----------] 50% 2/5.
        ExtrasOf(go, LabelTextOf(go), extras);
        out += indent + number(ControlKind::Button, label) + "button " +
               (label.empty() ? go->name() : "\"" + label + "\"") + extras +
               (button->IsInteractable() ? "" : " (disabled)") + "\n";
        return;
    }
    if (auto* slider = go->GetComponent<engine::Slider>()) {
        float range = slider->maxValue() - slider->minValue();
        // The place within the range, not the raw value: 15 between 10 and 30 is 0.25, drawn as 5
        // cells and 25%. A range of zero would divide by zero, so it gives an empty bar.
        float fraction = range > 0 ? (slider->value() - slider->minValue()) / range : 0;
        out += indent + number(ControlKind::Slider, go->name()) + go->name() + " " + Bar(fraction) + "\n";
        return;
    }
    // A label that opens its links: its text, then each link as a control of its own.
    if (auto* links = go->GetComponent<MeshTextOpenHyperlinks>(); links && links->isActiveAndEnabled()) {
        if (auto* text = go->GetComponent<engine::Text>()) {
            _shownTexts.push_back(Clean(text->text()));
            out += indent + "\"" + Clean(text->text()) + "\"\n";
        }
        // The cover is tested once, at the label's centre, and the answer holds for all its links.
        PrintLinks(*links, covered(), indent + "  ", out);
        return;
    }
    // Comes after the known controls, which may handle presses too and have fuller lines of their
    // own.
    if (IsPointerTarget(go)) {
        std::string label = LabelOf(go);
        out += indent + number(ControlKind::PointerTarget, label) + "target " +
               (label.empty() ? go->name() : "\"" + label + "\"") + StateOf(go) + "\n";
        return;
    }
    if (auto* view = go->GetComponent<platform::WebView>()) {
        out += indent + PageCommands::ScreenLine(*view) + "\n";
        // A shown page's title reads as a visible text, so `wait-until text` can wait for it.
        if (view->IsShown() && !view->Title().empty())
            _shownTexts.push_back(view->Title());
        return;
    }
    if (auto video = VideoLineOf(go); !video.empty()) {
        out += indent + video + "\n";
        return;
    }
    if (const auto* line = DrawnLine(go)) {
        out += indent + "line " + LineEnds(*line) + "\n";
        return;
    }
    // From here on nothing returns at once: the object gets its line, then its children follow one
    // level deeper, so the items of a list that takes drops are listed under it.
    if (IsDropTarget(go)) {
        out +=
            indent + number(ControlKind::DropTarget, go->name()) + "drop " + go->name() + StateOf(go) + "\n";
    } else if (auto* image = go->GetComponent<engine::Image>();
               image && image->type() == engine::Image::Type::Filled) {
        out += indent + go->name() + " " + Bar(image->fillAmount()) + "\n";
    } else if (auto* text = go->GetComponent<engine::Text>();
               text && text->enabled() && !Clean(text->text()).empty()) {
        _shownTexts.push_back(Clean(text->text()));
        out += indent + "\"" + Clean(text->text()) + "\"\n";

    } else {
        out += indent + go->name() + "\n";
    }
    if (const auto* paged = PagedListOf(go)) {
        auto pages = paged->pages();
        const int current = paged->CurrentPage();
        // An index outside the pages, as with an empty list, prints no page at all.
        if (current >= 0 && static_cast<size_t>(current) < pages.size())
            PrintObject(pages[static_cast<size_t>(current)], depth + 1, out);
        return;
    }
    for (int i = 0; i < go->transform()->childCount(); ++i)
        PrintObject(go->transform()->GetChild(i)->gameObject(), depth + 1, out);
}

void ScreenPrinter::PrintLinks(const MeshTextOpenHyperlinks& links, bool covered, const std::string& indent,
                               std::string& out)
{
    auto* label = links.label();
    if (!label)
        return;
    const engine::MeshTextInfo& info = label->textInfo();
    for (const auto& link : info.linkInfo) {
        // The link's words, and where its first visible character lies on the screen.
        std::string words;
        std::optional<engine::Vector2> point;
        // The second bound stops at the characters the text really has, should a link's range
        // reach past them.
        for (int c = link.linkTextfirstCharacterIndex;
             c < link.linkTextfirstCharacterIndex + link.linkTextLength && c < info.characterCount(); ++c) {
            const auto& character = info.characterInfo[static_cast<size_t>(c)];
            const char32_t cp = character.character;
            // Encodes the code point as UTF-8, six bits to each trailing byte. U+00E9 falls in the
            // two-byte range: 0xC0 | 3 is C3 and 0x80 | 0x29 is A9. U+20AC takes three bytes, E2
            // 82 AC.
            if (cp < 0x80)
                words += static_cast<char>(cp);
            else if (cp < 0x800)
                words += {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
            else if (cp < 0x10000)
                words += {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                          static_cast<char>(0x80 | (cp & 0x3F))};
            else
                words +=
                    {static_cast<char>(0xF0 | (cp >> 18)), static_cast<char>(0x80 | ((cp >> 12) & 0x3F)),
                     static_cast<char>(0x80 | ((cp >> 6) & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F))};
            // Only the first visible character sets the point. One label can hold several links,
            // so its own centre would not tell them apart; the middle of a character's box lies on
            // the link itself.
            if (!point && character.isVisible) {
                const engine::Vector3 local{(character.bottomLeft.x + character.topRight.x) / 2,
                                            (character.bottomLeft.y + character.topRight.y) / 2, 0};
                point = engine::RectTransformUtility::WorldToScreenPoint(
                    links.camera(), label->transform()->TransformPoint(local));
            }
        }
        const std::string line = "link \"" + words + "\" -> " + link.linkId;
        // A link without a visible character has no place to tap, so it is listed like a covered
        // one. Neither takes a number.
        if (covered || !point) {
            out += indent + "(covered) " + line + "\n";
            continue;
        }
        _shownTexts.push_back(words);
        // Links of one label share its object; the stored point is what distinguishes them for a
        // tap.
        _controls.push_back(
            {engine::Ref<engine::GameObject>(label->gameObject()), ControlKind::Link, words, point});
        out += indent + "[" + std::to_string(_controls.size()) + "] " + line + "\n";
    }
}

std::string ScreenPrinter::LineEnds(const engine::UILineRenderer& line) const
{
    // Each end by the control it lies on, as a person would read the line; else by its place.
    std::string ends;
    for (const engine::Vector2& point : line.points()) {
        // The points are in the line's own space and must be moved to world space before they are
        // compared with the controls' rectangles.
        const engine::Vector3 world = line.transform()->TransformPoint({point.x, point.y, 0});
        std::string end =
            "(" + std::to_string(std::lround(world.x)) + ", " + std::to_string(std::lround(world.y)) + ")";
        // Looks through the controls numbered so far, so those printed after the line cannot name
        // its ends. There is no early exit: where several contain the point, the last listed wins,
        // which for nested ones is the inner. Objects gone since are skipped.
        for (const Control& control : _controls)
            if (auto* go = control.object.Get())
                if (auto rect = RectOf(go); rect && world.x >= rect->xMin && world.x <= rect->xMax &&
                                            world.y >= rect->yMin && world.y <= rect->yMax)
                    end = "\"" + control.label + "\"";
        ends += (ends.empty() ? "" : " - ") + end;
    }
    return ends;
}

bool ScreenPrinter::Shows(const std::string& text)
{
    // Cleaned like the stored texts, as the comparison is for the whole text: "Next" does not
    // match "Next page".
    const std::string wanted = Clean(text);
    _wanted = &wanted;
    Print();
    // Reset before returning, because it points at a local string and would make later pictures
    // leave out controls.
    _wanted = nullptr;
    return std::find(_shownTexts.begin(), _shownTexts.end(), wanted) != _shownTexts.end();
}

const ScreenPrinter::Control* ScreenPrinter::ControlAt(int n) const
{
    // Values below 1 are refused before the cast, which would turn a negative into a huge index.
    // The pointer returned lasts until the next Print clears the list.
    if (n < 1 || static_cast<size_t>(n) > _controls.size())
        return nullptr;
    return &_controls[static_cast<size_t>(n) - 1];
}

engine::GameObject* ScreenPrinter::FindByLabel(const std::string& label)
{
    Print();
    // The label is compared as given, so it must already be free of tags and line breaks. With
    // duplicates the first in the picture wins, which favours what is drawn above.
    for (const Control& c : _controls)
        if (c.label == label && c.object)
            return c.object.Get();
    for (const Control& c : _covered)
        if (c.label == label && c.object)
            return c.object.Get();
    return nullptr;
}
