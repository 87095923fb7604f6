/*
 * Shows a banner from one of two sources: awarded badges, whose content is ready at once, or an
 * analytics message, whose picture is downloaded first. Both Init overloads end in
 * ShowAndSchedule, which activates the object, slides it in, schedules the timed exit and connects
 * the close button. Each exit goes through DoClose, whose finished move calls DestroyObject.
 * Tweens are started on two targets, the game object for movement and this component for alpha,
 * and both have to be stopped at the end.
 */
#include "services/inapp/InAppMessageSlideUpCustomPopup.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/tween/Tween.h"
#include "foundation/TextureHelper.h"
#include "foundation/web/WebRequestHelper.h"
#include "platform/Device.h"
#include "services/localization/LocalizedTextLabel.h"

#include <exception>

using engine::tween::Tween;

namespace {

// Gives an empty string when there is no device or the key has no text, so callers never handle a
// missing value.
std::string TextOf(const std::string& key)
{
    auto* device = platform::Device::Current();
    auto text = device ? device->localization().GetText(key) : std::nullopt;
    return text.value_or("");
}

// The search resumes after the inserted text, so a replacement that itself contains `from` is not
// replaced again. "%s of %s" with "3" matches at 0, goes on from 1, matches at 5 and gives "3 of
// 3". `from` must not be empty, or the loop would not end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

void InAppMessageSlideUpCustomPopup::Init(const std::vector<AwardedBadge>& badgesAwarded)
{
    if (badgesAwarded.empty())
        return;
    if (auto* icon = _iconImage.Get())
        icon->SetSprite(badgesAwarded.front().Icon);
    const bool one = badgesAwarded.size() == 1;
    if (auto* content = _contentMessage.Get())
        content->SetText(one ? CombinedSingularityDescriptionContent(badgesAwarded.front())
                             : CombinePluralityDescriptionContent(badgesAwarded));
    if (auto* plural = _titlePluralityMessage.Get()) {
        auto* label = plural->GetComponent<LocalizedTextLabel>();
        // The format is taken from the localization by key; the label's own text serves only when
        // it carries no LocalizedTextLabel. With three badges "%s new" becomes "3 new".
        const std::string format = label ? TextOf(label->localizedKey) : plural->text();
        plural->SetText(ReplaceAll(format, "%s", std::to_string(badgesAwarded.size())));
        plural->gameObject()->SetActive(!one);
    }
    if (auto* singular = _titleSingularityMessage.Get())
        singular->gameObject()->SetActive(one);
    engine::Ref<InAppMessageSlideUpCustomPopup> self(this);
    ShowAndSchedule([self] {
        if (auto* s = self.Get())
            s->DoClose(0);
    });
}

void InAppMessageSlideUpCustomPopup::Init(std::shared_ptr<const platform::InAppMessageSlideup> inAppMessage)
{
    _inAppMessage = std::move(inAppMessage);
    if (!_inAppMessage)
        return;
    _inAppMessage->LogImpression();
    engine::Ref<InAppMessageSlideUpCustomPopup> self(this);
    auto onExit = [self] {
        auto* s = self.Get();
        if (!s)
            return;
        s->_inAppMessage->LogClick();
        s->DoClose(0);
    };
    // The banner stays back until this request ends; success and failure both lead to
    // ShowAndSchedule, so a lost picture does not lose the message.
    _imageLoad = WebRequestHelper::GetRequest(_inAppMessage->ImageURI())
                     .Subscribe(
                         [self, onExit](const WebRequestHelper::Request& request) {
                             auto* s = self.Get();
                             // The request has to be disposed even when the popup is gone, as
                             // nothing else here releases it.
                             if (!s) {
                                 request->Dispose();
                                 return;
                             }
                             // Made before the request is disposed, because it reads the request's
                             // data.
                             auto sprite = TextureHelper::ToSprite(request->data());
                             request->Dispose();
                             if (auto* icon = s->_iconImage.Get(); icon && sprite)
                                 icon->SetSprite(sprite);
                             if (auto* content = s->_contentMessage.Get())
                                 content->SetText(s->_inAppMessage->Message());
                             s->ShowAndSchedule(onExit);
                         },
                         [self, onExit](std::exception_ptr e) {
                             try {
                                 std::rethrow_exception(e);
                             } catch (const std::exception& ex) {
                                 engine::Debug::LogError(ex.what());
                             }
                             // Still shown, with the template's icon and text.
                             if (auto* s = self.Get())
                                 s->ShowAndSchedule(onExit);
                         });
    // Ties the download to this component's life.
    _imageLoad.AddTo(this);
}

// The exit delay counts from this call, not from the end of the slide-in. With the default 5
// seconds, the slide-in runs from 0.5 to 1.25 and the slide-out from 5 to 5.75, which leaves the
// banner at rest for 3.75 seconds.
void InAppMessageSlideUpCustomPopup::ShowAndSchedule(std::function<void()> onExit)
{
    gameObject()->SetActive(true);
    SlideDown();
    DoClose(_delayTIme);
    if (auto* exit = _exitButton.Get())
        _exitClicks = exit->clicked().Connect(std::move(onExit));
}

void InAppMessageSlideUpCustomPopup::SlideDown()
{
    auto* dest = _slideDownDest.Get();
    // Without a destination the banner stays where it was created; the scheduled exit still
    // removes it.
    if (!dest)
        return;
    engine::tween::TweenOptions options;
    options.time = kSlideTime;
    options.delay = kSlideDelay;
    Tween::MoveTo(gameObject(), dest->position(), options);
}

// Moves the banner right and fades it over the same delay and time, and the end of the move
// destroys it. A click on the close button passes 0 while the timed exit may still be waiting;
// whichever move finishes first stops the other tweens through DestroyObject.
void InAppMessageSlideUpCustomPopup::DoClose(float delayTime)
{
    engine::Ref<InAppMessageSlideUpCustomPopup> self(this);
    engine::tween::TweenOptions options;
    options.time = kSlideTime;
    options.delay = delayTime;
    options.ease = engine::tween::EaseType::Linear;
    Tween::MoveBy(gameObject(), {kSlideOutDistance, 0, 0}, options, [self] {
        if (auto* s = self.Get())
            s->DestroyObject();
    });
    Tween::Value<float>(this, 1.f, 0.f, options, [self](const float& v) {
        if (auto* s = self.Get())
            s->UpdateAlphaValue(v);
    });
}

void InAppMessageSlideUpCustomPopup::UpdateAlphaValue(float value)
{
    if (auto* group = _canvasGroup.Get())
        group->SetAlpha(value);
}

void InAppMessageSlideUpCustomPopup::DestroyObject()
{
    Tween::Stop(gameObject());
    Tween::Stop(this);
    engine::Destroy(gameObject());
}

// Puts the current tier's value in place of "%s" in the description. For tier 3 with Tier3 "10",
// "Read %s books" becomes "Read 10 books"; a Tier3 of "-1" gives the localized text of
// kBadgeAllKey instead.
std::string InAppMessageSlideUpCustomPopup::FinalizedDescription(const AwardedBadge& badge)
{
    std::string tier;
    switch (badge.CurrentTier) {
    case 0:
        engine::Debug::Log("No tier");
        break;
    case 1:
        tier = badge.Tier2 == "-1" ? TextOf(kBadgeAllKey) : badge.Tier1;
        break;
    case 2:
        tier = badge.Tier2 == "-1" ? TextOf(kBadgeAllKey) : badge.Tier2;
        break;
    case 3:
        tier = badge.Tier3 == "-1" ? TextOf(kBadgeAllKey) : badge.Tier3;
        break;
    default:
        break;
    }
    // For tier 0, or a tier outside 1 to 3, the text is empty and the placeholder just disappears.
    return ReplaceAll(badge.Description, "%s", tier);
}

std::string InAppMessageSlideUpCustomPopup::CombinedSingularityDescriptionContent(const AwardedBadge& badge)
{
    // A badge "Reader" at tier 2 of 3 starts with "Reader (2/3) - "; without tiers it starts with
    // "Reader - ".
    const std::string tierPart = badge.HasTier ? " (" + std::to_string(badge.CurrentTier) + "/" +
                                                     std::to_string(badge.MaxPossibleTier) + ")"
                                               : std::string();
    return badge.Name + tierPart + " - " + FinalizedDescription(badge);
}

std::string InAppMessageSlideUpCustomPopup::CombinePluralityDescriptionContent(
    const std::vector<AwardedBadge>& badgesAwarded)
{
    std::string names;
    for (const auto& badge : badgesAwarded)
        names += badge.Name + ", ";
    // Cuts the separator left by the loop: "Reader, Walker, " becomes "Reader, Walker". The empty
    // check keeps back() valid when the names are blank.
    while (!names.empty() && (names.back() == ',' || names.back() == ' '))
        names.pop_back();
    return names;
}
