#pragma once

#include "foundation/SceneSingleton.h"
#include "services/shell/ports/INavigationScenes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Where the trainee is in "Main": the open panel, the episode, the carousel page and the season.
// Part of it is mirrored into the preferences so that returning from an activity, or starting
// again, reopens the same place. Kept across scene loads.
class ScenesManager : public SceneSingleton<ScenesManager>, public INavigationScenes {
public:
    // The record of the last panel visit.
    struct Panel {
        std::string panel;
        std::optional<std::string> tab;
        int32_t episodeIndex{-1};
        int32_t episodeCarouselIndex{-1};
        int32_t seasonIndex{-1};
        std::vector<std::string> pages;
    };

    // Set when a role-play mission ends: the next carousel build reopens its page, once.
    bool JustPlayedRoleplayMission{false};
    // Set when the trainee chose to practise before a role-play; try again clears it.
    bool IsChoosePracticeFirst{false};
    // Where the missions list was scrolled to (1 is the top); a sign-out resets it.
    float RecentMissionScrollVerticalValue{1};

    // Preference-backed; each setter saves the store at once.
    static std::string RecentPanel();
    static void SetRecentPanel(const std::string& value);
    static std::string RecentHomePanel();
    static void SetRecentHomePanel(const std::string& value);
    static std::string RecentActionLearningPanel();
    static void SetRecentActionLearningPanel(const std::string& value);
    static int32_t RecentEpisode();
    static void SetRecentEpisode(int32_t value);
    static int32_t RecentEpisodeCarouselIndex();
    static void SetRecentEpisodeCarouselIndex(int32_t value);
    static int32_t WasShowedWifiSlider();
    static void SetWasShowedWifiSlider(int32_t value);

    // Records a panel visit: "RecentPanel", the record's panel and tab, the episode (-1 keeps
    // it), the season (-1 keeps it), and the page (none or empty is not kept).
    void SetCurrentPanel(const std::string& panel, std::optional<std::string> tab,
                         std::optional<std::string> lastPage, int32_t episodeIndex, int32_t seasonIndex);
    void SetLastestEpisodeIndex(int32_t episodeIndex);
    void SetLastestSeasonIndex(int32_t seasonIndex);
    void SetLastestEpisodeCarouselIndex(int32_t episodeCarouselIndex);
    void PushPageQueue(const std::optional<std::string>& page);
    void ResetSessionIndex() override;
    // Navigation's visit: no tab, no page, episode and season kept.
    void SetCurrentPanel(const std::string& panel) override
    {
        SetCurrentPanel(panel, std::nullopt, std::nullopt, -1, -1);
    }

    std::string GetCurrentPanelName() const override { return _panel.panel; }
    const std::optional<std::string>& GetCurrentPanelTab() const { return _panel.tab; }
    const std::vector<std::string>& GetPageQueue() const { return _panel.pages; }
    int32_t GetCurrentEpisodeIndex() const { return _panel.episodeIndex; }
    int32_t GetCurrentEpisodeCarouselIndex() const { return _panel.episodeCarouselIndex; }
    int32_t GetCurrentSeasonIndex() const { return _panel.seasonIndex; }

private:
    Panel _panel{};
};
