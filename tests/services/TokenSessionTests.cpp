// The token owner on its own: one renewal at a time, answers of an older generation dropped, the
// verdict on a failed renewal, and the token file it alone writes.
#include "engine/Time.h"
#include "engine/rx/AsyncSubject.h"
#include "engine/testing/TestDriver.h"
#include "foundation/web/WebError.h"
#include "platform/testing/TestDevice.h"
#include "services/login/TokenSession.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

namespace {

using engine::rx::AsyncSubject;

// Drives a TokenSession without a network: its refresh call is replaced by one that notes the
// refresh token sent and hands back a subject, which the test answers or fails later. The same
// index in `sent` and `answers` means the same renewal, so a request must have gone out before it
// can be answered. Waiters from the fixture write their outcome into `told`, and the token file is
// read back from disk to see what was stored. Waits are made by stepping or advancing the driver.
// The verdict test at the end needs none of this and only asks a static function.
class TokenSessionTest : public ::testing::Test {
protected:
    TokenSessionTest()
    {
        tokens.RequestRefresh = [this](const std::string& refreshToken) {
            sent.push_back(refreshToken);
            answers.emplace_back();
            return answers.back().AsObservable();
        };
    }

    // Static and given the device, because the driver's member initializer calls it while the
    // fixture is still being built.
    static engine::ApplicationInfo Info(const platform::testing::TestDevice& device)
    {
        engine::ApplicationInfo info;
        info.persistentDataPath = (device.folder() / "data").string();
        return info;
    }
    std::string TokenFile() const { return Info(device).persistentDataPath + "/login.txt"; }
    nlohmann::json FileJson() const
    {
        std::ifstream in(TokenFile());
        // With exceptions off, a missing or broken file gives a discarded value instead of
        // throwing, so a comparison with the expected record simply fails.
        return nlohmann::json::parse(in, nullptr, false);
    }
    void Answer(size_t i, const std::string& text) const
    {
        // An AsyncSubject hands on its last value only at completion, so both calls are needed.
        // `at` throws when renewal `i` has not been sent yet.
        answers.at(i).OnNext(text);
        answers.at(i).OnCompleted();
    }
    void Fail(size_t i, std::exception_ptr error) const { answers.at(i).OnError(error); }
    // Long enough after the last renewal that the next one is sent at once.
    void AfterAQuietSpell() { driver.Advance(TokenSession::kQuietSeconds + 1, 1.0); }
    // Runs frames until one more renewal is sent (at most 100 s): how long that took.
    double SecondsUntilSent()
    {
        // A renewal already sent counts as old here, so call this while the awaited one is still
        // held back. Frames of 0.05 s make the result slightly coarse, hence the tolerance of 0.1
        // in the callers. A renewal that never comes gives about 100, which matches no expected
        // spacing.
        const size_t before = sent.size();
        const double start = engine::Time::realtimeSinceStartup();
        while (sent.size() == before && engine::Time::realtimeSinceStartup() - start < 100)
            driver.Step(0.05);
        return engine::Time::realtimeSinceStartup() - start;
    }
    // A waiter that notes what it was told: "ok" or the error's text.
    TokenSession::RenewalDone Note()
    {
        // A null exception pointer means success. Waiters add to one list in the order they are
        // called, so its size also tells how many were called.
        return [this](std::exception_ptr error) {
            told.push_back(error ? engine::rx::ErrorMessage(error) : std::string("ok"));
        };
    }

    // The order of these members matters: the device's folder must exist before the driver's
    // initializer reads it, and the session is destroyed before the driver and the device.
    platform::testing::TestDevice device;
    engine::testing::TestDriver driver{Info(device)};
    TokenSession tokens;
    std::vector<std::string> sent;
    std::vector<AsyncSubject<std::string>> answers;
    std::vector<std::string> told;
};

std::exception_ptr Status(int32_t status)
{
    return std::make_exception_ptr(WebError("HTTP error", "HTTP error\n", status));
}

} // namespace

