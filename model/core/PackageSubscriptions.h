#pragma once

#include "engine/WeakFactory.h"
#include "engine/rx/Rx.h"
#include "model/core/CoreContent.h"
#include "model/ports/Backend.h"
#include "model/records/PackageSubscriptionData.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace model {

// The trainee's interest in the company's packages: memory only, none until fetched.
class PackageSubscriptions {
public:
    PackageSubscriptions(const CoreContent& content, std::shared_ptr<const Backend> backend)
        : _content(content), _backend(std::move(backend))
    {}
    PackageSubscriptions(const PackageSubscriptions&) = delete;
    PackageSubscriptions& operator=(const PackageSubscriptions&) = delete;

    const std::optional<std::vector<PackageSubscriptionData>>& Known() const { return _known; }
    // Replaces the known list with the answer's, for the subscriber.
    engine::rx::Observable<std::string> Get();
    engine::rx::Observable<std::string> Post(const std::string& packageExternalId, bool isInterested);
    engine::rx::Observable<std::string> Put(const std::string& packageExternalId, bool isInterested);
    // Sends what the package screen changed: updates for known packages, creations for new ones.
    void Sync(const std::vector<PackageSubscriptionData>& packageSubscriptionsNeedToCheck);

private:
    const CoreContent& _content;
    std::shared_ptr<const Backend> _backend;
    std::optional<std::vector<PackageSubscriptionData>> _known;
    engine::WeakFactory<PackageSubscriptions> _weakFactory{this};
};

} // namespace model
