/*
 * Drives the UI from tests as a finger would: it finds objects, turns them into screen points,
 * sends touches there and reads back what the scene shows. Taps and drags on elements go through
 * CenterOf and then Press, Move and Release, which each inject one touch and step the TestDriver,
 * so the scene handles one phase before the next arrives. A touch is aimed at a place, not an
 * object, so something covering the element can receive it instead. True from a tap or drag means
 * the touches were sent, not that the element reacted.
 */
#include "engine/testing/UiDriver.h"

#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"

#include <algorithm>

namespace engine::testing {

GameObject* UiDriver::Find(std::string_view path) const
{
    return _driver.Find(path);
}

GameObject* UiDriver::FindByLabel(std::string_view text) const
{
    // The whole stripped text must match, case included: "Play" finds a label showing Play in
    // bold, but not one reading "Play again". Among several matches, the first that
    // FindObjectsOfType lists wins.
    for (Text* t : FindObjectsOfType<Text>())
        if (t->isActiveAndEnabled() && TextGenerator::StripTags(t->text()) == text)
            return t->gameObject();
    return nullptr;
}

Vector2 UiDriver::CenterOf(const GameObject* go) const
{
    // Pending layout is applied first, or the corners could still describe the rectangle as it was
    // before a recent change.
    Canvas::ForceUpdateCanvases();
    auto* rt = go ? dynamic_cast<RectTransform*>(go->transform()) : nullptr;
    if (!rt) {
        Vector3 p = go ? go->transform()->position() : Vector3{};
        return {p.x, p.y};
    }
    // Corners 0 and 2 are opposite, so their midpoint is the centre wherever the pivot sits and
    // however the rectangle is turned: (10, 20) and (110, 60) give (60, 40).
    auto c = rt->GetWorldCorners();
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}

GameObject* UiDriver::HitAt(Vector2 p) const
{
    EventSystem* es = EventSystem::current();
    if (!es)
        return nullptr;
    Canvas::ForceUpdateCanvases();
    auto hits = es->RaycastAll(p);
    // Null covers both "nothing hit" and "no current EventSystem"; a caller can't tell them apart.
    return hits.empty() ? nullptr : hits.front().gameObject.Get();
}

bool UiDriver::Tap(const GameObject* go)
{
    if (!go || !go->activeInHierarchy())
        return false;
    TapAt(CenterOf(go));
    return true;
}

bool UiDriver::Tap(std::string_view path)
{
    return Tap(Find(path));
}

bool UiDriver::TapLabel(std::string_view text)
{
    GameObject* label = FindByLabel(text);
    if (!label)
        return false;
    // The control the label belongs to, when it has one: its centre is where a finger goes.
    if (auto* s = label->GetComponentInParent<Selectable>())
        return Tap(s->gameObject());
    return Tap(label);
}

void UiDriver::TapAt(Vector2 p)
{
    // Down and up fall in separate driver steps, so a tap takes two.
    Press(p);
    Release(p);
}

void UiDriver::Press(Vector2 p, int fingerId)
{
    Input::InjectTouch(TouchPhase::Began, p, fingerId);
    _driver.Step();
}

void UiDriver::Move(Vector2 p, int fingerId)
{
    Input::InjectTouch(TouchPhase::Moved, p, fingerId);
    _driver.Step();
}

void UiDriver::Release(Vector2 p, int fingerId)
{
    Input::InjectTouch(TouchPhase::Ended, p, fingerId);
    _driver.Step();
}

void UiDriver::Cancel(Vector2 p, int fingerId)
{
    Input::InjectTouch(TouchPhase::Canceled, p, fingerId);
    _driver.Step();
}

void UiDriver::DragPoints(Vector2 from, Vector2 to, int steps)
{
    // At least one move, which also keeps the division below away from zero.
    steps = std::max(steps, 1);
    Press(from);
    // Counting starts at 1 because the press already covers `from`, and the last fraction is 1, so
    // the final move reaches `to` before the release. From (0, 0) to (100, 0) in 5 steps moves to
    // x = 20, 40, 60, 80 and 100, seven driver steps in all.
    for (int i = 1; i <= steps; ++i)
        Move(Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
    Release(to);
}

bool UiDriver::Drag(const GameObject* element, const GameObject* target, int steps)
{
    if (!target || !target->activeInHierarchy())
        return false;
    // The target's centre is read once, before the press, so a target that moves during the drag
    // is not followed.
    return Drag(element, CenterOf(target), steps);
}

bool UiDriver::Drag(const GameObject* element, Vector2 target, int steps)
{
    if (!element || !element->activeInHierarchy())
        return false;
    DragPoints(CenterOf(element), target, steps);
    return true;
}

void UiDriver::Swipe(Vector2 from, float dx, float dy, int frames)
{
    DragPoints(from, from + Vector2{dx, dy}, frames);
}

bool UiDriver::Type(const GameObject* go, std::string_view text, bool submit)
{
    auto* field = go ? go->GetComponent<InputField>() : nullptr;
    if (!field || !go->activeInHierarchy())
        return false;
    // The tap focuses the field as a user would; direct activation is the fallback when it did
    // not. A false return after this point comes with the tap already sent.
    Tap(go);
    if (!field->isFocused())
        field->ActivateInputField();
    if (!field->isFocused())
        return false;
    // Whole UTF-8 sequences go in as one character each.
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits tell how many continuation bytes follow, and each of those
        // adds six bits. For é, C3 A9: C3 >> 5 is 6, so one extra byte, and (3 << 6) | 0x29 gives
        // 0xE9. The size check in the loop keeps a sequence cut off at the end from reading past
        // the text.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : 3;
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k <= extra && i + static_cast<size_t>(k) < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + static_cast<size_t>(k)]) & 0x3F);
        i += static_cast<size_t>(extra) + 1;
        field->ProcessCharacter(cp);
    }
    if (submit)
        field->Submit();
    // The characters all go in without a step between them; this one frame lets the scene react to
    // the text and the submit before the caller looks.
    _driver.Step();
    return true;
}

std::string UiDriver::TextOf(const GameObject* go) const
{
    if (!go)
        return {};
    if (auto* t = go->GetComponentInChildren<Text>(true))
        return t->text();
    return {};
}

Color UiDriver::ColorOf(const GameObject* go) const
{
    auto* g = go ? go->GetComponent<Graphic>() : nullptr;
    return g ? g->color() : Color::clear();
}

float UiDriver::AlphaOf(const GameObject* go) const
{
    if (!go)
        return 0;
    auto* g = go->GetComponent<Graphic>();
    // Without a Graphic on the object itself, only the canvas groups' alpha is left to report.
    return g ? g->EffectiveAlpha() : CanvasGroup::GroupAlpha(go);
}

bool UiDriver::IsActive(const GameObject* go) const
{
    return go && go->activeInHierarchy();
}

bool UiDriver::IsInteractable(const GameObject* go) const
{
    auto* s = go ? go->GetComponent<Selectable>() : nullptr;
    return s && s->IsInteractable();
}

std::vector<std::string> UiDriver::TextsUnder(const GameObject* go) const
{
    std::vector<std::string> out;
    if (!go)
        return out;
    // Texts are returned as stored, without the tag stripping that FindByLabel does.
    for (Text* t : go->GetComponentsInChildren<Text>())
        if (t->isActiveAndEnabled())
            out.push_back(t->text());
    return out;
}

} // namespace engine::testing
