#pragma once

#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/rx/Subscription.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Button;
class Component;
} // namespace engine
namespace model {
class BadgesModel;
}
struct BadgeData;
class BadgeActivateConfirmPresenter;
class BadgeDetailCard;
class BadgeItemPresenterV2;

// The road both badge screens take: the activation popup and the close button wired once, on
// every enable the wait for the badge download and the unlock refresh, the popup opened for a
// card's badge and the change it made shown on the badge's tile and card. Owned by its screen;
// what it holds ends with the disable (`Stop`) or with the screen.
class BadgeScreenFlow {
public:
    using Tiles = std::vector<engine::Ref<BadgeItemPresenterV2>>;

    // The popup's status changes go to `changed`, the close button's clicks to `closed`.
    void Wire(engine::Component* owner, BadgeActivateConfirmPresenter* popup, engine::Button* close,
              std::function<void(std::shared_ptr<BadgeData>)> changed, std::function<void()> closed);
    // Disables the Badges button and waits for the badge download, then `fetch`; a later call
    // starts the wait again. Nothing without a session.
    void Wait(engine::Component* owner, std::function<void()> fetch);
    // The session's badge model, refreshed: `build` on its answer, a failure offers `retry`, and
    // its end hides the loading indicator (and, with `buttonBackAtEnd`, makes the Badges button
    // touchable). Nothing but the model taken when the session has none.
    void Refresh(engine::Component* owner, std::function<void()> build, std::function<void()> retry,
                 bool buttonBackAtEnd);
    // Ends a wait still running (hiding the indicator) and the refresh, and gives the Badges
    // button back.
    void Stop();

    const std::shared_ptr<model::BadgesModel>& Model() const { return _model; }

    // The same, calling the screen's own steps for as long as the screen lives (a retry only
    // while it is enabled).
    template <class Screen>
    void Wire(Screen* screen, BadgeActivateConfirmPresenter* popup, engine::Button* close,
              void (Screen::*changed)(const std::shared_ptr<BadgeData>&), void (Screen::*closed)())
    {
        engine::Ref<Screen> self{screen};
        Wire(
            screen, popup, close,
            [self, changed](std::shared_ptr<BadgeData> badge) {
                if (auto* s = self.Get())
                    (s->*changed)(badge);
            },
            Step(self, closed));
    }
    template <class Screen> void Wait(Screen* screen, void (Screen::*fetch)())
    {
        Wait(screen, Step(engine::Ref<Screen>{screen}, fetch));
    }
    template <class Screen>
    void Refresh(Screen* screen, void (Screen::*build)(), void (Screen::*retry)(), bool buttonBackAtEnd)
    {
        engine::Ref<Screen> self{screen};
        Refresh(
            screen, Step(self, build),
            [self, retry] {
                if (auto* s = self.Get(); s && s->isActiveAndEnabled())
                    (s->*retry)();
            },
            buttonBackAtEnd);
    }

    // Closing the detail view is the caller's: this enables the popup and starts it on the badge.
    static void OpenActivation(BadgeActivateConfirmPresenter* popup, const std::shared_ptr<BadgeData>& badge);
    // The badge's tile and card show its new status; a badge now completed counts as seen, here
    // and on the backend. True when it is completed.
    template <class Card>
    bool ShowStatusChange(const std::shared_ptr<BadgeData>& badge, const Tiles& tiles,
                          const std::vector<engine::Ref<Card>>& cards)
    {
        std::vector<BadgeDetailCard*> live;
        for (const auto& card : cards)
            if (auto* c = card.Get())
                live.push_back(c);
        return ShowStatusChange(badge, tiles, live);
    }

private:
    template <class Screen>
    static std::function<void()> Step(engine::Ref<Screen> self, void (Screen::*step)())
    {
        return [self, step] {
            if (auto* s = self.Get())
                (s->*step)();
        };
    }
    bool ShowStatusChange(const std::shared_ptr<BadgeData>& badge, const Tiles& tiles,
                          const std::vector<BadgeDetailCard*>& cards);

    std::shared_ptr<model::BadgesModel> _model;
    bool _waiting{false};
    engine::rx::Subscription _wait;
    engine::rx::Subscription _refresh;
    engine::Connection _statusChanged;
    engine::rx::Subscription _closeClicks;
};
