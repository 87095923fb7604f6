#pragma once

#include "roleplay/mission/MissionDictionary.h"
#include "roleplay/mission/SharedMessage.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TaskItemModel;

namespace roleplay {

// The data of one mission conversation and its rules, shared by every mission controller: the
// profile and mission dictionaries, the data keys that write and read them ("<group>.<entry>",
// group "userprofile" or "missiondata"), the links built from the task's survey link, and the
// messages to send. Plain state of the main loop; the controllers own one each.
class MissionDataStore {
public:
    MissionDataStore() = default;
    // A new store for the task; `surveyUrlGuid` goes into every survey link.
    MissionDataStore(std::shared_ptr<TaskItemModel> task, std::string surveyUrlGuid);

    // Stores a value under the key: a new entry is the value and a line break; an existing one
    // becomes, in edit mode, the value, otherwise the old text, a line break, the value and a
    // line break. A malformed key or an unknown group is logged and stores nothing.
    void Update(std::string_view key, std::string_view value, bool editMode);
    // The text under the key, read by the entry's rules ("invitee_name": its last line,
    // "meeting_time": a formatted date, "link"/"confirm_link"/"survey_link": a link built and
    // stored by replacement), without trailing line breaks; "" with a warning when absent.
    std::string Retrieve(std::string_view key);

    // Appends a message named after the last invitee.
    void CollectSharedMessage(std::string message);
    const std::vector<SharedMessage>& SharedMessages() const { return _sharedMessages; }
    // A JSON array of {"Name", "Message"} in collection order.
    std::string SharedMessagesJson() const;

    MissionDictionary& Profile() { return _profile; }
    const MissionDictionary& Profile() const { return _profile; }
    MissionDictionary& Mission() { return _mission; }
    const MissionDictionary& Mission() const { return _mission; }
    const std::shared_ptr<TaskItemModel>& Task() const { return _task; }
    // The last link built, "" before any.
    const std::string& SurveyUrl() const { return _surveyUrl; }
    const std::string& SurveyUrlGuid() const { return _surveyUrlGuid; }
    // The last link as a "surveyUrl" header value: only a single absolute http(s) URL without
    // blanks or control characters goes into a header; none otherwise.
    std::optional<std::string> SurveyUrlHeader() const;

    // Each phrase and a line break, the whole without line breaks at either end.
    static std::string FormatLineByLine(const std::vector<std::string>& phrases);
    // The last non-empty line ("" for none).
    static std::string LastInvitee(std::string_view inviteeNames);

private:
    struct Key {
        std::string group; // lower case
        std::string entry; // lower case
    };
    static std::optional<Key> ParseKey(std::string_view key);
    // The survey link with "%{name}" filled from the last invitee and the GUID appended.
    std::string SurveyLink() const;
    // The confirmation link with the trainee's name and the mission id; none without a mission id.
    std::optional<std::string> ConfirmationLink() const;
    // The task's survey link when it is an absolute URL; none, with a warning, otherwise.
    std::optional<std::string> AbsoluteSurveyUrl() const;
    void StoreLink(const std::string& entry, std::string link);

    std::shared_ptr<TaskItemModel> _task;
    MissionDictionary _profile;
    MissionDictionary _mission;
    std::vector<SharedMessage> _sharedMessages;
    std::string _surveyUrl;
    std::string _surveyUrlGuid;
};

} // namespace roleplay