TEST_F(TokenSessionTest, SignInStoresTheRecordPrivatelyAndHandsOutTheBearerValue)
{
    ASSERT_TRUE(tokens.SignIn("acc-1", "ref-1", "zh"));
    EXPECT_EQ(tokens.BearerValue(), "Bearer acc-1");
    EXPECT_EQ(TokenSession::Bearer("given"), "Bearer given");
    // The whole object is compared, so a missing or an extra field fails too.
    EXPECT_EQ(FileJson(),
              (nlohmann::json{{"AccessToken", "acc-1"}, {"RefreshToken", "ref-1"}, {"RegionCode", "zh"}}));
    // The mask keeps only the read, write and execute bits, which must then be exactly 0600.
    auto perms = std::filesystem::status(TokenFile()).permissions() & std::filesystem::perms::all;
    EXPECT_EQ(perms, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // An empty token is refused and nothing held changes.
    for (auto [access, refresh] : {std::pair{"", "ref-2"}, std::pair{"acc-2", ""}}) {
        auto status = tokens.SignIn(access, refresh, "en");
        EXPECT_FALSE(status);
        EXPECT_EQ(status.error(), "Refresh Token or Access Token cannot be null");
    }
    EXPECT_EQ(tokens.AccessToken(), "acc-1");
    EXPECT_EQ(FileJson()["RefreshToken"], "ref-1");

    // A second session has nothing in memory, so what it returns after Load can only come from the
    // file.
    TokenSession next;
    next.Load();
    EXPECT_EQ(next.RefreshToken(), "ref-1");
    EXPECT_EQ(next.RegionCode(), "zh");
    EXPECT_TRUE(next.Clear());
    EXPECT_FALSE(std::filesystem::exists(TokenFile()));
    EXPECT_TRUE(next.AccessToken().empty());
    EXPECT_EQ(next.BearerValue(), "Bearer ");
}

TEST_F(TokenSessionTest, ARenewalRunsOnceForEveryoneWhoAsksAndStoresItsAnswerOnce)
{
    ASSERT_TRUE(tokens.SignIn("acc-1", "ref-1", "zh"));
    // The subject stays unanswered, so the first renewal is still under way when the second asker
    // comes.
    tokens.Renew(Note());
    tokens.Renew(Note());
    EXPECT_TRUE(tokens.IsRenewing());
    ASSERT_EQ(sent, (std::vector<std::string>{"ref-1"})) << "the second asker joins the first renewal";

    Answer(0, R"({"access_token":"acc-2","token_type":"Bearer"})");
    EXPECT_FALSE(tokens.IsRenewing());
    EXPECT_EQ(told, (std::vector<std::string>{"ok", "ok"}));
    EXPECT_EQ(tokens.AccessToken(), "acc-2");
    EXPECT_EQ(FileJson(),
              (nlohmann::json{{"AccessToken", "acc-2"}, {"RefreshToken", "ref-1"}, {"RegionCode", "zh"}}))
        << "the refresh token and the region stay when the answer brings none";

    // A rotating service's new refresh token is taken; the next renewal sends it.
    AfterAQuietSpell();
    // Without the quiet spell this renewal would be held back, and Answer(1) would find no subject
    // at that index.
    tokens.Renew(Note());
    Answer(1, R"({"access_token":"acc-3","refresh_token":"ref-3"})");
    EXPECT_EQ(FileJson()["RefreshToken"], "ref-3");
    AfterAQuietSpell();
    // An empty waiter is accepted; only the token that goes out matters here.
    tokens.Renew({});
    EXPECT_EQ(sent.back(), "ref-3");
}

TEST_F(TokenSessionTest, AFailureOrAnAnswerWithoutTokenGoesToEveryWaiterAndKeepsTheTokens)
{
    ASSERT_TRUE(tokens.SignIn("acc-1", "ref-1", "en"));
    tokens.Renew(Note());
    tokens.Renew(Note());
    Fail(0, Status(503));
    EXPECT_EQ(told.size(), 2u);
    EXPECT_NE(told[0], "ok");
    EXPECT_FALSE(tokens.IsRenewing());

    AfterAQuietSpell();
    tokens.Renew(Note());
    ASSERT_EQ(sent.size(), 2u) << "after a failure the next ask sends again";
    // An answer that arrives but lacks access_token counts as a failure: the waiter gets an error,
    // and memory and file keep acc-1.
    Answer(1, R"({"token_type":"Bearer"})");
    EXPECT_EQ(told.back(), "the token answer carries no access token");
    EXPECT_EQ(tokens.AccessToken(), "acc-1");
    EXPECT_EQ(FileJson()["AccessToken"], "acc-1");
}

TEST_F(TokenSessionTest, AnAnswerArrivingAfterTheSignOutOrANewSignInIsDropped)
{
    ASSERT_TRUE(tokens.SignIn("acc-1", "ref-1", "zh"));
    const auto generation = tokens.Generation();
    tokens.Renew(Note());
    // Clear raises the generation while renewal 0 is still open. Its subject can still deliver,
    // but the answer belongs to an older generation.
    EXPECT_TRUE(tokens.Clear());
    EXPECT_GT(tokens.Generation(), generation);
    EXPECT_FALSE(tokens.IsRenewing()) << "the reset waits for nothing";
    // Both tokens are in the late answer, so storing it would bring back the file and the session
    // that were just removed.
    Answer(0, R"({"access_token":"late","refresh_token":"late-ref"})");
    EXPECT_TRUE(told.empty()) << "its waiters are not called";
    EXPECT_FALSE(std::filesystem::exists(TokenFile()));
    EXPECT_TRUE(tokens.AccessToken().empty());
    EXPECT_TRUE(tokens.RefreshToken().empty());

    // A failure that comes late is dropped as well, and so is the answer to a renewal that a new
    // sign-in overtook.
    ASSERT_TRUE(tokens.SignIn("acc-2", "ref-2", "en"));
    AfterAQuietSpell();
    tokens.Renew(Note());
    // Signing in while renewal 1 is open overtakes it just as a sign-out does.
    ASSERT_TRUE(tokens.SignIn("acc-3", "ref-3", "en"));
    // A 401 would normally end the session; coming from the overtaken renewal it must not touch
    // acc-3 or ref-3.
    Fail(1, Status(401));
    AfterAQuietSpell();
    tokens.Renew(Note());
    ASSERT_EQ(sent.size(), 3u) << "the overtaken renewal does not hold up the next one";
    Answer(2, R"({"access_token":"acc-4"})");
    // Three renewals were asked with a waiter, but only the third was still current, so a single
    // "ok" is noted.
    EXPECT_EQ(told, (std::vector<std::string>{"ok"}));
    EXPECT_EQ(FileJson()["AccessToken"], "acc-4");
    EXPECT_EQ(FileJson()["RefreshToken"], "ref-3");
}

TEST_F(TokenSessionTest, RenewalsAskedOneAfterAnotherAreSpacedFurtherEachTimeUntilAQuietSpell)
{
    ASSERT_TRUE(tokens.SignIn("acc-1", "ref-1", "en"));
    tokens.Renew(Note());
    ASSERT_EQ(sent.size(), 1u) << "the first renewal goes at once";
    Fail(0, Status(503));
    // Each renewal asked at once after the last waits for the spacing, which doubles up to a minute.
    for (double spacing : {2.0, 4.0, 8.0, 16.0, 32.0, 60.0, 60.0}) {
        SCOPED_TRACE(spacing);
        // The count before asking is also the index of the next renewal, which is how the Fail
        // below reaches the right subject.
        const size_t before = sent.size();
        tokens.Renew(Note());
        tokens.Renew(Note());
        // A renewal counts as running from the moment it is asked, even while it is only waiting
        // to be sent.
        EXPECT_TRUE(tokens.IsRenewing()) << "a 401 meanwhile waits for this renewal";
        EXPECT_NEAR(SecondsUntilSent(), spacing, 0.1);
        ASSERT_EQ(sent.size(), before + 1) << "one renewal for both askers";
        // Failing it with no frame in between makes the next pass ask at once, so the spacing
        // keeps growing: 2, 4, 8, 16, 32, then 60 instead of 64, and 60 again.
        Fail(before, Status(503));
    }
    EXPECT_TRUE(driver.log().Contains(engine::LogType::Warning, "it is sent in 60 s"));

    // A sign-out drops the waiting renewal, and a sign-in at once does not undo the spacing.
    const size_t afterSignOut = sent.size();
    // This one is still waiting when Clear comes, so no request with ref-1 may follow.
    tokens.Renew(Note());
    EXPECT_TRUE(tokens.Clear());
    EXPECT_FALSE(tokens.IsRenewing());
    ASSERT_TRUE(tokens.SignIn("acc-2", "ref-2", "en"));
    tokens.Renew(Note());
    // The spacing outlives the tokens: were it reset by Clear or SignIn, this would be about 0
    // instead of 60.
    EXPECT_NEAR(SecondsUntilSent(), 60, 0.1);
    ASSERT_EQ(sent.size(), afterSignOut + 1);
    EXPECT_EQ(sent.back(), "ref-2") << "the dropped renewal is never sent";
    Answer(afterSignOut, R"({"access_token":"acc-3"})");

    // After a quiet spell the next renewal goes at once, and the one after it waits 2 s again.
    AfterAQuietSpell();
    tokens.Renew(Note());
    ASSERT_EQ(sent.size(), afterSignOut + 2);
    Answer(afterSignOut + 1, R"({"access_token":"acc-4"})");
    tokens.Renew(Note());
    EXPECT_NEAR(SecondsUntilSent(), 2, 0.1);
    EXPECT_EQ(sent.size(), afterSignOut + 3);
}

TEST_F(TokenSessionTest, AWaiterThatSignsOutStopsTheOthersFromHearingTheAnswer)
{
    ASSERT_TRUE(tokens.SignIn("acc-1", "ref-1", "en"));
    // Waiters are told in the order they asked. This one clears the session during the call, so
    // the second waiter, though already registered, must not be called.
    tokens.Renew([this](std::exception_ptr) { EXPECT_TRUE(tokens.Clear()); });
    tokens.Renew(Note());
    Fail(0, Status(400));
    EXPECT_TRUE(told.empty());
    EXPECT_FALSE(std::filesystem::exists(TokenFile()));
}

TEST_F(TokenSessionTest, AnAnswerForAnOwnerThatIsGoneIsDropped)
{
    auto owned = std::make_unique<TokenSession>();
    AsyncSubject<std::string> answer;
    // The subject is a local of the test, so it outlives the session and can still answer after it
    // is destroyed.
    owned->RequestRefresh = [&](const std::string&) { return answer.AsObservable(); };
    ASSERT_TRUE(owned->SignIn("acc-1", "ref-1", "en"));
    bool called = false;
    owned->Renew([&](std::exception_ptr) { called = true; });
    owned.reset();
    answer.OnNext(R"({"access_token":"late"})");
    answer.OnCompleted();
    EXPECT_FALSE(called);
    // Destroying the owner is no sign-out: the file stays as the sign-in wrote it.
    EXPECT_EQ(FileJson()["AccessToken"], "acc-1");
}

// A status from 400 to 499 refuses the session, except 408 and 429. So 499 signs out and 500 does
// not, and a web error without a status keeps the session. An error that is no web error at all,
// such as an answer without a token, signs out as well.
TEST(TokenSessionVerdict, EveryClientErrorButTimeOutAndTooManyRequestsSignsOut)
{
    struct Case {
        std::exception_ptr error;
        bool signsOut;
        const char* what;
    };
    const Case cases[] = {
        {Status(400), true, "400 invalid_grant"},
        {Status(401), true, "401"},
        {Status(403), true, "403"},
        {Status(404), true, "404"},
        {Status(410), true, "410"},
        {Status(422), true, "422"},
        {Status(499), true, "499"},
        {Status(408), false, "408 request time-out"},
        {Status(429), false, "429 too many requests"},
        {Status(500), false, "500"},
        {Status(503), false, "503"},
        {Status(0), false, "status 0"},
        {std::make_exception_ptr(WebError("Operation timed out", "Operation timed out\n")), false,
         "a time-out without answer"},
        {Status(302), false, "302"},
        {std::make_exception_ptr(std::runtime_error("the token answer carries no access token")), true,
         "not an HTTP error"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TokenSession::RefusesSession(c.error), c.signsOut) << c.what;
}
