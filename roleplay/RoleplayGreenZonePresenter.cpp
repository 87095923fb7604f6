/*
 * Puts text into a label and toggles its game object, with references left empty filled in by
 * OnValidate.
 */
#include "roleplay/RoleplayGreenZonePresenter.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

void RoleplayGreenZonePresenter::FillContent(const std::string& content)
{
    // Without a label the content is dropped, not kept for later.
    if (auto* text = _contentText.Get())
        text->SetText(content);
}

void RoleplayGreenZonePresenter::Show(bool bShow)
{
    gameObject()->SetActive(bShow);
}

void RoleplayGreenZonePresenter::OnValidate()
{
    // Only an empty reference is looked up, so one already assigned is kept.
    if (!_contentText)
        if (auto* line = transform()->Find(kContentTextPath))
            _contentText = line->gameObject()->GetComponent<engine::Text>();
    if (!_thisRectTransform)
        _thisRectTransform = GetComponent<engine::RectTransform>();
}
