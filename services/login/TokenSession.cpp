/*
 * Keeps the tokens in _record and lets several callers share one renewal: Renew queues their
 * callbacks, SendRenewal sends the request, and Finish stores the answer and tells the queue.
 * SignIn and Clear raise _generation, which is how Finish recognises an answer meant for replaced
 * tokens. Renewals that follow each other closely are held back by a growing wait. _unremoved
 * remembers that a sign-out could not delete the file, so that Load does not read it back.
 */
#include "services/login/TokenSession.h"

#include "engine/Debug.h"
#include "engine/Time.h"
#include "engine/rx/Errors.h"
#include "engine/rx/FrameStreams.h"
#include "foundation/web/WebError.h"
#include "platform/files/File.h"
#include "services/login/TokenAnswer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

using platform::Status;

std::string TokenSession::Bearer(std::string_view accessToken)
{
    return "Bearer " + std::string(accessToken);
}

// Waiting callbacks are dropped without being called. A request already sent is not cancelled; its
// answer fails the generation test in Finish.
void TokenSession::NewGeneration()
{
    ++_generation;
    _renewing = false;
    _waiters.clear();
    _spacingWait.Dispose();
}

void TokenSession::Load()
{
    if (!_unremoved.empty()) {
        // The file holds the tokens of a sign-out: read back, they would sign the trainee in again.
        if (auto status = platform::File::Delete(LoginModel::FilePath()); !status) {
            _unremoved = status.error();
            _record.AccessToken.clear();
            _record.RefreshToken.clear();
            return;
        }
        _unremoved.clear();
    }
    _record.Load();
}

Status TokenSession::SignIn(std::string accessToken, std::string refreshToken, std::string regionCode)
{
    // Tested before NewGeneration, so a refused call leaves a running renewal and its waiters as
    // they were.
    if (accessToken.empty() || refreshToken.empty())
        return Status::Fail("Refresh Token or Access Token cannot be null");
    NewGeneration();
    auto status = _record.Save(std::move(accessToken), std::move(refreshToken), std::move(regionCode));
    if (status)
        _unremoved.clear(); // the new file took the old one's place
    return status;
}

Status TokenSession::SaveAgain()
{
    return _record.Save(_record.AccessToken, _record.RefreshToken, _record.RegionCode);
}

Status TokenSession::Clear()
{
    // Must come before the record is emptied for good: a renewal still under way could otherwise
    // save its tokens after the sign-out.
    NewGeneration();
    auto status = _record.Clear();
    _unremoved = status ? std::string{} : status.error();
    return status;
}

void TokenSession::Renew(RenewalDone done)
{
    // Queued before the _renewing test, so a caller who arrives during a renewal gets that
    // renewal's result. Without a request function the callback runs before Renew returns.
    if (done)
        _waiters.push_back(std::move(done));
    if (_renewing)
        return;
    if (!RequestRefresh) {
        Finish(_generation, {}, nullptr,
               std::make_exception_ptr(std::runtime_error("no backend client to renew the tokens")));
        return;
    }
    _renewing = true;
    // The spacing survives sign-outs and sign-ins: a storm of them must not undo it.
    const double now = engine::Time::realtimeSinceStartup();
    double wait = 0;
    // The first renewal goes at once, as does one after a quiet period, which also resets the
    // spacing. Otherwise only the rest of the spacing is waited and the next one doubles: with a
    // spacing of 10 s and 4 s gone, the wait is 6 s and the spacing becomes 20 s, if the limit
    // allows it.
    if (_lastSentAt) {
        const double since = now - *_lastSentAt;
        if (since >= kQuietSeconds) {
            _spacing = kFirstSpacingSeconds;
        } else {
            wait = std::max(0.0, _spacing - since);
            _spacing = std::min(2 * _spacing, kLongestSpacingSeconds);
        }
    }
    if (wait <= 0) {
        SendRenewal();
        return;
    }
    engine::Debug::LogWarning("A token renewal was asked " +
                              std::to_string(static_cast<int>(now - *_lastSentAt)) +
                              " s after the last one; it is sent in " +
                              std::to_string(static_cast<int>(std::ceil(wait))) + " s");
    const double due = now + wait;
    auto self = _weak.GetWeakPtr();
    _spacingWait.Dispose();
    _spacingWait = engine::rx::EveryUpdateUntil([due] {
                       return engine::Time::realtimeSinceStartup() >= due;
                   }).Subscribe([self](const engine::rx::Unit&) {
        if (auto* tokens = self.Get(); tokens && tokens->_renewing)
            tokens->SendRenewal();
    });
}

void TokenSession::SendRenewal()
{
    _lastSentAt = engine::Time::realtimeSinceStartup();
    const uint64_t generation = _generation;
    // Read when the request goes out, not when it was asked for. The copy and the generation
    // travel with the request, because _record may have changed by the time it answers.
    const std::string sent = _record.RefreshToken;
    auto self = _weak.GetWeakPtr();
    RequestRefresh(sent).Subscribe(
        [self, generation, sent](const std::string& text) {
            if (auto* tokens = self.Get())
                tokens->Finish(generation, sent, &text, nullptr);
        },
        [self, generation, sent](std::exception_ptr error) {
            if (auto* tokens = self.Get())
                tokens->Finish(generation, sent, nullptr, error);
        });
}

// Gets either an answer or an error. An answer without an access token becomes an error, while a
// failed save does not, so the waiters still hear of success.
void TokenSession::Finish(uint64_t generation, const std::string& sentRefreshToken, const std::string* answer,
                          std::exception_ptr error)
{
    if (generation != _generation) {
        engine::Debug::Log("A token renewal answered after the tokens were replaced; its answer is dropped");
        return;
    }
    if (answer) {
        const TokenAnswer read = TokenAnswer::Read(*answer);
        if (read.AccessToken.empty()) {
            error = std::make_exception_ptr(std::runtime_error("the token answer carries no access token"));
        } else if (auto status = _record.Save(read.AccessToken, read.RefreshTokenOr(sentRefreshToken),
                                              _record.RegionCode);
                   !status) {
            // The new token works for this run; the next start renews from the file again.
            engine::Debug::LogError("The renewed tokens cannot be stored: " + status.error());
        }
    }
    // Cleared, and the queue moved out, before any callback runs: a waiter may call Renew again,
    // which must start a new renewal and not alter the list being walked.
    _renewing = false;
    std::vector<RenewalDone> waiters = std::move(_waiters);
    _waiters.clear();
    auto self = _weak.GetWeakPtr();
    for (auto& waiter : waiters) {
        // A waiter that signs out starts a new generation: the others are not told any more.
        if (!self || generation != _generation)
            return;
        waiter(error);
    }
}

// True means that asking again with the same token is pointless: 401 gives true, while 0, 503, 408
// (request timeout) and 429 (too many requests) give false because they may pass.
bool TokenSession::RefusesSession(int32_t status)
{
    return status >= 400 && status < 500 && status != 408 && status != 429;
}

bool TokenSession::RefusesSession(const std::exception_ptr& error)
{
    auto web = engine::rx::ErrorAs<WebError>(error);
    // An error without a web status, such as an answer lacking the access token, counts as a
    // refusal.
    return !web || RefusesSession(web->StatusCode);
}
