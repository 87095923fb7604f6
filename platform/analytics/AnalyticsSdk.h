#pragma once

#include "platform/Status.h"
#include "platform/analytics/AnalyticsProperties.h"
#include "platform/analytics/InAppMessageBase.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Stand-in for the analytics and in-app messaging SDK. Nothing leaves the machine: every call is
// recorded in order and appended as one JSON line to "analytics-events.jsonl" in the data folder,
// so a person can read what would have been sent. The file keeps the newest events within
// kMaxEventFileBytes: when the next line would pass it, the oldest lines go, down to half of it,
// so the file is rewritten once in many events. The SDK key is kept for the real service's sake
// and never written or logged. In-app messages are delivered by tests or the console.
// Current while it lives.
class AnalyticsSdk {
public:
    static constexpr const char* kEventFileName = "analytics-events.jsonl";
    static constexpr size_t kMaxEventFileBytes = 256 * 1024;
    // Subscription states of the push and e-mail channels.
    static constexpr int kSubscribed = 1;
    static constexpr int kUnsubscribed = 2;

    AnalyticsSdk(std::string dataFolder, std::string apiKey);
    ~AnalyticsSdk();
    AnalyticsSdk(const AnalyticsSdk&) = delete;
    AnalyticsSdk& operator=(const AnalyticsSdk&) = delete;

    static AnalyticsSdk* Current();

    void ChangeUser(const std::string& extUserId);
    void SetCustomUserAttribute(const std::string& key, const std::string& value);
    void LogCustomEvent(const std::string& name, const AnalyticsProperties& properties = {});
    void IncrementCustomUserAttribute(const std::string& key, int incrementValue);
    void RequestImmediateDataFlush();
    void SetPushNotificationSubscriptionType(int state);
    void SetEmailNotificationSubscriptionType(int state);

    // Names the scene object whose IInAppMessageReceiver gets the messages.
    void SetInAppMessageListener(std::string objectName) { _listenerName = std::move(objectName); }
    const std::string& inAppMessageListener() const { return _listenerName; }
    // Delivers a message as the service would: to the named listener object, at once. False when
    // no such object or receiver is there (the message is dropped, as the SDK would).
    bool DeliverInAppMessage(const std::string& json);
    // Builds a message from the JSON of the stand-in's format:
    //   {"type":"modal","header":…,"message":…,"buttons":[{"text":…,"id":n,"uri":…}],"extras":{…}}
    //   {"type":"slideup","message":…,"image_uri":…,"extras":{…}}
    // and any other "type" as another kind. None for text that is not such an object.
    static std::shared_ptr<InAppMessageBase> CreateInAppMessage(std::string_view json);

    // Every call so far, as written to the file: {"seq","utc","call",...}.
    const std::vector<nlohmann::json>& calls() const { return _calls; }
    // The calls of one kind ("LogCustomEvent", ...).
    std::vector<nlohmann::json> CallsOf(std::string_view call) const;
    const std::string& eventFile() const { return _eventFile; }
    bool hasApiKey() const { return !_apiKey.empty(); }

    // Used by the messages to record their impressions and clicks.
    void RecordMessageCall(const char* call, const std::string& type, int buttonId);

private:
    void Record(nlohmann::json call);
    // Writes the line after the newest events that leave the file within its bound.
    Status Write(const std::string& line);

    std::string _dataFolder;
    std::string _eventFile;
    std::string _apiKey; // a setting: never logged, never written
    std::string _listenerName;
    std::vector<nlohmann::json> _calls;
    bool _warnedWrite{false};
    bool _tailChecked{false};
    AnalyticsSdk* _previous{nullptr};
};

} // namespace platform
