#pragma once

#include "engine/Component.h"
#include "platform/http/HttpRequest.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A developer screen that tries the identity service's user APIs over the lower-level HTTP
// client; a test scene binds its operations to buttons. Its tokens and test values come from the
// environment (DeveloperSettings) and are never logged, and neither is any answer's body: the
// answers hold the trainee's personal data, so only statuses reach the log.
class HttpClientTestScreen : public engine::Component {
public:
    using Form = std::vector<std::pair<std::string, std::string>>;
    // Receives the answer's status message ("OK"); empty when no answer arrived.
    using ResponseCallback = std::function<void(const std::string& message)>;

    // Test values, read from the environment when the component is created; a scene may set them.
    std::string AccessToken;
    std::string IdToken;
    std::string UserId;
    std::string Auth0ManagementApiToken;
    std::string _identityHost; // the base every request goes to, e.g. "https://id.example/"
    std::string _putTestToken;
    std::string _testCompanyGuid;
    std::string _developerEmail;

    HttpClientTestScreen();

    void GetUserInfo();
    void GetUserProfile();
    void PatchUserPhoneNumber();
    void PatchUserEmail();
    void PatchObjectInternal(const std::string& url, const std::string& authrization, const Form& form,
                             ResponseCallback callback);
    // The data and authorisation arguments are not used: the request carries the test token.
    void PutObjectInternal(const std::string& url, const std::string& data, const std::string& authrization);

    // The address of a path under the identity host.
    std::string IdentityUrl(std::string_view path) const;

protected:
    void OnDestroy() override;

private:
    using Headers = std::vector<std::pair<std::string, std::string>>;
    using EndHandler = std::function<void(platform::http::HttpRequest&, platform::http::HttpResponse*)>;

    // The user's address; the id is escaped so it stays one path segment.
    std::string UserUrl() const;
    // Sets the headers, sends and keeps the request; onEnd runs once when it ends, while this
    // screen lives. False when the request could not be sent (an address or a header the client
    // refuses).
    bool Send(const std::shared_ptr<platform::http::HttpRequest>& request, const Headers& headers,
              EndHandler onEnd);
    void Forget(const platform::http::HttpRequest& request);

    std::vector<std::shared_ptr<platform::http::HttpRequest>> _requests;
};
