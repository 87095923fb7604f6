/*
 * Turns a card face down and up again, driven by one bool parameter. Setting it starts the
 * downward turn; the event at the end of that turn shows the back and clears the bool, which
 * starts the upward turn, and its event hides the back. One call to PlayRotateDown therefore runs
 * the whole cycle, provided Configure has set up the states and events.
 */
#include "minigames/games/fourtile/MultipleChoiceFlip.h"

#include "engine/animation/Animator.h"

namespace {

constexpr const char* kIsDown = "IsDown";

} // namespace

int MultipleChoiceFlip::RotateDownAnimHashId()
{
    // The name is hashed once, on first use. It must be the name Configure registers, or the bool
    // would drive nothing.
    static const int hash = engine::Animator::StringToHash(kIsDown);
    return hash;
}

void MultipleChoiceFlip::Configure(engine::Animator& animator, MultipleChoiceFlip& card, float downSeconds,
                                   float upSeconds)
{
    animator.AddParameter(kIsDown, engine::Animator::ParameterType::Bool);
    const int layer = animator.AddLayer("Base Layer");
    animator.AddState(layer, "FaceUp", 0, true);
    animator.AddState(layer, "FlipDown", downSeconds);
    animator.AddState(layer, "FlipUp", upSeconds);
    // Each event is timed at the full length of its turn, so its handler runs when the turn is
    // done.
    animator.OnParameter(kIsDown, true, layer, "FlipDown", kFlippedDownEvent, downSeconds);
    animator.OnParameter(kIsDown, false, layer, "FlipUp", kFlippedUpEvent, upSeconds);
    // The animator lives on the card's own object, so the card outlives every event it raises;
    // the handle still guards a card removed on its own.
    engine::Ref<MultipleChoiceFlip> self{&card};
    animator.SetEventHandler(kFlippedDownEvent, [self] {
        if (self)
            self->OnFlippedDown();
    });
    animator.SetEventHandler(kFlippedUpEvent, [self] {
        if (self)
            self->OnFlippedUp();
    });
}

void MultipleChoiceFlip::OnEnable()
{
    // Each enabling fetches the animator again and hides the back, so the card starts face up.
    _animator = GetComponent<engine::Animator>();
    if (auto* back = _background.Get())
        back->SetActive(false);
}

void MultipleChoiceFlip::PlayRotateDown()
{
    if (auto* animator = _animator.Get())
        animator->SetBool(RotateDownAnimHashId(), true);
}

void MultipleChoiceFlip::OnFlippedDown()
{
    if (auto* back = _background.Get())
        back->SetActive(true);
    // Clearing the bool starts the way back up. Without it the card would stay face down with its
    // back over the tiles.
    if (auto* animator = _animator.Get())
        animator->SetBool(RotateDownAnimHashId(), false);
}

void MultipleChoiceFlip::OnFlippedUp()
{
    if (auto* back = _background.Get())
        back->SetActive(false);
}

bool MultipleChoiceFlip::IsBackShown() const
{
    auto* back = _background.Get();
    // A card without a back counts as not showing it.
    return back && back->activeSelf();
}
