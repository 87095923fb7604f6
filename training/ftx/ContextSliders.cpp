/*
 * Builds one deck per screen, places the first on show and the others at the start position, and
 * moves them along as the continue button is pressed. Init has to run first, since it fills the
 * deck list and the count that SlideToNextDeck tests. A press goes through OnContinue, which
 * slides and then locks the button until a timer frees it.
 */
#include "training/ftx/ContextSliders.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/rx/FrameStreams.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "model/records/FtxContextScreenData.h"
#include "training/ftx/ContextDeck.h"

using engine::tween::Tween;

void ContextSliders::Init(const std::vector<std::shared_ptr<FtxContextScreenData>>& contextScreens)
{
    engine::Transform* content = _sliderContent ? _sliderContent.Get() : transform();
    for (const auto& screen : contextScreens) {
        auto* deck = engine::Instantiate<ContextDeck>(_deckContextTemmplate, content);
        if (!deck)
            continue;
        if (screen) {
            auto picture = screen->ImageData();
            deck->Init(screen->Description, picture ? picture->Sprite() : nullptr);
        }
        // The list is still empty only until the first deck is added, so that deck lands on show
        // and later ones wait at the start. A deck that could not be made does not use up the show
        // position.
        const engine::Transform* place = _decks.empty() ? _showPosition.Get() : _startPosition.Get();
        if (place)
            deck->transform()->SetPosition(place->position());
        _decks.emplace_back(deck->gameObject());
    }
    _deckCount = static_cast<int>(_decks.size());
    _sliderId = 0;
    if (auto* button = _continueButton.Get()) {
        engine::Ref<ContextSliders> self{this};
        _continueClicks = button->clicked().Connect([self] {
            if (auto* sliders = self.Get())
                sliders->OnContinue();
        });
    }
}

engine::GameObject* ContextSliders::Deck(int index) const
{
    return index >= 0 && index < static_cast<int>(_decks.size()) ? _decks[static_cast<size_t>(index)].Get()
                                                                 : nullptr;
}

void ContextSliders::OnContinue()
{
    SlideToNextDeck();
    auto* button = _continueButton.Get();
    if (!button)
        return;
    // Locked for _delayInteractableTime so that quick presses cannot skip slides. The old timer is
    // dropped before the new one starts, so only the latest can unlock the button.
    button->SetInteractable(false);
    engine::Ref<engine::Button> again{button};
    _interactableAgain.Dispose();
    _interactableAgain =
        engine::rx::Timer(_delayInteractableTime).TakeUntilDestroy(this).Subscribe([again](const int64_t&) {
            if (auto* b = again.Get())
                b->SetInteractable(true);
        });
}

void ContextSliders::SlideToNextDeck()
{
    // With 3 decks the last id is 2, and 2 >= 2 raises the signal instead of moving; the id then
    // stays, so another call raises it again. With no decks 0 >= -1 holds too, and the first press
    // ends the show.
    if (_sliderId >= _deckCount - 1) {
        engine::Debug::Log("Is Last deck", this);
        OnOverDecks.Emit();
        return;
    }
    engine::tween::TweenOptions appear;
    appear.time = _appearTime;
    engine::tween::TweenOptions disappear;
    disappear.time = _disappearTime;
    // Both lookups use the id before it advances: next is id + 1, current is id. A missing deck or
    // position skips only that one move.
    if (auto* next = Deck(_sliderId + 1); next && _showPosition)
        Tween::MoveTo(next, _showPosition->position(), appear);
    if (auto* current = Deck(_sliderId); current && _endPosition)
        Tween::MoveTo(current, _endPosition->position(), disappear);
    ++_sliderId;
}
