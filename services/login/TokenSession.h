#pragma once

#include "engine/WeakFactory.h"
#include "engine/rx/Rx.h"
#include "platform/Status.h"
#include "services/login/LoginModel.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The one holder of the trainee's tokens: the access and refresh tokens and the region, kept in
// memory and in the token file (`LoginModel`). Sign-in stores them, the renewal replaces them and
// the sign-out reset forgets them; nothing else writes them. It hands out the bearer value of
// every authorised request.
//
// A renewal runs once at a time: whoever asks while one is under way waits for its answer.
// Renewals are spaced: one asked soon after the last waits until the spacing has passed, and the
// spacing doubles with each such renewal (2, 4, 8 ... 60 s) and starts again after a quiet
// spell, so that no answer (a 401 for every request) can make a storm of them. Every
// write that is not the renewal's own (sign-in, reset) starts a new generation, and an answer
// asked for in an older generation is dropped, so a renewal that outlives a sign-out never brings
// the tokens back. No token is ever logged.
class TokenSession {
public:
    // Sends the renewal request for a refresh token; set by the backend client that owns this.
    using RefreshRequest =
        std::function<engine::rx::Observable<std::string>(const std::string& refreshToken)>;
    // The end of a renewal: no error when the new access token is stored.
    using RenewalDone = std::function<void(std::exception_ptr error)>;

    RefreshRequest RequestRefresh;

    static constexpr double kFirstSpacingSeconds = 2;
    static constexpr double kLongestSpacingSeconds = 60;
    // A renewal asked this long after the last one starts the spacing again at the first.
    static constexpr double kQuietSeconds = 2 * kLongestSpacingSeconds;

    // "Bearer {0}": the one place the header value is formatted.
    static std::string Bearer(std::string_view accessToken);
    std::string BearerValue() const { return Bearer(_record.AccessToken); }

    const std::string& AccessToken() const { return _record.AccessToken; }
    const std::string& RefreshToken() const { return _record.RefreshToken; }
    const std::string& RegionCode() const { return _record.RegionCode; }
    const LoginModel& Record() const { return _record; }

    // Takes the token file's values (LoginModel::Load). A file the last sign-out could not remove
    // is removed now instead; while it cannot be, it is not read and the tokens stay empty.
    void Load();
    // A completed sign-in: stores the three values and writes the file. Refuses an empty token
    // and keeps the values held then. A renewal under way is dropped.
    platform::Status SignIn(std::string accessToken, std::string refreshToken, std::string regionCode);
    // Writes the file again with the values held (after the caches were cleared).
    platform::Status SaveAgain();
    // The sign-out: forgets the three values, deletes the file and drops a renewal under way
    // (its waiters are not called). Returns the deletion's failure, also kept until the file is
    // gone (UnremovedTokenFile).
    platform::Status Clear();
    // Why the token file a sign-out left behind cannot be removed; empty when there is none.
    const std::string& UnremovedTokenFile() const { return _unremoved; }
    // Holds an access token in memory only, for callers that bring a token of their own.
    void SetAccessToken(std::string token) { _record.AccessToken = std::move(token); }

    // Renews the access token from the stored refresh token, or joins the renewal under way (or
    // waiting for its spacing). On
    // the answer the new access token (and a rotated refresh token) is stored with the region
    // held, once, and every waiter is told; a failure is told to every waiter as it came, an
    // answer without access token as a runtime error.
    void Renew(RenewalDone done);
    bool IsRenewing() const { return _renewing; }
    uint64_t Generation() const { return _generation; }

    // Whether a failed renewal means the refresh token is dead: every 4xx of the token endpoint
    // but 408 and 429, and every failure that is not an HTTP error. A time-out, no answer
    // (status 0), 408, 429 and 5xx leave the session to a retry.
    static bool RefusesSession(const std::exception_ptr& error);
    static bool RefusesSession(int32_t status);

private:
    void NewGeneration();
    void SendRenewal();
    void Finish(uint64_t generation, const std::string& sentRefreshToken, const std::string* answer,
                std::exception_ptr error);

    LoginModel _record{};
    std::string _unremoved{};
    uint64_t _generation{0};
    bool _renewing{false};
    std::vector<RenewalDone> _waiters;
    // When the last renewal was sent, in real seconds since start; none before the first.
    std::optional<double> _lastSentAt;
    double _spacing{kFirstSpacingSeconds};
    engine::rx::Subscription _spacingWait;
    engine::WeakFactory<TokenSession> _weak{this};
};
