/*
 * Turns a panel kind into the text its visit is recorded under. NavigationController hands that
 * text to the scene keeper and later matches the held name against kReopenedPanels, so the
 * spellings must agree.
 */
#include "services/navigation/Category.h"

std::string_view RecordedPanelName(Category category)
{
    switch (category) {
    case Category::Training:
        return "Training";
    case Category::Library:
        return "Library";
    case Category::Performance:
        return "Performance";
    case Category::Badges:
        return "Badges";
    case Category::Settings:
        return "Setting";
    case Category::Program:
        return "Program";
    case Category::LoadingModule:
        return "LoadingModule";
    case Category::Guidelines:
        return "Guidelines";
    case Category::Briefs:
        return "Briefs";
    case Category::FTX:
        return "FTX";
    case Category::MissionFTX:
        return "MissionFTX";
    case Category::ActionLearning:
        return "ActionLearning";
    case Category::Missions:
        return "Missions";
    case Category::AskVoxla:
        return "AskVoxla";
    case Category::AskVoxlaDetail:
        return "AskVoxlaDetail";
    case Category::LoadingActionModule:
        return "LoadingActionModule";
    case Category::Notes:
        return "Notes";
    // Opening, Welcome, CongratsBadge, MorePackage, SeasonTrailer and None end here; OpenPanel
    // does not record them either.
    default:
        return "";
    }
}
