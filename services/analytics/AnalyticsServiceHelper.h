#pragma once

#include "engine/Ref.h"
#include "foundation/SceneSingleton.h"
#include "platform/analytics/AnalyticsProperties.h"
#include "services/shell/ports/AnalyticsUserSource.h"

#include <string>

// The only caller of the analytics SDK: identifies the trainee once per run, records loading
// breadcrumbs, logs the named events and counters and sets the notification subscriptions.
// Without an SDK every call does nothing.
class AnalyticsServiceHelper : public SceneSingleton<AnalyticsServiceHelper> {
public:
    using Properties = platform::AnalyticsProperties;

    inline static const std::string LoadingDebugAttribute = "LOADING_DEBUG";
    inline static const std::string LocaleAttribute = "qv_locale";

    // The session plugs itself in; the profile is read at login.
    void SetUserSource(engine::Ref<AnalyticsUserSource> source) { _userSource = std::move(source); }

    void TrackGameScreenViewed(const Properties& properties);
    void TrackHowToPlayScreenViewed(const Properties& properties);
    void TrackMiniGameStarted(const Properties& properties);
    // The event, one more completed game, one more full score when "score" is 100, then a flush.
    void TrackMiniGameResultScreenViewed(const Properties& properties);
    void TrackMiniGameQuit(const Properties& properties);
    void TrackLibraryScreenViewed(const Properties& properties);
    void TrackPerformanceScreenViewed();
    void TrackBadgeScreenViewed();
    void TrackBadgeDetailScreenViewed(const Properties& properties);
    void TrackSettingsScreenViewed();
    void TrackUserProfileScreenViewed();
    void TrackSeasonScreenViewed(const Properties& properties);
    void TrackEpisodeScreenViewed(const Properties& properties);
    void TrackTrainingCompleted(const Properties& properties);
    void TrackModuleCompleted(const Properties& properties);
    void TrackActionBadgeActivate(const Properties& properties);
    void TrackActionBadgeComplete(const Properties& properties);
    void TrackGuidelineViewed(const Properties& properties);
    void TrackTermPolicyAccepted(const Properties& properties);
    void TrackUserFTXCompleted(const Properties& properties);
    void IncrementLearningObjectViewed();
    void RequestImmediateDataFlush();

    // Identifies the trainee once per run, then flushes; a second call does nothing.
    void AnalyticsLogin();
    void AnalyticsLogout();
    // Whether the trainee was identified in this run (kept by the engine, not by one helper).
    static bool IsAnalyticsLoggedIn();
    // Sets "LOADING_DEBUG" to "[{UTC yyyy-MM-dd hh:mm tt}] - {message}".
    void Log(const std::string& logMessage);
    // Push and e-mail: both subscribed (1) or both unsubscribed (2).
    void SetNotification(bool enable);

    // "yyyy-MM-dd hh:mm tt" of a UTC tick count, with the culture's AM/PM designator.
    static std::string BreadcrumbTime(int64_t utcTicks, const std::string& cultureName);

private:
    void Event(const std::string& name, const Properties& properties = {});

    engine::Ref<AnalyticsUserSource> _userSource;
};
