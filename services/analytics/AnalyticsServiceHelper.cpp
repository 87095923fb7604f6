/*
 * Turns the app's calls into events, counters and attributes on the current analytics SDK, which
 * is looked up afresh for each call and never stored. Most Track methods pass their properties
 * through one shared sender; the mini-game result talks to the SDK directly because it also moves
 * counters and ends in a flush. Login takes the profile from the user source set beforehand and
 * records success in a flag held by the engine, so separate helper instances see the same state.
 * That flag guards only the login: events are sent whether or not a trainee was identified.
 */
#include "services/analytics/AnalyticsServiceHelper.h"

#include "engine/Engine.h"
#include "engine/Time.h"
#include "platform/Device.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/culture/Culture.h"
#include "platform/culture/DateTime.h"
#include "services/analytics/AnalyticsCustomEvent.h"

#include <cstdio>
#include <variant>

using platform::AnalyticsSdk;

namespace {

// Whether the run identified the trainee: one per engine, as the SDK's user is.
struct AnalyticsRun {
    bool loggedIn{false};
};

// Null when there is no current engine. The flag then reads as false and cannot be set, so each
// login call goes through to the SDK again.
AnalyticsRun* Run()
{
    auto* engine = engine::Engine::Current();
    return engine ? &engine->Extension<AnalyticsRun>() : nullptr;
}

} // namespace

bool AnalyticsServiceHelper::IsAnalyticsLoggedIn()
{
    const AnalyticsRun* run = Run();
    return run && run->loggedIn;
}

// Clears the flag only and leaves the SDK's user as it is; the change of user comes with the next
// AnalyticsLogin that finds a profile.
void AnalyticsServiceHelper::AnalyticsLogout()
{
    if (AnalyticsRun* run = Run())
        run->loggedIn = false;
}

// An event that arrives while there is no SDK is dropped, not queued.
void AnalyticsServiceHelper::Event(const std::string& name, const Properties& properties)
{
    if (auto* sdk = AnalyticsSdk::Current())
        sdk->LogCustomEvent(name, properties);
}

// This and the similar methods below send one event each, with no counter and no flush.
void AnalyticsServiceHelper::TrackGameScreenViewed(const Properties& p)
{
    Event(AnalyticsCustomEvent::GameScreenViewed, p);
}
void AnalyticsServiceHelper::TrackHowToPlayScreenViewed(const Properties& p)
{
    Event(AnalyticsCustomEvent::HowToPlayScreenViewed, p);
}
void AnalyticsServiceHelper::TrackMiniGameStarted(const Properties& p)
{
    Event(AnalyticsCustomEvent::MiniGameStarted, p);
}
void AnalyticsServiceHelper::TrackMiniGameQuit(const Properties& p)
{
    Event(AnalyticsCustomEvent::MiniGameQuit, p);
}
void AnalyticsServiceHelper::TrackLibraryScreenViewed(const Properties& p)
{
    Event(AnalyticsCustomEvent::LibraryScreenViewed, p);
}
void AnalyticsServiceHelper::TrackPerformanceScreenViewed()
{
    Event(AnalyticsCustomEvent::PerformanceScreenViewed);
}
void AnalyticsServiceHelper::TrackBadgeScreenViewed()
{
    Event(AnalyticsCustomEvent::BadgeScreenViewed);
}
void AnalyticsServiceHelper::TrackBadgeDetailScreenViewed(const Properties& p)
{
    Event(AnalyticsCustomEvent::BadgeDetailScreenViewed, p);
}
void AnalyticsServiceHelper::TrackSettingsScreenViewed()
{
    Event(AnalyticsCustomEvent::SettingsScreenViewed);
}
void AnalyticsServiceHelper::TrackUserProfileScreenViewed()
{
    Event(AnalyticsCustomEvent::UserProfileScreenViewed);
}
void AnalyticsServiceHelper::TrackSeasonScreenViewed(const Properties& p)
{
    Event(AnalyticsCustomEvent::SeasonScreenViewed, p);
}
void AnalyticsServiceHelper::TrackEpisodeScreenViewed(const Properties& p)
{
    Event(AnalyticsCustomEvent::EpisodeScreenViewed, p);
}
void AnalyticsServiceHelper::TrackTrainingCompleted(const Properties& p)
{
    Event(AnalyticsCustomEvent::TrainingCompleted, p);
}
void AnalyticsServiceHelper::TrackModuleCompleted(const Properties& p)
{
    Event(AnalyticsCustomEvent::ModuleComplete, p);
}
void AnalyticsServiceHelper::TrackActionBadgeActivate(const Properties& p)
{
    Event(AnalyticsCustomEvent::ActionBadgeActivate, p);
}
void AnalyticsServiceHelper::TrackActionBadgeComplete(const Properties& p)
{
    Event(AnalyticsCustomEvent::ActionBadgeComplete, p);
}
void AnalyticsServiceHelper::TrackGuidelineViewed(const Properties& p)
{
    Event(AnalyticsCustomEvent::GuidelineViewed, p);
}
void AnalyticsServiceHelper::TrackTermPolicyAccepted(const Properties& p)
{
    Event(AnalyticsCustomEvent::TermPolicyAccepted, p);
}
void AnalyticsServiceHelper::TrackUserFTXCompleted(const Properties& p)
{
    Event(AnalyticsCustomEvent::UserFTXCompleted, p);
}

