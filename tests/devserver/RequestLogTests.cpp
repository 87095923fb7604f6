/*
 * Checks how requests become log text with credential values replaced by "(left out)".
 * RedactedBody is compared as exact text, first on small bodies and then on a very deeply nested
 * one. Line is checked as a JSON object that carries the request's parts, with the same body
 * redaction applied and the authorization header's value withheld.
 */
#include "devserver/RequestLog.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using devserver::RequestLog;

TEST(RequestLog, CredentialValuesAreLeftOutAndEveryOtherByteStays)
{
    struct Case {
        const char* name;
        std::string body;
        std::string logged;
    };
    // Parsing a body and writing it out again would fail these cases, because 1.50 would become
    // 1.5 and the spacing would be lost. A member's name is compared after unescaping but logged
    // as it was sent. A replaced value may be a whole object, and the "}]" inside a string must
    // not be taken for its end.
    const Case cases[] = {
        {"a code exchange keeps its members' order",
         R"~({"grant_type":"authorization_code","client_id":"c","code":"abc","redirect_uri":"u",)~"
         R"~("code_verifier":"v","client_secret":"s"})~",
         R"~({"grant_type":"authorization_code","client_id":"c","code":"(left out)","redirect_uri":"u",)~"
         R"~("code_verifier":"(left out)","client_secret":"(left out)"})~"},
        {"spacing, numbers and escapes as sent", R"~({ "z": 1.50, "a": "\u00e9", "password" : "p\"q" })~",
         R"~({ "z": 1.50, "a": "\u00e9", "password" : "(left out)" })~"},
        {"nested members and arrays",
         R"~({"user":{"password":"x","name":"n"},"list":[{"refresh_token":"r"},"code"]})~",
         R"~({"user":{"password":"(left out)","name":"n"},"list":[{"refresh_token":"(left out)"},"code"]})~"},
        {"an escaped name is still the credential", R"~({"client\u005fsecret":"s"})~",
         R"~({"client\u005fsecret":"(left out)"})~"},
        {"values of any kind", R"~({"code":12345,"access_token":{"a":[1,"}]"]},"b":true})~",
         R"~({"code":"(left out)","access_token":"(left out)","b":true})~"},
        {"credential words as values are not names", R"~({"note":"code","x":["password"]})~",
         R"~({"note":"code","x":["password"]})~"},
        {"a body without credentials", R"~({"b":2,"a":1})~", R"~({"b":2,"a":1})~"},
        {"not JSON", "grant_type=x&code", "grant_type=x&code"},
        {"an empty body", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RequestLog::RedactedBody(c.body), c.logged) << c.name;
}

TEST(RequestLog, DeepBodiesAreWalkedWithoutRecursion)
{
    // With one call per level, even 100 bytes a frame would need 20 MB of stack for this body,
    // more than a usual thread has.
    const size_t depth = 200000;
    std::string body = std::string(depth, '[') + R"~({"password":"p"})~" + std::string(depth, ']');
    std::string expected =
        std::string(depth, '[') + R"~({"password":"(left out)"})~" + std::string(depth, ']');
    EXPECT_EQ(RequestLog::RedactedBody(body), expected);
}

TEST(RequestLog, ALineLeavesOutTheAuthorizationValue)
{
    devserver::Request request;
    request.method = "POST";
    request.path = "/oauth/token";
    request.query = "a=1";
    // HTTP header names ignore case, so the lower-case spelling has to be recognised too.
    request.headers = {{"Content-Type", "application/json"}, {"authorization", "Bearer secret-token"}};
    request.body = R"~({"refresh_token":"r","grant_type":"refresh_token"})~";
    std::string line = RequestLog::Line(request);
    // Searches the raw line before parsing, so the token would be found in whichever field it
    // ended up.
    EXPECT_EQ(line.find("secret-token"), std::string::npos);
    auto json = nlohmann::ordered_json::parse(line);
    EXPECT_EQ(json["method"], "POST");
    EXPECT_EQ(json["path"], "/oauth/token");
    EXPECT_EQ(json["query"], "a=1");
    EXPECT_EQ(json["headers"]["Content-Type"], "application/json");
    EXPECT_EQ(json["headers"]["authorization"], "(left out)");
    // The body is logged as a string, not as nested JSON, which lets a body that isn't JSON be
    // logged the same way.
    EXPECT_EQ(json["body"], R"~({"refresh_token":"(left out)","grant_type":"refresh_token"})~");
}
