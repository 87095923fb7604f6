/*
 * Drives the identity service over loopback HTTP, the way a signing-in client would. The fixture
 * installs the service's routes on a real server, and its helpers build a PKCE authorisation
 * request, cut the code out of the redirect and post token requests. The tests follow that path
 * from challenge to code to access token, or start from a refresh token, and change one parameter
 * at a time to see which status it brings. Between requests they also call the service object
 * directly, because it shares its state with the routes: that forces an error, moves the time on
 * or switches rotation.
 */
#include "devserver/DevServer.h"
#include "devserver/IdentityService.h"
#include "platform/crypto/Crypto.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

using devserver::IdentityService;
using nlohmann::json;

namespace {

class IdentityServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        identity.Install(server);
        server.Start();
    }
    httplib::Client Client() { return httplib::Client("127.0.0.1", server.port()); }
    std::string AuthorizePath(const std::string& challenge, const std::string& state = "st",
                              const std::string& redirect = "voxla://auth/callback")
    {
        // Nothing is percent-encoded here, so the arguments must already be fit for a query
        // string.
        return "/authorize?response_type=code&client_id=voxla-dev-client&redirect_uri=" + redirect +
               "&state=" + state + "&code_challenge=" + challenge + "&code_challenge_method=S256";
    }
    // The code of an approved authorisation, or "" when the answer was something else.
    std::string Code(const std::string& verifier)
    {
        auto res = Client().Get(AuthorizePath(platform::Crypto::PkceChallenge(verifier)));
        if (!res || res->status != 302)
            return {};
        std::string location = res->get_header_value("Location");
        auto at = location.find("code=");
        return location.substr(at + 5, location.find('&', at) - at - 5);
    }
    httplib::Result PostToken(json body)
    {
        return Client().Post("/oauth/token", body.dump(), "application/json");
    }
    json Exchange(const std::string& code, const std::string& verifier)
    {
        return {{"grant_type", "authorization_code"},      {"client_id", "voxla-dev-client"},
                {"client_secret", "voxla-dev-secret"},     {"code", code},
                {"redirect_uri", "voxla://auth/callback"}, {"code_verifier", verifier}};
    }

    // Declared before the server so that it is destroyed after it: members go in reverse order,
    // and the server's routes answer from this object.
    IdentityService identity;
    devserver::DevServer server;
};

} // namespace

TEST_F(IdentityServiceTest, AuthorizeChecksClientRedirectStateAndChallenge)
{
    auto ok = Client().Get(AuthorizePath("ch", "st-1"));
    ASSERT_EQ(ok->status, 302);
    EXPECT_TRUE(ok->get_header_value("Location").starts_with("voxla://auth/callback?code="));
    EXPECT_TRUE(ok->get_header_value("Location").ends_with("&state=st-1"));

    EXPECT_EQ(Client().Get(AuthorizePath("ch", "st", "voxla://evil"))->status, 400) << "never redirected to";
    // The redirect address is the accepted one from here on, so an error travels back to it after
    // '#', while a code travels after '?'.
    auto noState = Client().Get(AuthorizePath("ch", ""));
    EXPECT_NE(noState->get_header_value("Location").find("#error=invalid_request"), std::string::npos);
    auto noChallenge = Client().Get(AuthorizePath(""));
    EXPECT_NE(noChallenge->get_header_value("Location").find("#error=invalid_request"), std::string::npos);

    identity.SetAuthorizeError("access_denied", "Denied");
    auto denied = Client().Get(AuthorizePath("ch"));
    EXPECT_EQ(denied->get_header_value("Location"),
              "voxla://auth/callback#error=access_denied&error_description=Denied&state=st");
}

TEST_F(IdentityServiceTest, TheCodeExchangeChecksSecretVerifierAndWorksOnce)
{
    const std::string verifier = platform::Crypto::RandomToken();
    std::string code = Code(verifier);
    auto badSecret = Exchange(code, verifier);
    badSecret["client_secret"] = "wrong";
    EXPECT_EQ(PostToken(badSecret)->status, 401);
    EXPECT_EQ(PostToken(Exchange(code, "another-verifier"))->status, 403);

    // A new code, so the success below does not depend on whether a refused exchange spends the
    // old one.
    code = Code(verifier);
    auto res = PostToken(Exchange(code, verifier));
    ASSERT_EQ(res->status, 200);
    auto tokens = json::parse(res->body);
    EXPECT_TRUE(identity.IsAccessTokenValid(tokens["access_token"]));
    EXPECT_EQ(PostToken(Exchange(code, verifier))->status, 403) << "a code works once";

    httplib::Headers bearer{{"Authorization", "Bearer " + tokens["access_token"].get<std::string>()}};
    auto info = Client().Get("/userinfo", bearer);
    ASSERT_EQ(info->status, 200);
    EXPECT_EQ(json::parse(info->body)[identity.options().userMetadataClaim]["api_locale"], "en");
    // One second past the lifetime, reached by moving the service's time instead of waiting.
    identity.AdvanceTime(identity.options().accessTokenSeconds + 1);
    EXPECT_EQ(Client().Get("/userinfo", bearer)->status, 401) << "tokens expire";
}

TEST_F(IdentityServiceTest, RefreshRenewsAndRotatesWhenAsked)
{
    std::string refresh = identity.IssueRefreshToken();
    json body{{"grant_type", "refresh_token"},
              {"client_id", "voxla-dev-client"},
              {"client_secret", "voxla-dev-secret"},
              {"refresh_token", refresh}};
    auto plain = json::parse(PostToken(body)->body);
    EXPECT_TRUE(plain.contains("access_token"));
    EXPECT_FALSE(plain.contains("refresh_token"));

    identity.SetRotateRefreshTokens(true);
    // The same body works a second time because the first renewal ran without rotation and left
    // its refresh token valid.
    auto rotated = json::parse(PostToken(body)->body);
    ASSERT_TRUE(rotated.contains("refresh_token"));
    EXPECT_EQ(PostToken(body)->status, 403) << "the old refresh token is spent";
    body["refresh_token"] = rotated["refresh_token"];
    EXPECT_EQ(PostToken(body)->status, 200);

    identity.RevokeRefreshTokens();
    EXPECT_EQ(PostToken(body)->status, 403);
}
