/*
 * Keeps a list of analytics calls and mirrors it to a file. The public calls build a small JSON
 * object and hand it to Record, which numbers and stamps it, stores it in memory and lets Write
 * append it or rewrite the file with the oldest lines dropped. DeliverInAppMessage passes raw JSON
 * to a scene object, and CreateInAppMessage turns such text into a typed message, whose clicks
 * come back through RecordMessageCall. Instances chain through currentSdk and _previous, so they
 * must end in reverse order of creation.
 */
#include "platform/analytics/AnalyticsSdk.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "platform/analytics/IInAppMessageReceiver.h"
#include "platform/analytics/InAppMessageModal.h"
#include "platform/analytics/InAppMessageOther.h"
#include "platform/analytics/InAppMessageSlideup.h"
#include "platform/culture/DateTime.h"
#include "platform/files/File.h"
#include "platform/files/Path.h"
#include "platform/json/JsonText.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <span>

namespace platform {

namespace {

AnalyticsSdk* currentSdk = nullptr;

// Whether the file's last line has no line end.
bool EndsUnfinished(const std::string& path)
{
    // Opening at the end makes tellg the file's size, so a missing or empty file is answered
    // before the seek back by one byte.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in || in.tellg() <= 0)
        return false;
    in.seekg(-1, std::ios::end);
    char last = '\n';
    return in.get(last) && last != '\n';
}

// Values that are not strings are skipped, and a missing or non-object "extras" gives an empty
// map, so an odd entry does not cost the message the others.
std::map<std::string, std::string> ExtrasOf(const nlohmann::json& object)
{
    std::map<std::string, std::string> extras;
    auto it = object.find("extras");
    if (it == object.end() || !it->is_object())
        return extras;
    for (auto& [key, value] : it->items())
        if (value.is_string())
            extras[key] = value.get<std::string>();
    return extras;
}

} // namespace

// _eventFile is built from the member _dataFolder, since the parameter has been moved from by
// then; _dataFolder must stay declared before it.
AnalyticsSdk::AnalyticsSdk(std::string dataFolder, std::string apiKey)
    : _dataFolder(std::move(dataFolder)), _eventFile(Path::Combine(_dataFolder, kEventFileName)),
      _apiKey(std::move(apiKey))
{
    _previous = currentSdk;
    currentSdk = this;
}

AnalyticsSdk::~AnalyticsSdk()
{
    if (currentSdk == this)
        currentSdk = _previous;
}

AnalyticsSdk* AnalyticsSdk::Current()
{
    return currentSdk;
}

void AnalyticsSdk::ChangeUser(const std::string& extUserId)
{
    Record({{"call", "ChangeUser"}, {"userId", extUserId}});
}

void AnalyticsSdk::SetCustomUserAttribute(const std::string& key, const std::string& value)
{
    Record({{"call", "SetCustomUserAttribute"}, {"key", key}, {"value", value}});
}

void AnalyticsSdk::LogCustomEvent(const std::string& name, const AnalyticsProperties& properties)
{
    nlohmann::json props = nlohmann::json::object();
    // The visitor stores the held alternative itself, so 5 stays a JSON number and "5" a JSON
    // string.
    for (auto& [key, value] : properties)
        std::visit([&](const auto& v) { props[key] = v; }, value);
    Record({{"call", "LogCustomEvent"}, {"name", name}, {"properties", std::move(props)}});
}

void AnalyticsSdk::IncrementCustomUserAttribute(const std::string& key, int incrementValue)
{
    Record({{"call", "IncrementCustomUserAttribute"}, {"key", key}, {"value", incrementValue}});
}

void AnalyticsSdk::RequestImmediateDataFlush()
{
    Record({{"call", "RequestImmediateDataFlush"}});
}

void AnalyticsSdk::SetPushNotificationSubscriptionType(int state)
{
    Record({{"call", "SetPushNotificationSubscriptionType"}, {"value", state}});
}

void AnalyticsSdk::SetEmailNotificationSubscriptionType(int state)
{
    Record({{"call", "SetEmailNotificationSubscriptionType"}, {"value", state}});
}

bool AnalyticsSdk::DeliverInAppMessage(const std::string& json)
{
    // Recorded before the lookup, so a dropped message shows in the events as well.
    Record({{"call", "DeliverInAppMessage"}, {"listener", _listenerName}});
    auto* listener = _listenerName.empty() ? nullptr : engine::GameObject::Find(_listenerName);
    auto* receiver = listener ? listener->GetComponent<IInAppMessageReceiver>() : nullptr;
    if (!receiver) {
        engine::Debug::LogWarning("In-app message dropped: no listener object \"" + _listenerName + "\"");
        return false;
    }
    receiver->InAppMessageReceivedCallback(json);
    return true;
}

std::shared_ptr<InAppMessageBase> AnalyticsSdk::CreateInAppMessage(std::string_view json)
{
    // The false turns parse exceptions off: bad text comes back as a discarded value and ends in
    // null, not in a throw.
    auto object = nlohmann::json::parse(json, nullptr, false);
    if (object.is_discarded() || !object.is_object())
        return nullptr;
    std::string type = json::TextMember(object, "type");
    if (type == "modal") {
        std::vector<InAppMessageButton> buttons;
        auto it = object.find("buttons");
        if (it != object.end() && it->is_array()) {
            for (auto& b : *it) {
                if (!b.is_object())
                    continue;
                InAppMessageButton button{json::TextMember(b, "text"), 0, json::TextMember(b, "uri")};
                if (auto id = b.find("id"); id != b.end() && id->is_number_integer())
                    button.ButtonId = id->get<int>();
                buttons.push_back(std::move(button));
            }
        }
        return std::make_shared<InAppMessageModal>(json::TextMember(object, "header"),
                                                   json::TextMember(object, "message"), std::move(buttons),
                                                   ExtrasOf(object));
    }
    if (type == "slideup")
        return std::make_shared<InAppMessageSlideup>(json::TextMember(object, "message"),
                                                     json::TextMember(object, "image_uri"), ExtrasOf(object));
    return std::make_shared<InAppMessageOther>(type, ExtrasOf(object));
}

std::vector<nlohmann::json> AnalyticsSdk::CallsOf(std::string_view call) const
{
    std::vector<nlohmann::json> out;
    // The const operator[] does not add a missing key, so whatever goes to Record must carry
    // "call".
    for (auto& c : _calls)
        if (c["call"] == call)
            out.push_back(c);
    return out;
}

void AnalyticsSdk::RecordMessageCall(const char* call, const std::string& type, int buttonId)
{
    nlohmann::json entry{{"call", call}, {"type", type}};
    // A negative id means that no button was involved and leaves the key out; 0 is a real id and
    // is written.
    if (buttonId >= 0)
        entry["buttonId"] = buttonId;
    Record(std::move(entry));
}

void AnalyticsSdk::Record(nlohmann::json call)
{
    // Numbering starts at 1 for each instance, so seq begins again in a file that already holds an
    // earlier run's lines.
    nlohmann::json line{{"seq", _calls.size() + 1},
                        {"utc", DateTime{engine::Time::UtcNowTicks(), DateTimeKind::Utc}.ToIsoString()}};
    line.update(call);
    // Kept in memory before the write, so calls() also holds events the disk refused.
    _calls.push_back(line);
    // The reset may have removed the data folder; the log comes back with it.
    std::error_code ec;
    std::filesystem::create_directories(_dataFolder, ec);
    Status status = Write(line.dump() + "\n");
    if (!status && !_warnedWrite) {
        _warnedWrite = true;
        engine::Debug::LogWarning("Analytics events not written to " + _eventFile);
    }
}

Status AnalyticsSdk::Write(const std::string& line)
{
    auto bytes = [](const std::string& text) {
        return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    };
    if (line.size() > kMaxEventFileBytes)
        return Status::Fail("An analytics event of " + std::to_string(line.size()) +
                            " bytes passes the file's bound");
    // A line a killed run left unfinished stays a line of its own.
    const bool unfinished = !_tailChecked && EndsUnfinished(_eventFile);
    _tailChecked = true;
    std::error_code ec;
    // A file that does not exist yet sets ec, which must be tested first: held is then the largest
    // uintmax_t and the sum would wrap round.
    const auto held = std::filesystem::file_size(_eventFile, ec);
    if (ec || held + line.size() <= kMaxEventFileBytes)
        return File::AppendAllBytes(_eventFile, bytes(unfinished ? "\n" + line : line));
    // The newest whole lines that fit in half the bound beside the new one; the rest are the oldest.
    std::string kept;
    if (auto old = File::ReadAllBytes(_eventFile)) {
        // With 262,100 bytes held and a line of 200, the sum passes 262,144, so the budget is
        // 131,072 - 200 = 130,872 bytes of old text.
        const size_t budget = kMaxEventFileBytes / 2 > line.size() ? kMaxEventFileBytes / 2 - line.size() : 0;
        size_t from = 0;
        if (old->size() > budget) {
            // The search starts one byte before the budget's window, at 131,227 in that case: if
            // that byte is a line end, the window begins on a whole line and is kept in full.
            // Otherwise the line it cuts through is dropped.
            auto cut = std::find(old->begin() + static_cast<std::ptrdiff_t>(old->size() - budget) - 1,
                                 old->end(), static_cast<uint8_t>('\n'));
            from = cut == old->end() ? old->size() : static_cast<size_t>(cut - old->begin()) + 1;
        }
        kept.assign(old->begin() + static_cast<std::ptrdiff_t>(from), old->end());
    }
    // The old tail may lack its line end, and the line break the append path puts in front is not
    // used here.
    if (!kept.empty() && kept.back() != '\n')
        kept += '\n';
    kept += line;
    return File::WriteAtomic(_eventFile, bytes(kept));
}

} // namespace platform