void AnalyticsServiceHelper::TrackMiniGameResultScreenViewed(const Properties& properties)
{
    auto* sdk = AnalyticsSdk::Current();
    if (!sdk)
        return;
    sdk->LogCustomEvent(AnalyticsCustomEvent::MiniGameResultScreenViewed, properties);
    sdk->IncrementCustomUserAttribute(AnalyticsCustomEvent::CountOfGamesCompleted, 1);
    // The score counts only when it is held as an int32_t equal to 100: a missing key, a 99 or a
    // 100 stored as another type leaves the full-score counter alone.
    if (auto it = properties.find("score"); it != properties.end()) {
        if (auto* score = std::get_if<int32_t>(&it->second); score && *score == 100)
            sdk->IncrementCustomUserAttribute(AnalyticsCustomEvent::CountOfFullScoreGames, 1);
    }
    // Last, so that the request comes after the event and both counters.
    sdk->RequestImmediateDataFlush();
}

void AnalyticsServiceHelper::IncrementLearningObjectViewed()
{
    if (auto* sdk = AnalyticsSdk::Current())
        sdk->IncrementCustomUserAttribute(AnalyticsCustomEvent::LearningObjectViewed, 1);
}

void AnalyticsServiceHelper::RequestImmediateDataFlush()
{
    if (auto* sdk = AnalyticsSdk::Current())
        sdk->RequestImmediateDataFlush();
}

// Without an SDK or a profile the flag stays false, so a later call tries again. The flush is
// requested even when no profile was found.
void AnalyticsServiceHelper::AnalyticsLogin()
{
    if (IsAnalyticsLoggedIn())
        return;
    auto* sdk = AnalyticsSdk::Current();
    if (!sdk)
        return;
    auto* source = _userSource.Get();
    if (auto profile = source ? source->AnalyticsUserProfile() : std::nullopt) {
        // The user is changed before the locale is set, so that the attribute goes to this trainee
        // and not to the previous user.
        sdk->ChangeUser(profile->ExtUserId);
        sdk->SetCustomUserAttribute(LocaleAttribute, profile->CurrentLocale);
        if (AnalyticsRun* run = Run())
            run->loggedIn = true;
    }
    sdk->RequestImmediateDataFlush();
}

void AnalyticsServiceHelper::Log(const std::string& logMessage)
{
    auto* sdk = AnalyticsSdk::Current();
    if (!sdk)
        return;
    auto* device = platform::Device::Current();
    // The language decides only the AM/PM text; the time itself stays in UTC. No device or an
    // empty code falls back to "en-US".
    std::string culture = device && !device->localization().CurrentLanguageCode().empty()
                              ? device->localization().CurrentLanguageCode()
                              : "en-US";
    sdk->SetCustomUserAttribute(LoadingDebugAttribute,
                                "[" + BreadcrumbTime(engine::Time::UtcNowTicks(), culture) + "] - " +
                                    logMessage);
}

void AnalyticsServiceHelper::SetNotification(bool enable)
{
    auto* sdk = AnalyticsSdk::Current();
    if (!sdk)
        return;
    // One state serves both channels, so push and e-mail cannot differ through this method.
    int state = enable ? AnalyticsSdk::kSubscribed : AnalyticsSdk::kUnsubscribed;
    sdk->SetPushNotificationSubscriptionType(state);
    sdk->SetEmailNotificationSubscriptionType(state);
}

std::string AnalyticsServiceHelper::BreadcrumbTime(int64_t utcTicks, const std::string& cultureName)
{
    platform::DateTime t{utcTicks, platform::DateTimeKind::Utc};
    // Midnight and noon both give 0 in the remainder and are written as 12: 00:05 becomes "12:05"
    // with the AM designator, 12:30 stays "12:30" with PM, and 13:07 becomes "01:07" with PM.
    int hour12 = t.Hour() % 12 == 0 ? 12 : t.Hour() % 12;
    platform::Culture culture(cultureName);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d ", t.Year(), t.Month(), t.Day(), hour12,
                  t.Minute());
    // The designator is appended outside the fixed buffer, so its length in a given culture does
    // not matter.
    return text + (t.Hour() < 12 ? culture.AmDesignator() : culture.PmDesignator());
}
