/*
 * Keeps the trainee's current place in memory and copies part of it into the player preferences.
 * SetCurrentPanel is the main way in: it stores the panel and tab, then hands the episode, season
 * and page to the smaller setters, which apply their own rules for a value that means no change.
 * The tab, season and page list live only in the `_panel` record, while the panel, episode and
 * carousel index can also be read back from the preferences.
 */
#include "services/scenes/ScenesManager.h"

#include "platform/prefs/PlayerPrefs.h"

using platform::PlayerPrefs;

namespace {

void SaveString(const char* key, const std::string& value)
{
    PlayerPrefs::SetString(key, value);
    PlayerPrefs::Save();
}

void SaveInt(const char* key, int32_t value)
{
    PlayerPrefs::SetInt(key, value);
    PlayerPrefs::Save();
}

} // namespace

// clang-format off
std::string ScenesManager::RecentPanel() { return PlayerPrefs::GetString("RecentPanel", ""); }
void ScenesManager::SetRecentPanel(const std::string& v) { SaveString("RecentPanel", v); }
std::string ScenesManager::RecentHomePanel() { return PlayerPrefs::GetString("RecentHomePanel", ""); }
void ScenesManager::SetRecentHomePanel(const std::string& v) { SaveString("RecentHomePanel", v); }
// Here a missing key reads as a panel name, not as an empty string, so a first visit already has a
// panel to open.
std::string ScenesManager::RecentActionLearningPanel() { return PlayerPrefs::GetString("RecentActionLearningPanel", "ActionLearning"); }
void ScenesManager::SetRecentActionLearningPanel(const std::string& v) { SaveString("RecentActionLearningPanel", v); }
int32_t ScenesManager::RecentEpisode() { return PlayerPrefs::GetInt("RecentEpisode", -1); }
void ScenesManager::SetRecentEpisode(int32_t v) { SaveInt("RecentEpisode", v); }
int32_t ScenesManager::RecentEpisodeCarouselIndex() { return PlayerPrefs::GetInt("RecentEpisodeCarouselIndex", -1); }
void ScenesManager::SetRecentEpisodeCarouselIndex(int32_t v) { SaveInt("RecentEpisodeCarouselIndex", v); }
int32_t ScenesManager::WasShowedWifiSlider() { return PlayerPrefs::GetInt("WasShowedWifiSlider", 0); }
void ScenesManager::SetWasShowedWifiSlider(int32_t v) { SaveInt("WasShowedWifiSlider", v); }
// clang-format on

void ScenesManager::SetCurrentPanel(const std::string& panel, std::optional<std::string> tab,
                                    std::optional<std::string> lastPage, int32_t episodeIndex,
                                    int32_t seasonIndex)
{
    SetRecentPanel(panel);
    _panel.panel = panel;
    // Replaced even when none is given, so the tab of the previous visit can't linger on the new
    // panel.
    _panel.tab = std::move(tab);
    SetLastestEpisodeIndex(episodeIndex);
    SetLastestSeasonIndex(seasonIndex);
    PushPageQueue(lastPage);
}

void ScenesManager::SetLastestEpisodeIndex(int32_t episodeIndex)
{
    if (episodeIndex == -1)
        return;
    // A real episode also makes "Training" the home panel to reopen: 3 stores "Training" and 3,
    // while -1 has returned above and leaves both as they were.
    SetRecentHomePanel("Training");
    _panel.episodeIndex = episodeIndex;
    SetRecentEpisode(episodeIndex);
}

void ScenesManager::SetLastestSeasonIndex(int32_t seasonIndex)
{
    if (seasonIndex != -1)
        _panel.seasonIndex = seasonIndex;
}

void ScenesManager::SetLastestEpisodeCarouselIndex(int32_t episodeCarouselIndex)
{
    // Unlike the episode, -1 is not filtered out here: it overwrites both the record and the
    // preference.
    _panel.episodeCarouselIndex = episodeCarouselIndex;
    SetRecentEpisodeCarouselIndex(episodeCarouselIndex);
}

void ScenesManager::PushPageQueue(const std::optional<std::string>& page)
{
    if (page && !page->empty())
        _panel.pages.push_back(*page);
}

void ScenesManager::ResetSessionIndex()
{
    // Only the record is cleared; the "RecentEpisode" preference keeps its number.
    _panel.episodeIndex = -1;
}
