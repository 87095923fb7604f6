/*
 * Switches a card between its normal, selected and greyed looks and takes it off the board or puts
 * it back. Each look pairs its flags with one call to Look, which plays the effect, swaps the font
 * and shows or hides the link point. The card decides nothing itself: the presenter calls these
 * methods and turns Interactable on.
 */
#include "minigames/games/matching/MatchCard.h"

#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "minigames/frame/InfomationResponse.h"

void MatchCard::OnEnable()
{
    _response = GetComponent<InfomationResponse>();
    // A link point set by the scene is kept; otherwise the child of this name is used.
    if (!circleLink)
        if (auto* child = transform()->Find("LinkPoint"))
            circleLink = child->gameObject();
    if (auto* link = circleLink.Get())
        link->SetActive(false);
    Interactable = false;
}

void MatchCard::Look(void (InfomationResponse::*effect)(float), float time, bool link,
                     const std::shared_ptr<engine::Font>& font)
{
    if (auto* response = _response.Get()) {
        (response->*effect)(time);
        if (auto* text = response->ContentText(); text && font)
            text->SetFont(font);
    }
    if (auto* point = circleLink.Get())
        point->SetActive(link);
}

void MatchCard::Select()
{
    if (WasDone)
        return;
    IsSelected = true;
    _greyed = false;
    Look(&InfomationResponse::PlaySelectEffect, 0, true, selectedFont);
}

void MatchCard::Enable()
{
    if (WasDone)
        return;
    IsSelected = false;
    _greyed = false;
    Look(&InfomationResponse::PlayNormalEffect, kEffectSeconds, false, normalFont);
}

void MatchCard::Disable()
{
    if (WasDone)
        return;
    IsSelected = false;
    _greyed = true;
    Look(&InfomationResponse::PlayDisableEffect, kEffectSeconds, false, normalFont);
}

void MatchCard::Hide()
{
    // Only the children and the background are turned off; the card's own object is left alone, so
    // Show can bring it back.
    for (int i = 0; i < transform()->childCount(); ++i)
        transform()->GetChild(i)->gameObject()->SetActive(false);
    if (auto* background = GetComponent<engine::Image>())
        background->SetEnabled(false);
    Look(&InfomationResponse::PlayNormalEffect, kEffectSeconds, false, normalFont);
    IsSelected = false;
    _greyed = false;
    WasDone = true;
}

void MatchCard::Show()
{
    // This turns on the link point too, so a call to Enable or Disable must follow to hide it.
    for (int i = 0; i < transform()->childCount(); ++i)
        transform()->GetChild(i)->gameObject()->SetActive(true);
    if (auto* background = GetComponent<engine::Image>())
        background->SetEnabled(true);
    // Until this is cleared, Select, Enable and Disable return early.
    WasDone = false;
}

std::string MatchCard::StateWord() const
{
    if (WasDone)
        return {};
    return IsSelected ? "selected" : _greyed ? "greyed" : std::string();
}

std::string MatchCard::Text() const
{
    auto* response = _response.Get();
    auto* text = response ? response->ContentText() : nullptr;
    return text ? text->text() : std::string();
}
