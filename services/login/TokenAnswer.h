#pragma once

#include "platform/json/JsonText.h"

#include <string>

// What the identity service's token endpoint answered: the tokens, each empty when the answer
// (or the text) does not carry it. Its values are never logged.
struct TokenAnswer {
    std::string AccessToken;
    std::string RefreshToken;

    static TokenAnswer Read(const std::string& text)
    {
        auto answer = nlohmann::json::parse(text, nullptr, false);
        return {platform::json::TextMember(answer, "access_token"),
                platform::json::TextMember(answer, "refresh_token")};
    }

    // After a renewal: a rotating service sends a new refresh token and spends the one sent;
    // otherwise the one sent stays valid.
    std::string RefreshTokenOr(const std::string& sent) const
    {
        return RefreshToken.empty() ? sent : RefreshToken;
    }
};
