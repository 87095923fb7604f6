#pragma once

#include "engine/Lifetime.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "progress/badges/BadgePresenterV3.h"
#include "progress/badges/BadgesPresenterV2.h"
#include "scenes/BadgePanels.h"
#include "services/ui/UiLayout.h"
#include "tests/training/TrainingWorld.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace badges_test {

using nlohmann::json;

// The training world (programme 1 with modules 10 "Season One" and 11 "Season Two") with a badge
// catalogue and unlock records of the test's own, fetched afresh on the next run.
class BadgesWorld : public training_test::TrainingWorld {
public:
    BadgesWorld() : TrainingWorld(false) {}

    static json Badge(int id, const char* category, int order, long long module, const std::string& name)
    {
        return {{"DatabaseId", id},     {"BadgeContentfulId", "c" + std::to_string(id)},
                {"sortOrder", order},   {"ZarvoModuleId", module},
                {"Name", name},         {"Description", "Goal of " + name},
                {"Category", category}, {"BadgeView", 0},
                {"BadgeStatus", -1},    {"Tier1", "-1"},
                {"Tier2", "-1"},        {"Tier3", "-1"},
                {"MaxPossibleTier", 1}};
    }
    static json Unlock(int badgeId, long long module, int status, int view, int tier = 1)
    {
        return {{"CreatedAt", "2021-03-09T10:00:00Z"},
                {"UpdatedAt", ""},
                {"BadgeId", badgeId},
                {"UserId", ""},
                {"ZarvoModuleId", module},
                {"BadgeView", view},
                {"BadgeStatus", status},
                {"GameId", 0},
                {"UnlockTier", tier}};
    }

    // Signs in with the catalogue and opens the Badges panel; the screen once built, or none.
    BadgesPresenterV2* OpenBadges(const json& catalogue, const json& unlocks)
    {
        if (!SignInWith(catalogue, unlocks))
            return nullptr;
        Navigation()->OpenPanel("Badges");
        return WhenBuilt<BadgesPresenterV2>([] { return engine::FindObjectOfType<BadgesPresenterV2>(); });
    }

    // Signs in with the catalogue, then builds the application-badges screen beside the panels, as
    // the gallery does; the screen once built, or none.
    BadgePresenterV3* OpenApplicationBadges(const json& catalogue, const json& unlocks)
    {
        if (!SignInWith(catalogue, unlocks))
            return nullptr;
        engine::GameObject* badgesPanel = nullptr;
        for (const auto& panel : Navigation()->panels)
            if (panel.panelName == "Badges")
                badgesPanel = panel.panelObject.Get();
        if (!badgesPanel) {
            ADD_FAILURE() << "no Badges panel";
            return nullptr;
        }
        auto* gallery = UiLayout::Stretched("Gallery", badgesPanel->transform()->parent()->gameObject());
        auto* screen = BadgePanels::BuildApplicationBadgesScreen(gallery);
        return WhenBuilt<BadgePresenterV3>([screen] { return screen; });
    }

    // Signs in with the catalogue and unlocks and runs until everything is loaded.
    bool SignInWith(const json& catalogue, const json& unlocks)
    {
        badges.SetCatalogue(catalogue);
        badges.SetUnlocks(backend->TraineeId(), unlocks);
        std::filesystem::remove_all(DataFolder() + "/badges");
        platform::PlayerPrefs::SetString("RecentPanel", "Library");
        StartRun();
        if (!RunUntilScene("Main", 20) || !RunUntilAllLoaded()) {
            ADD_FAILURE() << "the run did not reach Main with everything loaded";
            return false;
        }
        // The sample company shows missions, whose action learning takes the Badges panel's place.
        if (auto* company = PersistentService::Instance()->GetCoreGameModel()->GetCompanyData())
            company->ShowMissions = false;
        if (onLoaded)
            onLoaded();
        server.ClearRequests();
        return true;
    }

    template <typename Screen> Screen* WhenBuilt(const std::function<Screen*()>& find)
    {
        Screen* screen = nullptr;
        if (!RunUntil(
                [&] {
                    screen = find();
                    return screen && screen->IsCreatedContent();
                },
                20)) {
            ADD_FAILURE() << "the badges screen did not build";
            return nullptr;
        }
        Settle(10);
        if (!WaitUntilTappable())
            ADD_FAILURE() << "the loading indicator still catches touches";
        return screen;
    }

    template <typename Screen> std::vector<std::string> TileNames(Screen* screen) const
    {
        std::vector<std::string> names;
        for (const auto& tile : screen->Tiles())
            if (auto* t = tile.Get())
                names.push_back(t->_name->text());
        return names;
    }

    // The badge requests sent since the screen opened, as "METHOD path?query".
    std::vector<std::string> BadgeRequests() const
    {
        std::vector<std::string> lines;
        for (const auto& r : server.Requests())
            if (r.path.find("BadgeUnlocks/") != std::string::npos)
                lines.push_back(r.method + " " + r.target);
        return lines;
    }
};

} // namespace badges_test
