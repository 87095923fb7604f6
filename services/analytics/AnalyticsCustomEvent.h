/*
 * Holds the texts under which AnalyticsServiceHelper reports to the analytics SDK, kept in one
 * place so that a name is spelled the same at each use. Most are event names, while three are keys
 * of user attributes that are counted up. The texts are what leaves the app, so changing one
 * starts a new series, whereas renaming a member affects only the code.
 */
#pragma once

#include <string>

// The names of the custom events and user counters sent to analytics.
class AnalyticsCustomEvent {
public:
    inline static const std::string GameScreenViewed = "game_screen_viewed";
    inline static const std::string HowToPlayScreenViewed = "how_to_play_screen_viewed";
    inline static const std::string MiniGameStarted = "mini_game_started";
    inline static const std::string MiniGameResultScreenViewed = "mini_game_result_screen_viewed";
    inline static const std::string MiniGameQuit = "mini_game_quit";
    inline static const std::string SeasonScreenViewed = "season_screen_viewed";
    inline static const std::string EpisodeScreenViewed = "episode_screen_viewed";
    inline static const std::string LibraryScreenViewed = "library_screen_viewed";
    inline static const std::string PerformanceScreenViewed = "performance_screen_viewed";
    inline static const std::string BadgeScreenViewed = "badge_screen_viewed";
    inline static const std::string BadgeDetailScreenViewed = "badge_detail_screen_viewed";
    inline static const std::string SettingsScreenViewed = "settings_screen_viewed";
    inline static const std::string UserProfileScreenViewed = "user_profile_screen_viewed";
    inline static const std::string TrainingCompleted = "training_completed";
    // Member and text differ in form here, and ActionBadgeComplete below sends
    // "action_badge_complete" without the final d, so do not derive a text from its member name.
    inline static const std::string ModuleComplete = "module_completed";
    // This and the next are counters on the user, raised when a mini game result is shown.
    inline static const std::string CountOfFullScoreGames = "count_of_full_score_games";
    inline static const std::string CountOfGamesCompleted = "count_of_games_completed";
    // Also a counter and not an event, despite its form: IncrementLearningObjectViewed adds 1 to
    // it.
    inline static const std::string LearningObjectViewed = "learning_object_viewed";
    inline static const std::string ActionBadgeActivate = "action_badge_activated";
    inline static const std::string ActionBadgeComplete = "action_badge_complete";
    // The trailing blank is part of the name the service knows.
    inline static const std::string GuidelineViewed = "guideline_viewed ";
    inline static const std::string TermPolicyAccepted = "term_policy_accepted";
    inline static const std::string UserFTXCompleted = "user_ftx_completed";
};
