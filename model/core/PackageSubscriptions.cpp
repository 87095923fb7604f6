/*
 * Keeps an in-memory list of package subscriptions in step with the backend. Get replaces the
 * list, while Post and Put return a stream whose answer is parsed and folded into the list before
 * the raw text passes on to the subscriber. Sync compares given records with the list and turns
 * the differences into Put and Post requests. The answer handlers reach the object through a weak
 * pointer, so an answer that arrives after its destruction still delivers its text but updates
 * nothing.
 */
#include "model/core/PackageSubscriptions.h"

#include "engine/Debug.h"
#include "model/ModuleContentParser.h"
#include "model/RequestFailure.h"
#include "platform/json/JsonRecord.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace model {

using engine::Debug;
using engine::rx::Observable;

namespace {

PackageSubscriptionData ParseSubscription(const std::string& answer)
{
    PackageSubscriptionData record;
    if (auto status = platform::json::JsonRecord::Parse(answer, record); !status)
        throw std::runtime_error("E90310503: The package answer cannot be read: " + status.error());
    return record;
}

// Searches by exact package id and returns a pointer into the list, valid only until the list is
// replaced or grows. Null means either that no list exists yet or that it lacks the package.
PackageSubscriptionData* FindPackage(std::optional<std::vector<PackageSubscriptionData>>& known,
                                     const std::string& packageId)
{
    if (!known)
        return nullptr;
    for (auto& record : *known)
        if (record.PackageId == packageId)
            return &record;
    return nullptr;
}

} // namespace

Observable<std::string> PackageSubscriptions::Get()
{
    auto self = _weakFactory.GetWeakPtr();
    return _backend->Get(_backend->GetPackageSubscriptionsUrl(_content.EscapedUserId()))
        .Select([self](const std::string& answer) {
            // Parsing goes into a local list, so an unreadable answer throws before the known one
            // is touched.
            std::vector<PackageSubscriptionData> records;
            if (auto status = platform::json::JsonRecord::ReadValue(
                    ModuleContentParser::ParseJson(answer, "The packages"), records);
                !status)
                throw std::runtime_error("E90310504: The package list cannot be read: " + status.error());
            if (auto* packages = self.Get())
                packages->_known = std::move(records);
            return answer;
        });
}

Observable<std::string> PackageSubscriptions::Post(const std::string& packageExternalId, bool isInterested)
{
    Debug::Log("PostPackageSubscription");
    auto self = _weakFactory.GetWeakPtr();
    // The facility refuses an empty POST body, so a placeholder goes.
    return _backend
        ->Post(
            _backend->PostPackageSubscriptionsUrl(_content.EscapedUserId(), packageExternalId, isInterested),
            WebRequestHelper::Utf8("fakeData"), _backend->AuthorizationHeader())
        .Select([self](const std::string& answer) {
            auto record = ParseSubscription(answer);
            if (auto* packages = self.Get()) {
                auto& known = packages->_known;
                // One record per package: the sync may have listed it already.
                if (auto* existing = FindPackage(known, record.PackageId))
                    *existing = record;
                else {
                    // Without an earlier Get, the list comes into being here and holds just this
                    // one record.
                    if (!known)
                        known.emplace();
                    known->push_back(record);
                }
            }
            return answer;
        });
}

Observable<std::string> PackageSubscriptions::Put(const std::string& packageExternalId, bool isInterested)
{
    auto headers = _backend->AuthorizationHeader();
    // The request has no body, so its zero length is stated beside the authorization header.
    headers.emplace_back("Content-Type", "application/json");
    headers.emplace_back("Content-Length", "0");
    auto self = _weakFactory.GetWeakPtr();
    return _backend
        ->Put(_backend->PutPackageSubscriptionsUrl(_content.EscapedUserId(), packageExternalId, isInterested),
              std::nullopt, headers)
        .Select([self](const std::string& answer) {
            auto record = ParseSubscription(answer);
            // Only the interest flag is copied; a package the list lacks is not added, unlike in
            // Post.
            if (auto* packages = self.Get())
                if (auto* existing = FindPackage(packages->_known, record.PackageId))
                    existing->IsPackageInterested = record.IsPackageInterested;
            return answer;
        });
}

void PackageSubscriptions::Sync(const std::vector<PackageSubscriptionData>& packageSubscriptionsNeedToCheck)
{
    std::vector<PackageSubscriptionData> changed;
    std::vector<PackageSubscriptionData> added;
    for (const auto& given : packageSubscriptionsNeedToCheck) {
        // Example: with A held as true, given A false and B true, A is flipped and goes to
        // changed, while B goes to added. A record equal to the held one causes no request.
        if (auto* known = FindPackage(_known, given.PackageId)) {
            if (known->IsPackageInterested != given.IsPackageInterested) {
                known->IsPackageInterested = given.IsPackageInterested;
                changed.push_back(given);
            }
            continue;
        }
        added.push_back(given);
        // The entry is stored before the request goes out, so the Post answer later overwrites it
        // instead of adding a second. With no list yet, nothing is stored here and the answer
        // creates it.
        if (_known)
            _known->push_back(given);
    }
    std::vector<Observable<std::string>> requests;
    for (const auto& record : changed)
        requests.push_back(Put(record.PackageId, record.IsPackageInterested));
    for (const auto& record : added)
        requests.push_back(Post(record.PackageId, record.IsPackageInterested));
    if (requests.empty())
        return;
    engine::rx::WhenAll(std::move(requests))
        .Subscribe([](const std::vector<std::string>&) { Debug::Log("Sync subscription done"); },
                   [](std::exception_ptr error) {
                       Debug::LogError("E90310505: Sync subscription failed: " + FailureText(error));
                   });
}

} // namespace model
