/*
 * Runs a row of answer tiles: Bind hides them and connects their signals, Fill then shows and
 * captions the ones a question needs, and the effect methods change their looks. Everything
 * reaches a tile by its index through Button and Look, which give null for a bad index or an unset
 * tile, so callers skip it.
 */
#include "minigames/frame/AnswerTiles.h"

#include "engine/GameObject.h"
#include "minigames/frame/InfomationResponse.h"
#include "minigames/frame/ResponseButton.h"

#include <algorithm>

AnswerTiles::AnswerTiles() = default;
AnswerTiles::~AnswerTiles() = default;

int AnswerTiles::Count() const
{
    // Six buttons with _maxTiles 4 count as 4; a negative _maxTiles counts as 0.
    return std::max(0, std::min(_maxTiles, static_cast<int>(_buttons.size())));
}

ResponseButton* AnswerTiles::Button(int index) const
{
    return index >= 0 && index < Count() ? _buttons[index].Get() : nullptr;
}

InfomationResponse* AnswerTiles::Look(int index) const
{
    auto* button = Button(index);
    return button ? button->GetComponent<InfomationResponse>() : nullptr;
}

void AnswerTiles::Bind(std::function<void(int)> answer)
{
    _bindings.clear();
    Fill(0, nullptr);
    for (int i = 0; i < Count(); ++i) {
        auto* button = Button(i);
        if (!button)
            continue;
        // With no answer function the clicks stay unbound, but the press looks still work.
        if (answer)
            _bindings.push_back(button->OnClick.Connect([answer, i] { answer(i); }));
        // The handler captures this, so the object must stay at one address while bound.
        _bindings.push_back(button->OnSelect.Connect([this, i] { Select(i); }));
        _bindings.push_back(button->OnDeselect.Connect([this, i] { Deselect(i); }));
    }
}

void AnswerTiles::Fill(int shown, const std::function<void(int, InfomationResponse&)>& fill)
{
    // Runs over all buttons, not just Count(), so that surplus ones get hidden: with six buttons,
    // _maxTiles 4 and shown 5, tiles 0 to 3 show and 4 and 5 are hidden.
    for (size_t k = 0; k < _buttons.size(); ++k) {
        const int i = static_cast<int>(k);
        auto* button = _buttons[k].Get();
        if (!button)
            continue;
        const bool show = i < shown && i < Count();
        button->gameObject()->SetActive(show);
        if (!show)
            continue;
        if (auto* look = Look(i); look && fill)
            fill(i, *look);
    }
}

void AnswerTiles::Fill(const std::vector<std::string>& captions)
{
    // The index stays within captions because shown is its size.
    Fill(static_cast<int>(captions.size()), [&captions](int i, InfomationResponse& look) {
        if (auto* caption = look.ContentText())
            caption->SetText(captions[i]);
    });
}

void AnswerTiles::SetInteractive(bool on)
{
    for (int i = 0; i < Count(); ++i)
        if (auto* button = Button(i))
            button->Interactable = on;
}

void AnswerTiles::Select(int index) const
{
    // Zero time here, while Deselect fades over kEffectSeconds.
    if (auto* look = Look(index))
        look->PlaySelectEffect(0);
}

void AnswerTiles::Deselect(int index) const
{
    if (auto* look = Look(index))
        look->PlayNormalEffect(kEffectSeconds);
}

void AnswerTiles::PlayAll(Effect effect, float time) const
{
    // The effect is a member pointer, so one loop serves any look method taking a time.
    for (int i = 0; i < Count(); ++i)
        if (auto* look = Look(i))
            (look->*effect)(time);
}

void AnswerTiles::PlayAnswered(int index, bool right) const
{
    if (auto* look = Look(index)) {
        if (right)
            look->PlayGoodEffect(kEffectSeconds);
        else
            look->PlayBadEffect(kEffectSeconds);
    }
    // If the index matches no tile, such as -1, no right or wrong look plays and every tile gets
    // the disabled one.
    DisableAllExceptOne(index);
}

void AnswerTiles::DisableAllExceptOne(int index) const
{
    for (int i = 0; i < Count(); ++i)
        if (i != index)
            if (auto* look = Look(i))
                look->PlayDisableEffect(kEffectSeconds);
}
