#pragma once

#include "engine/Component.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/rx/Subscription.h"

#include <memory>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Transform;
} // namespace engine
struct FtxContextScreenData;

// The older slide show of context screens: one slide on show at a time; the continue button
// moves the next one in and the current one out, and after the last raises OnOverDecks. No
// screen uses it.
class ContextSliders : public engine::Component {
public:
    engine::Prefab _deckContextTemmplate;
    engine::Ref<engine::Transform> _sliderContent;
    engine::Ref<engine::Transform> _startPosition;
    engine::Ref<engine::Transform> _showPosition;
    engine::Ref<engine::Transform> _endPosition;
    engine::Ref<engine::Button> _continueButton;
    float _appearTime{1};
    float _disappearTime{2};
    float _delayInteractableTime{2};

    engine::Signal<> OnOverDecks;

    void Init(const std::vector<std::shared_ptr<FtxContextScreenData>>& contextScreens);
    void SlideToNextDeck();

    int sliderId() const { return _sliderId; }
    int deckCount() const { return _deckCount; }
    engine::GameObject* Deck(int index) const;

private:
    void OnContinue();

    int _sliderId{0};
    int _deckCount{0};
    std::vector<engine::Ref<engine::GameObject>> _decks;
    engine::Connection _continueClicks;
    engine::rx::Subscription _interactableAgain;
};
