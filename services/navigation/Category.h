#pragma once

#include <cstdint>
#include <string_view>

// The panel kinds of the "Main" scene.
enum class Category : int32_t {
    Opening = 0,
    Welcome = 1,
    Training = 2,
    Library = 3,
    Performance = 4,
    Badges = 5,
    Settings = 6,
    CongratsBadge = 7,
    Program = 8,
    MorePackage = 9,
    LoadingModule = 10,
    Guidelines = 11,
    Briefs = 12,
    FTX = 13,
    SeasonTrailer = 14,
    MissionFTX = 15,
    ActionLearning = 16,
    Missions = 17,
    AskVoxla = 18,
    AskVoxlaDetail = 19,
    LoadingActionModule = 20,
    Notes = 21,
    None = 22,
};

// The name a visit to a panel of the kind is recorded under ("Setting" for Settings), or empty
// for kinds that are not recorded.
std::string_view RecordedPanelName(Category);
