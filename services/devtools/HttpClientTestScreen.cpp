/*
 * Builds requests to the identity service from values read once at construction and passes each
 * through Send, which sets the headers, starts the request and keeps it in _requests. When a
 * request ends, the callback installed by Send takes it off that list and then runs the
 * operation's own handler, which logs the outcome. Requests still listed when the screen is
 * destroyed are released. The patch and put helpers take a full address, while the other
 * operations build theirs from the identity host.
 */
#include "services/devtools/HttpClientTestScreen.h"

#include "engine/Debug.h"
#include "engine/Ref.h"
#include "helpernet/json/JSON.h"
#include "model/records/UserProfile.h"
#include "services/devtools/DeveloperSettings.h"
#include "services/inapp/UrlQueryBuilder.h"

#include <algorithm>
#include <exception>

using engine::Debug;
using platform::http::HttpMethod;
using platform::http::HttpRequest;
using platform::http::HttpRequestState;
using platform::http::HttpResponse;

namespace {

// A null response means that no answer arrived; it gives an empty text, so the handlers can log
// without testing for it.
std::string StatusOf(const HttpResponse* response)
{
    return response ? std::to_string(response->statusCode()) : std::string();
}

std::string MessageOf(const HttpResponse* response)
{
    return response ? response->statusMessage() : std::string();
}

bool ParsesAsUserProfile(const std::string& text)
{
    // Unreadable text can show itself as an empty result or as an exception; both count as not
    // parsed.
    try {
        return ZarvoHelper::Net::JSON::Deserialize<UserProfile>(text).has_value();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

HttpClientTestScreen::HttpClientTestScreen()
{
    DeveloperSettings settings = DeveloperSettings::FromEnvironment();
    AccessToken = std::move(settings.accessToken);
    IdToken = std::move(settings.idToken);
    UserId = std::move(settings.userId);
    Auth0ManagementApiToken = std::move(settings.managementApiToken);
    _identityHost = std::move(settings.identityHost);
    _putTestToken = std::move(settings.putToken);
    _testCompanyGuid = std::move(settings.companyGuid);
    _developerEmail = std::move(settings.email);
}

std::string HttpClientTestScreen::IdentityUrl(std::string_view path) const
{
    std::string url = _identityHost;
    // A host given with or without its final slash leads to the same address. An empty host gets
    // no slash, so the result is then the bare path.
    if (!url.empty() && url.back() != '/')
        url += '/';
    url += path;
    return url;
}

std::string HttpClientTestScreen::UserUrl() const
{
    return IdentityUrl("api/v2/users/") + UrlQueryBuilder::Escape(UserId);
}

void HttpClientTestScreen::GetUserInfo()
{
    auto request = HttpRequest::Create(IdentityUrl("userinfo/"));
    bool sent = Send(request, {{"Authorization", "Bearer " + AccessToken}},
                     [](HttpRequest& r, HttpResponse* response) {
                         if (r.state() == HttpRequestState::Error)
                             Debug::Log("Error!");
                         else if (r.state() == HttpRequestState::Finished)
                             Debug::Log("Success:" + StatusOf(response));
                     });
    // A request that could not be sent is reported here, since the handler above speaks for
    // requests that were under way.
    if (!sent)
        Debug::Log("Error!");
}

void HttpClientTestScreen::GetUserProfile()
{
    auto request = HttpRequest::Create(UserUrl());
    Send(request, {{"Authorization", "Bearer " + IdToken}}, [](HttpRequest& r, HttpResponse* response) {
        if (r.state() != HttpRequestState::Finished)
            return;
        Debug::Log("Success:" + StatusOf(response));
        // The null test comes first, so bodyText() is not reached when there is no answer.
        bool parsed = response && ParsesAsUserProfile(response->bodyText());
        Debug::Log(parsed ? "UserProfile: parsed" : "UserProfile: not parsed");
    });
}

void HttpClientTestScreen::PatchUserPhoneNumber()
{
    Form form{{"user_metadata[company_guid]", _testCompanyGuid},
              {"user_metadata[job]", "Dev"},
              {"user_metadata[phone_number]", "39"}};
    PatchObjectInternal(UserUrl(), "Bearer " + IdToken, form,
                        [](const std::string& message) { Debug::Log(message); });
}

void HttpClientTestScreen::PatchUserEmail()
{
    PatchObjectInternal(UserUrl(), "Bearer " + Auth0ManagementApiToken, {{"email", _developerEmail}},
                        [](const std::string& message) { Debug::Log(message); });
}

// The callback hears of both outcomes: from the end handler once the request is over, or from the
// last block when it could not be sent. If the screen is destroyed while the request is under way,
// the callback is dropped with it.
void HttpClientTestScreen::PatchObjectInternal(const std::string& url, const std::string& authrization,
                                               const Form& form, ResponseCallback callback)
{
    Debug::Log("Patch: " + url);
    auto request = HttpRequest::Create(url, HttpMethod::Patch);
    for (const auto& [name, value] : form)
        request->AddField(name, value);
    // A JSON type over form-encoded fields, as this screen has always sent them.
    Headers headers{{"Authorization", authrization}, {"Content-Type", "application/json"}};
    // The address and the callback are captured by copy, because the handler can run after this
    // method has returned and its reference parameters are gone.
    bool sent = Send(request, headers, [url, callback](HttpRequest& r, HttpResponse* response) {
        switch (r.state()) {
        case HttpRequestState::ConnectionTimedOut:
        case HttpRequestState::TimedOut:
        case HttpRequestState::Error:
            Debug::LogWarning("Can not sent patch request: " + url);
            break;
        case HttpRequestState::Finished:
            // Finished only says that an answer came, so its status still has to be judged: a 404
            // ends in the warning.
            if (response && response->isSuccess())
                Debug::Log("Patch success:" + StatusOf(response));
            else
                Debug::LogWarning("Patch Fail:" + StatusOf(response));
            break;
        // Takes the remaining states in which a request can be done, and reports them as failures.
        default:
            Debug::LogWarning("Patch Fail:" + StatusOf(response));
            break;
        }
        if (callback)
            callback(MessageOf(response));
    });
    // The caller still gets its call when nothing was sent, with an empty message as there is no
    // answer to quote.
    if (!sent) {
        Debug::LogWarning("Can not sent patch request: " + url);
        if (callback)
            callback({});
    }
}

void HttpClientTestScreen::PutObjectInternal(const std::string& url, const std::string&, const std::string&)
{
    auto request = HttpRequest::Create(url, HttpMethod::Put);
    // No body is attached to the request, which the zero length states.
    Headers headers{{"Authorization", "Bearer " + _putTestToken}, {"Content-Length", "0"}};
    Send(request, headers, [](HttpRequest& r, HttpResponse* response) {
        if (r.state() == HttpRequestState::Finished)
            Debug::Log(MessageOf(response));
    });
}

bool HttpClientTestScreen::Send(const std::shared_ptr<HttpRequest>& request, const Headers& headers,
                                EndHandler onEnd)
{
    engine::Ref<HttpClientTestScreen> self(this);
    // Installed before the request is started, so that it cannot end without a handler. The
    // callback holds a Ref to the screen, as the request may outlast it.
    request->SetCallback([self, onEnd](HttpRequest& r, HttpResponse* response) {
        // Calls made while the request is still under way are passed over; the rest waits for its
        // final state.
        if (!r.IsDone())
            return;
        auto* screen = self.Get();
        if (!screen)
            return;
        screen->Forget(r);
        onEnd(r, response);
    });
    // Setting a header and sending can both throw, so one block covers them and turns either
    // refusal into a false result.
    try {
        for (const auto& [name, value] : headers)
            request->SetHeader(name, value);
        request->Send();
    } catch (const std::exception& e) {
        // The client's reasons are fixed texts: they never quote a header value.
        Debug::LogWarning(std::string("Request not sent: ") + e.what());
        // Released on the spot, because a refused request does not get into _requests and
        // OnDestroy would not find it.
        request->Release();
        return false;
    }
    // The list shares ownership of the request until it ends, and gives OnDestroy the means to
    // release it.
    _requests.push_back(request);
    return true;
}

void HttpClientTestScreen::Forget(const HttpRequest& request)
{
    // Compares by identity, so two requests to the same address stay distinct; a request that is
    // not listed changes nothing.
    std::erase_if(_requests, [&](const auto& r) { return r.get() == &request; });
}

void HttpClientTestScreen::OnDestroy()
{
    // The member is emptied before the walk begins. Should a release call back into Forget, it
    // would then work on the empty member and not on the list being walked.
    for (auto& request : std::exchange(_requests, {}))
        request->Release();
}
