/*
 * Runs the badge model against a local test server and a session that records what it is told. The
 * catalogue download fills the badge list; unlock records are then merged into it, and the badges
 * that changed are collected and announced through the session. Some tests call the merge
 * directly, while others go through the server and wait with Pump() or Await() for the answers. A
 * second model built on the same data folder stands for a restart of the app.
 */
#include "BadgesTestServer.h"
#include "engine/Time.h"
#include "model/badges/BadgesModel.h"
#include "platform/files/File.h"
#include "platform/files/WriteBehind.h"

#include <nlohmann/json.hpp>

using model::BadgesModel;
using nlohmann::json;

namespace model_test {
namespace {

// Stands in for the app's session and keeps every call, so that the tests can check what was
// raised and how often.
class RecordingBadgesSession : public model::BadgesSession {
public:
    explicit RecordingBadgesSession(std::string user) : user(std::move(user)) {}
    std::string ExtUserId() const override { return user; }
    void SetLoadingBreadcrumb(const std::string& text) override { breadcrumbs.push_back(text); }
    void RaiseShowNotificationNewBadgeAwarded(const std::vector<std::shared_ptr<BadgeData>>& badges) override
    {
        // Ids from all calls go into one flat list, so its size counts badges and not calls.
        for (auto& b : badges)
            notified.push_back(b->DatabaseId);
    }
    void RaiseNewBadgeAwarded(const std::vector<std::shared_ptr<BadgeData>>& badges) override
    {
        // Opens a new inner list for each call, even for an empty one, so the outer size counts
        // how often the event was raised.
        awarded.emplace_back();
        for (auto& b : badges)
            awarded.back().push_back(b->DatabaseId);
    }
    void OnDownloadFailed(const model::DownloadFailure& failure, std::function<void()> retry) override
    {
        // The failure and its retry are stored at the same index, so retries[0] repeats the
        // download that failures[0] reports.
        failures.push_back(failure);
        retries.push_back(std::move(retry));
    }
    std::string user;
    std::vector<std::string> breadcrumbs;
    std::vector<int32_t> notified;
    std::vector<std::vector<int32_t>> awarded;
    std::vector<model::DownloadFailure> failures;
    std::vector<std::function<void()>> retries;
};

// The default status of -1 is also what a catalogue badge without a status gets, so any record
// status from 0 up counts as a change.
std::shared_ptr<BadgeData> Badge(int32_t id, const char* category, int32_t status = -1, int32_t tier = 0)
{
    auto b = std::make_shared<BadgeData>();
    b->DatabaseId = id;
    b->Name = "Badge " + std::to_string(id);
    b->Category = category;
    b->BadgeStatus = status;
    b->CurrentTier = tier;
    return b;
}

BadgesUnlockedData Record(int32_t id, int32_t status, int32_t view, int32_t tier = 0)
{
    BadgesUnlockedData r;
    r.BadgeId = id;
    r.BadgeStatus = status;
    r.BadgeView = view;
    r.UnlockTier = tier;
    r.UpdatedAt = "2026-03-04T05:06:07Z";
    // Both ids are larger than 32 bits can hold (the limit is 4,294,967,295), so a field cut to 32
    // bits anywhere on the way would show in the checks.
    r.ZarvoModuleId = 5'000'000'000LL;
    r.GameId = 6'000'000'000LL;
    return r;
}

class BadgesModelTest : public ProgressModelsTest {
protected:
    // Must stay above `model`: members are initialised in the order of declaration, and Make()
    // passes the session on.
    std::shared_ptr<RecordingBadgesSession> session = std::make_shared<RecordingBadgesSession>(kUser);
    std::unique_ptr<BadgesModel> model = Make();

