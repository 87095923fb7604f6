/*
 * Fills the notice and at once starts the tween that ends it. Show sets colour, icon and text and
 * calls DoClose, whose tween first waits, then moves the object and finally calls DestroyObject.
 */
#include "training/packages/PackageInterestedSlidePopup.h"

#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using engine::tween::Tween;

void PackageInterestedSlidePopup::Show(const engine::Color& backgroundColor,
                                       std::shared_ptr<engine::Sprite> iconSprite,
                                       const std::string& contextMessage)
{
    gameObject()->SetActive(true);
    if (auto* background = _iconBackgroundImage.Get())
        background->SetColor(backgroundColor);
    if (auto* icon = _iconImage.Get())
        icon->SetSprite(std::move(iconSprite));
    if (auto* message = _contentMessage.Get())
        message->SetText(contextMessage);
    // Returns immediately: the waiting time is the tween's delay, not a pause here.
    DoClose(_delayTime);
}

void PackageInterestedSlidePopup::DoClose(float delayTime)
{
    // Stops a slide still waiting or running, so closing early replaces it instead of adding a
    // second move.
    Tween::Stop(gameObject());
    engine::tween::TweenOptions options;
    options.time = _disapearTime;
    options.delay = delayTime;
    engine::Ref<PackageInterestedSlidePopup> self{this};
    Tween::MoveBy(gameObject(), {1080, 0, 0}, options, [self] {
        if (auto* popup = self.Get())
            popup->DestroyObject();
    });
}

void PackageInterestedSlidePopup::DestroyObject()
{
    Tween::Stop(gameObject());
    engine::Destroy(gameObject());
}
