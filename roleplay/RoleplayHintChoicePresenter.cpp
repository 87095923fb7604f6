/*
 * Fills, shows and hides the popup, and wires its dismiss button each time the object is enabled,
 * so a tap runs the same Show(false) that callers use. Show changes both the object's active state
 * and its place among its siblings. Text and button references are tested before use, so an
 * incomplete popup still shows and hides.
 */
#include "roleplay/RoleplayHintChoicePresenter.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace {

template <class T> T* ChildComponent(engine::Transform* root, const char* path)
{
    // A path that matches no child gives null, which leaves the caller's reference empty.
    auto* child = root->Find(path);
    return child ? child->gameObject()->GetComponent<T>() : nullptr;
}

} // namespace

void RoleplayHintChoicePresenter::OnEnable()
{
    // Bound again on every showing; one binding at a time is enough, as it only hides.
    if (auto* button = _gotItButton.Get())
        _gotIt = button->clicked().Connect([this] { Show(false); });
}

void RoleplayHintChoicePresenter::OnDestroy()
{
    _gotIt.Disconnect();
}

void RoleplayHintChoicePresenter::FillContent(const std::string& content)
{
    if (auto* text = _contentText.Get())
        text->SetText(content);
}

void RoleplayHintChoicePresenter::Show(bool bShow)
{
    gameObject()->SetActive(bShow);
    if (bShow)
        transform()->SetAsLastSibling();
    else
        transform()->SetAsFirstSibling();
}

void RoleplayHintChoicePresenter::OnValidate()
{
    // Only empty references are looked up, so one already assigned is kept.
    if (!_contentText)
        _contentText = ChildComponent<engine::Text>(transform(), kContentTextPath);
    if (!_gotItButton)
        _gotItButton = ChildComponent<engine::Button>(transform(), kGotItButtonPath);
    if (!_trainerNameText)
        _trainerNameText = ChildComponent<engine::Text>(transform(), kTrainerNamePath);
    if (!_thisRectTransform)
        _thisRectTransform = GetComponent<engine::RectTransform>();
}