    std::unique_ptr<BadgesModel> Make()
    {
        // Tests call this again for a restart. The new model shares the folder and the session
        // with the old one but starts with nothing in memory.
        auto m = std::make_unique<BadgesModel>(DataFolder(), session, TestBackend(), media);
        m->SetAssetProtocol("http:");
        return m;
    }
    std::string MediaUrl(const std::string& name) const
    {
        // Has no scheme, like the media addresses in the catalogue; the "http:" set in Make()
        // completes it so that the local server can be reached.
        return "//127.0.0.1:" + std::to_string(server.port()) + "/media/" + name;
    }
};

// In these cases a badge joins the changed list when its status differs and it has not been
// viewed. The notification list asks for more: the category must be progress and the view state 0.
TEST_F(BadgesModelTest, MergeTableDecidesWhichListsAChangedBadgeJoins)
{
    struct Case {
        const char* name;
        const char* category;
        int32_t view;
        bool changed; // the record's status differs from the badge's
        bool inNotification;
        bool inChanged;
    };
    const Case cases[] = {
        {"progress unviewed", "progress", 0, true, true, true},
        {"progress notified", "progress", 1, true, false, true},
        {"progress viewed", "progress", 2, true, false, false},
        {"application unviewed", "application", 0, true, false, true},
        {"proficiency unviewed", "proficiency", 0, true, false, true},
        {"progress unchanged", "progress", 0, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh model for each case, so that lists filled by one case can't reach the next.
        BadgesModel m(DataFolder(), session, TestBackend(), media);
        m.Badges = {Badge(7, c.category, 1)};
        // The badge holds status 1, so a record with 0 is a change and one with 1 is not. The last
        // argument is how many badges, from the front of the list, the merge may touch.
        m.MergeUnlockRecords({Record(7, c.changed ? 0 : 1, c.view)}, 1);
        const auto& badge = *m.Badges[0];
        // The unlock flag, the view state, the ids and the award time are taken over in every
        // case, also where the status is unchanged and no list is joined.
        EXPECT_TRUE(badge.Unlock);
        EXPECT_EQ(badge.BadgeView, c.view);
        EXPECT_EQ(badge.ZarvoModuleId, 5'000'000'000LL);
        EXPECT_EQ(badge.GameId, 6'000'000'000LL);
        ASSERT_TRUE(badge.AwardTime);
        EXPECT_EQ(badge.AwardTime->ToIsoString(), "2026-03-04T05:06:07Z");
        EXPECT_EQ(m.BadgesRecentHaveChangedNotification.size(), c.inNotification ? 1u : 0u);
        EXPECT_EQ(m.IsShowBadgeNotification, c.inNotification);
        EXPECT_EQ(m.BadgesRecentHaveChanged.size(), c.inChanged ? 1u : 0u);
        EXPECT_EQ(badge.statusHasChanged, c.inChanged);
    }
}

TEST_F(BadgesModelTest, MergeAddsNoDuplicatesAndLeavesLaterOrUnmatchedBadgesAlone)
{
    model->Badges = {Badge(1, "application"), Badge(2, "progress"), Badge(3, "progress")};
    // The limit of 2 covers badges 1 and 2. Badge 3 has a matching record but stands behind the
    // limit, and badge 2 has no record, so both stay locked.
    model->MergeUnlockRecords({Record(1, 0, 0), Record(3, 1, 0)}, 2); // badge 3 came after the start
    ASSERT_EQ(model->BadgesRecentHaveChanged.size(), 1u);
    EXPECT_FALSE(model->Badges[1]->Unlock);
    EXPECT_FALSE(model->Badges[2]->Unlock);

    // The badge changes again: still one entry.
    model->MergeUnlockRecords({Record(1, 1, 0, 2)}, 3);
    ASSERT_EQ(model->BadgesRecentHaveChanged.size(), 1u);
    EXPECT_EQ(model->Badges[0]->CurrentTier, 2);
    EXPECT_EQ(model->Badges[0]->BadgeStatus, 1);
}

TEST_F(BadgesModelTest, AwardTimeFallsBackToCreatedThenToNow)
{
    // An hour's offset sets local time apart from UTC, so the last check passes with local time
    // alone.
    driver.clock().SetUtcOffsetSeconds(3600);
    model->Badges = {Badge(1, "progress"), Badge(2, "progress")};
    auto created = Record(1, 1, 2);
    created.UpdatedAt.clear();
    created.CreatedAt = "2025-12-24T10:00:00Z";
    // With UpdatedAt empty and CreatedAt not a date, the current local time is what remains. It
    // can be compared to the tick because the test clock is not advanced in between.
    auto garbled = Record(2, 1, 2);
    garbled.UpdatedAt.clear();
    garbled.CreatedAt = "yesterday";
    model->MergeUnlockRecords({created, garbled}, 2);
    EXPECT_EQ(model->Badges[0]->AwardTime->ToIsoString(), "2025-12-24T10:00:00Z");
    EXPECT_EQ(model->Badges[1]->AwardTime->ticks, engine::Time::LocalNowTicks());
}

TEST_F(BadgesModelTest, CategoryStatusAndViewReadings)
{
    auto b = Badge(1, "Progress");
    EXPECT_EQ(b->GetCategory(), BadgeCategory::None); // exact lower-case names only
    b->Category = "application";
    EXPECT_EQ(b->GetCategory(), BadgeCategory::Application);
    // An unknown status reads as LOCK, yet the raw number stays. Setting LOCK does not overwrite
    // the 5 either, while setting COMPLETED does change the field.
    b->BadgeStatus = 5;
    EXPECT_EQ(b->GetBadgeStatus(), BadgeUnlockStatus::LOCK);
    b->SetBadgeStatus(BadgeUnlockStatus::LOCK);
    EXPECT_EQ(b->BadgeStatus, 5);
    b->SetBadgeStatus(BadgeUnlockStatus::COMPLETED);
    EXPECT_EQ(b->GetBadgeStatus(), BadgeUnlockStatus::COMPLETED);
    // An unknown view state falls back to UNVIEWED in the same way.
    b->BadgeView = 9;
    EXPECT_EQ(b->GetViewStatus(), BadgeUnlockView::UNVIEWED);
}

TEST_F(BadgesModelTest, CatalogueDownloadOrdersBindsImagesAndSavesWithoutMerging)
{
    server.Blob("/media/a.png", "PNG-A", "image/png");
    server.Blob("/media/b.png", "PNG-B", "image/png");
    badgeRoutes.SetCatalogue(json::array({
        {{"DatabaseId", 1},
         {"sortOrder", 2},
         {"Name", "One"},
         {"Category", "progress"},
         {"ImageUrl", MediaUrl("a.png")},
         {"ZarvoModuleId", 9'000'000'000LL},
         {"BadgeStatus", nullptr}},
        {{"DatabaseId", 2},
         {"sortOrder", 1},
         {"Name", "Two"},
         {"Category", "application"},
         {"ImageUrl", MediaUrl("b.png")}},
        {{"DatabaseId", 3}, {"sortOrder", 2}, {"Name", "Three"}, {"Category", "progress"}, {"unknown", 1}},
    }));
    // The server has an unlock for badge 1 on offer, which makes the later checks count: the
    // download must not ask for it, unlock the badge or raise an event.
    badgeRoutes.SetUnlocks(kUser, json::array({{{"BadgeId", 1}, {"BadgeStatus", 1}, {"BadgeView", 0}}}));
    model->LoadOrDownloadData();
    ASSERT_TRUE(Pump([&] { return model->DownloadDone; }));

    ASSERT_EQ(model->Badges.size(), 3u);
    EXPECT_EQ(model->Badges[0]->DatabaseId, 2);
    EXPECT_EQ(model->Badges[1]->DatabaseId, 1); // equal sort orders keep the answer's order
    EXPECT_EQ(model->Badges[2]->DatabaseId, 3);
    EXPECT_EQ(model->Badges[1]->ZarvoModuleId, 9'000'000'000LL);
    EXPECT_EQ(model->Badges[1]->BadgeStatus, -1);
    // The stored address gets the picture size appended to what the catalogue sent.
    EXPECT_EQ(model->Badges[1]->ImageUrl, MediaUrl("a.png") + "?w=256&h=256");
    auto image = model->Badges[1]->Image();
    ASSERT_TRUE(image);
    // The picture reaches its file off the main loop; the record draws from its bytes meanwhile.
    auto held = image->Bytes();
    ASSERT_TRUE(held);
    EXPECT_EQ(std::string(held->begin(), held->end()), "PNG-A");
    // Waits for the pending writes; without it the two file checks below could run before the
    // picture is on disk.
    ASSERT_TRUE(platform::WriteBehind::Current()->Flush());
    EXPECT_EQ(platform::File::ReadAllText(image->filePath).value_or(""), "PNG-A");
    // The file is named after the badge's id and not after the picture's own name, a.png.
    EXPECT_EQ(platform::File::ReadAllText(DataFolder() + "/badges/badge1.png").value_or(""), "PNG-A");
    EXPECT_FALSE(model->Badges[1]->Unlock);
    EXPECT_TRUE(session->awarded.empty());
    EXPECT_TRUE(server.Requests("GET", "/api/v3/BadgeUnlocks").empty());
    ASSERT_EQ(server.Requests("GET", "/api/v3/Badges/User").size(), 1u);
    EXPECT_EQ(server.Requests("GET", "/api/v3/Badges/User")[0].Param("userExtId"), kUser);
    EXPECT_EQ(session->breadcrumbs,
              std::vector<std::string>{"BadgesModel.LoadOrDownloadData has Cache: False"});
}

TEST_F(BadgesModelTest, RefreshMergesRaisesEventsAndKeepsTheStateAcrossARestart)
{
    badgeRoutes.SetCatalogue(
        json::array({{{"DatabaseId", 1}, {"sortOrder", 1}, {"Category", "progress"}},
                     {{"DatabaseId", 2}, {"sortOrder", 2}, {"Category", "application"}}}));
    // The catalogue has to be there before the refresh, since records are merged into badges
    // already held. Neither entry has a status, so both start at -1 and the records' 1 and 0 both
    // count as changes.
    model->DownloadData();
    ASSERT_TRUE(Pump([&] { return model->DownloadDone; }));
    badgeRoutes.SetUnlocks(
        kUser, json::array({{{"BadgeId", 1}, {"BadgeStatus", 1}, {"BadgeView", 0}, {"UnlockTier", 1}},
                            {{"BadgeId", 2}, {"BadgeStatus", 0}, {"BadgeView", 0}}}));
    bool called = false;
    auto [badges, error] = Await(model->RefreshUnlockBadges([&] { called = true; }));
    ASSERT_TRUE(badges) << engine::rx::ErrorMessage(error);
    EXPECT_TRUE(called);
    // Both badges are awarded in one call, but just the progress badge is notified. Its list is
    // emptied once the event is raised.
    EXPECT_EQ(session->notified, std::vector<int32_t>{1});
    EXPECT_TRUE(model->BadgesRecentHaveChangedNotification.empty());
    ASSERT_EQ(session->awarded.size(), 1u);
    EXPECT_EQ(session->awarded[0], (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(model->GetAllNewestBadgeUnlock().size(), 1u);
    EXPECT_EQ(model->FindAll(BadgeCategory::Application).size(), 1u);
    ASSERT_EQ(server.Requests("GET", "/api/v3/BadgeUnlocks").size(), 1u);
    EXPECT_EQ(server.Requests("GET", "/api/v3/BadgeUnlocks")[0].Param("userId"), kUser);

    // A second refresh finds nothing new to announce.
    Await(model->RefreshUnlockBadges());
    EXPECT_EQ(session->notified.size(), 1u);

    auto restarted = Make();
    ASSERT_TRUE(restarted->LoadFromCache());
    ASSERT_EQ(restarted->Badges.size(), 2u);
    // Tier and status come back from the cache, but the unlock flag and the list of changes do
    // not; they belong to the running session.
    EXPECT_FALSE(restarted->Badges[0]->Unlock);
    EXPECT_EQ(restarted->Badges[0]->CurrentTier, 1);
    EXPECT_EQ(restarted->Badges[0]->BadgeStatus, 1);
    EXPECT_TRUE(restarted->BadgesRecentHaveChanged.empty());
}

// With no badges held there is nothing to merge into, so the refresh gives an empty list without a
// request.
TEST_F(BadgesModelTest, AnEmptyCatalogueAsksNothingAndStillCompletesTheStartUp)
{
    auto [badges, error] = Await(model->RefreshUnlockBadges());
    ASSERT_TRUE(badges);
    EXPECT_TRUE(badges->empty());
    EXPECT_TRUE(server.Requests().empty());

    // A saved empty catalogue still counts as a cache, so the next start completes from it and
    // does not download.
    ASSERT_TRUE(model->SaveData());
    auto restarted = Make();
    restarted->LoadOrDownloadData();
    EXPECT_TRUE(restarted->DownloadDone);
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(BadgesModelTest, ACatalogueFailureGoesToTheRetryRoute)
{
    // The fault applies to one request: the first download gets the 503, and the retry reaches the
    // catalogue set below.
    server.InjectFault("GET", "/api/v3/Badges/User", devserver::Fault{.status = 503, .times = 1});
    badgeRoutes.SetCatalogue(json::array({{{"DatabaseId", 1}, {"Category", "progress"}}}));
    model->DownloadData();
    ASSERT_TRUE(Pump([&] { return !session->failures.empty(); }));
    EXPECT_EQ(session->failures[0].kind, model::DownloadFailureKind::HttpStatus);
    EXPECT_EQ(session->failures[0].statusCode, 503);
    EXPECT_FALSE(model->DownloadDone);
    session->retries[0]();
    ASSERT_TRUE(Pump([&] { return model->DownloadDone; }));
    EXPECT_EQ(model->Badges.size(), 1u);

    // An answer that is no catalogue is a failure too, and keeps what is held.
    server.InjectFault("GET", "/api/v3/Badges/User", devserver::Fault{.status = 200, .body = "{\"x\":1}"});
    model->DownloadData();
    ASSERT_TRUE(Pump([&] { return session->failures.size() == 2; }));
    EXPECT_EQ(session->failures[1].kind, model::DownloadFailureKind::BadAnswer);
    EXPECT_EQ(model->Badges.size(), 1u);
}

TEST_F(BadgesModelTest, ViewUnlockAndActivationRequestsReachTheBackendWithAnEscapedUser)
{
    model->Badges = {Badge(4, "application")};
    model->AddNewActionBadgeUnlock(*model->Badges[0]);
    // Each request is waited for before the next is sent, because the status and view updates
    // change the record that this one creates.
    ASSERT_TRUE(Pump([&] { return badgeRoutes.Unlocks(kUser).size() == 1; }));
    model->UpdateBadgeUnlockStatus(4, BadgeUnlockStatus::COMPLETED);
    // The status changes locally at once, before the backend has answered, unlike the view state
    // checked further down.
    EXPECT_EQ(model->Badges[0]->BadgeStatus, 1);
    ASSERT_TRUE(Pump([&] { return badgeRoutes.Unlocks(kUser)[0]["BadgeStatus"] == 1; }));
    model->UpdateBadgeViewStatus(*model->Badges[0], BadgeUnlockView::VIEWED);
    ASSERT_TRUE(Pump([&] { return badgeRoutes.Unlocks(kUser)[0]["BadgeView"] == 2; }));
    EXPECT_EQ(model->Badges[0]->BadgeView, 0); // the local view state is the caller's

    auto posts = server.Requests("POST", "/api/v3/BadgeUnlocks/AddNewActionBadgeUnlock");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].body, "empty");
    // The post's data travels in the query. The user id holds a space, "&" and "=", which arrive
    // as "+", "%26" and "%3d"; unescaped, they would split the query into wrong parameters.
    EXPECT_EQ(posts[0].query, "extUserId=ann+b%26c%3d1&badgeId=4");
    auto views = server.Requests("PUT", "/api/v3/BadgeUnlocks/ViewStatus");
    ASSERT_EQ(views.size(), 1u);
    // The body is a fixed JSON string, quotes included, and does not carry the badge's id.
    EXPECT_EQ(views[0].body, "\"badgeId\"");
    EXPECT_EQ(views[0].Header("Content-Type").value_or(""), "application/json");

    // The capture has to exist before the call to catch its error. No badge 99 is held, so the
    // update is logged as invalid.
    engine::LogCapture logs;
    model->UpdateBadgeUnlockStatus(99, BadgeUnlockStatus::COMPLETED);
    EXPECT_TRUE(logs.Contains(engine::LogType::Error, "Invalid badge"));
}

} // namespace
} // namespace model_test
