/*
 * Stores the conversation's profile and mission values and turns them into names, dates and links
 * when they are read. Keys of the form "group.entry" pass through ParseKey, which picks the
 * dictionary; Update appends text with line breaks, and Retrieve undoes that by trimming and by
 * applying rules that depend on the entry's name. Reading a link entry also writes: the built link
 * replaces the stored entry and becomes the one SurveyUrlHeader offers. Collected messages take
 * their recipient from the invitee stored at that moment, so the name has to be updated first.
 */
#include "roleplay/mission/MissionDataStore.h"

#include "engine/Debug.h"
#include "model/UrlText.h"
#include "model/records/TaskItemModel.h"
#include "platform/culture/Culture.h"
#include "platform/culture/DateTime.h"

#include <nlohmann/json.hpp>

namespace roleplay {

namespace {

constexpr std::string_view kProfileGroup = "userprofile";
constexpr std::string_view kMissionGroup = "missiondata";
constexpr const char* kMissionIdMissing =
    "E7465762: Mission Id should not be null in confirmation message !!!!";

// Changes ASCII letters only, so the bytes of other UTF-8 characters pass through and the result
// does not depend on the locale.
std::string Lower(std::string_view text)
{
    std::string out{text};
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string_view TrimBlanks(std::string_view text)
{
    constexpr std::string_view blanks = " \t\r\n\v\f";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string TrimLineBreaks(std::string_view text, bool front)
{
    while (front && !text.empty() && (text.front() == '\n' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    return std::string{text};
}

void ReplaceAll(std::string& text, std::string_view what, std::string_view with)
{
    // Continues behind the inserted text, so a replacement that itself contains the pattern is not
    // expanded again. The pattern must not be empty.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

void RemoveLineBreaks(std::string& text)
{
    std::erase_if(text, [](char c) { return c == '\n' || c == '\r'; });
}

// "http://" or "https://" (any case) and a host.
bool IsHttpUrl(std::string_view text)
{
    std::string lower = Lower(text.substr(0, 8));
    size_t rest = lower.starts_with("https://") ? 8 : lower.starts_with("http://") ? 7 : 0;
    return rest > 0 && text.size() > rest && text[rest] != '/';
}

} // namespace

MissionDataStore::MissionDataStore(std::shared_ptr<TaskItemModel> task, std::string surveyUrlGuid)
    : _task{std::move(task)}, _surveyUrlGuid{std::move(surveyUrlGuid)}
{}

// Splits a key at its dots and lowers both halves: " missionData.Invitee_Name " becomes
// "missiondata" and "invitee_name". Blanks are trimmed at the outer ends only, not around the dot.
std::optional<MissionDataStore::Key> MissionDataStore::ParseKey(std::string_view key)
{
    std::string_view trimmed = TrimBlanks(key);
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        size_t dot = trimmed.find('.', start);
        parts.push_back(
            trimmed.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos)
            break;
        start = dot + 1;
    }
    // A key of three or more parts is warned about but still used through its first two; only a
    // key without a dot is refused.
    if (parts.size() != 2)
        engine::Debug::LogWarning("E187823734: Key input's format is wrong: " + std::string(key));
    if (parts.size() < 2)
        return std::nullopt;
    return Key{Lower(parts[0]), Lower(parts[1])};
}

void MissionDataStore::Update(std::string_view key, std::string_view value, bool editMode)
{
    if (key.empty()) {
        engine::Debug::LogWarning("Key is empty");
        return;
    }
    auto parsed = ParseKey(key);
    if (!parsed)
        return;
    MissionDictionary* target = parsed->group == kProfileGroup   ? &_profile
                                : parsed->group == kMissionGroup ? &_mission
                                                                 : nullptr;
    if (!target) {
        engine::Debug::LogError("Invalid key: " + parsed->group);
        return;
    }
    // The first write of "An" stores "An\n"; a second write of "Bo" makes it "An\n\nBo\n", or just
    // "Bo" in edit mode. The blank line in between is harmless because LastInvitee skips blank
    // lines.
    if (auto stored = target->Value(parsed->entry))
        target->Set(parsed->entry,
                    editMode ? std::string(value) : *stored + "\n" + std::string(value) + "\n");
    else
        target->Set(parsed->entry, std::string(value) + "\n");
}

std::string MissionDataStore::Retrieve(std::string_view key)
{
    std::string result;
    auto parsed = ParseKey(key);
    if (!parsed)
        return result;
    const std::string& entry = parsed->entry;
    if (parsed->group == kProfileGroup || parsed->group == kMissionGroup) {
        bool profile = parsed->group == kProfileGroup;
        // A missing entry leaves the result empty but does not return, since the link entries
        // below are built even when nothing is stored under them yet.
        if (auto value = (profile ? _profile : _mission).Value(entry))
            result = *value;
        else
            engine::Debug::LogWarning(
                std::string(profile ? "Invalid UserProfile key: " : "Invalid MissionData key: ") + entry);
    } else {
        // An unknown group names no data, so no entry rule applies to it either.
        engine::Debug::LogWarning("Invalid key: " + parsed->group);
        return result;
    }

    // Matches part of the name, so an entry such as "second_invitee_name" is reduced to its last
    // line too.
    if (entry.find("invitee_name") != std::string::npos)
        result = LastInvitee(result);
    if (entry.find("meeting_time") != std::string::npos) {
        engine::Debug::Log("Date time before format: " + result);
        // A readable time comes out like "Tuesday, 05 March 2024 at 3:30 PM"; other text is
        // returned as it was stored, apart from line breaks at its end.
        if (auto when = platform::DateTime::ParseEnUs(result)) {
            platform::Culture us{"en-US"};
            result =
                us.FormatDateTime(*when, "dddd, dd MMMM yyyy") + " at " + us.FormatDateTime(*when, "h:mm tt");
        } else {
            engine::Debug::LogWarning("String was not recognized as a valid DateTime.");
        }
    }
    if (entry == "link" || entry == "confirm_link" || entry == "survey_link") {
        if (auto survey = AbsoluteSurveyUrl()) {
            std::optional<std::string> link;
            // "confirm_link" gives a confirmation link and "survey_link" a survey link, while
            // "link" is decided by the task's address: one that contains "missiondataid" in any
            // case, as the placeholder %{userMissionDataId} does, makes it a confirmation.
            bool confirmation =
                entry == "confirm_link" ||
                (entry == "link" && Lower(*survey).find("missiondataid") != std::string::npos);
            if (!confirmation)
                link = SurveyLink();
            else if (!(link = ConfirmationLink()))
                engine::Debug::LogError(kMissionIdMissing);
            // Without a link the result keeps the stored text, and neither the entry nor the
            // header link changes.
            if (link) {
                StoreLink(entry, *link);
                result = std::move(*link);
            }
        }
    }
    return TrimLineBreaks(result, false);
}

std::optional<std::string> MissionDataStore::AbsoluteSurveyUrl() const
{
    std::string survey = _task ? std::string(TrimBlanks(_task->SurveyUrl)) : std::string();
    if (!IsHttpUrl(survey)) {
        engine::Debug::LogWarning("The task has no absolute survey link to build a link from: task " +
                                  (_task ? std::to_string(_task->TaskId) : std::string("none")));
        return std::nullopt;
    }
    return survey;
}

std::string MissionDataStore::SurveyLink() const
{
    // Dereferenced without a check, so this may only be called once AbsoluteSurveyUrl has given a
    // value, as Retrieve makes sure.
    std::string link = *AbsoluteSurveyUrl();
    ReplaceAll(link, "%{name}",
               model::UrlText::EscapeUserId(LastInvitee(_mission.Value("invitee_name").value_or(""))));
    RemoveLineBreaks(link);
    // The GUID is fixed when the store is made, so reading the link again gives the same one for
    // the same invitee.
    return link + "&surveyguid=" + _surveyUrlGuid;
}

std::optional<std::string> MissionDataStore::ConfirmationLink() const
{
    // Update leaves a line break after the id, so "42\n" has to be trimmed to "42" before it goes
    // into the link. An id of blanks alone counts as missing.
    std::string missionId = std::string(TrimBlanks(_mission.Value("mission_id").value_or("")));
    if (missionId.empty())
        return std::nullopt;
    std::string link = *AbsoluteSurveyUrl();
    // Stored names end with a line break, which has no place in a link.
    ReplaceAll(link, "%{name}",
               model::UrlText::EscapeUserId(TrimLineBreaks(_profile.Value("name").value_or(""), true)));
    RemoveLineBreaks(link);
    ReplaceAll(link, "%{userMissionDataId}", missionId);
    return link;
}

void MissionDataStore::StoreLink(const std::string& entry, std::string link)
{
    _surveyUrl = link;
    // Replaced, not appended: reading a link twice must not send it twice.
    _mission.Set(entry, std::move(link));
}

std::optional<std::string> MissionDataStore::SurveyUrlHeader() const
{
    std::string_view value = TrimBlanks(_surveyUrl);
    if (!IsHttpUrl(value))
        return std::nullopt;
    // A blank or control character inside the value would not fit a header line. The unsigned type
    // matters: as negative signed values, bytes from 0x80 up would pass for control characters.
    for (unsigned char c : value)
        if (c <= 0x20 || c == 0x7f)
            return std::nullopt;
    return std::string(value);
}

void MissionDataStore::CollectSharedMessage(std::string message)
{
    // Retrieve yields the last invitee only, so with "An\n\nBo\n" stored the message is addressed
    // to "Bo".
    std::string name = Retrieve("missionData.invitee_name");
    engine::Debug::Log("Name: " + name + ", Message: " + message);
    _sharedMessages.push_back({std::move(name), std::move(message)});
}

std::string MissionDataStore::SharedMessagesJson() const
{
    auto messages = nlohmann::ordered_json::array();
    for (const auto& message : _sharedMessages)
        messages.push_back({{"Name", message.Name}, {"Message", message.Message}});
    // Bytes that are not valid UTF-8 are replaced instead of making dump throw, so one odd message
    // does not lose the whole list. The indent of -1 keeps the JSON on one line.
    return messages.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string MissionDataStore::FormatLineByLine(const std::vector<std::string>& phrases)
{
    std::string text;
    for (const auto& phrase : phrases)
        text += phrase + "\n";
    // Trims both ends, so empty phrases at the start or end vanish while those in the middle stay
    // as blank lines: "", "a", "", "b" gives "a\n\nb".
    return TrimLineBreaks(text, true);
}

// Walks back from the end to the last line that is not blank. For "An\nBo\n \n" it drops the final
// break, finds the line " " blank, cuts the text to "An\nBo" and returns "Bo". Blanks around the
// name are kept, and text without such a line gives an empty string.
std::string MissionDataStore::LastInvitee(std::string_view inviteeNames)
{
    std::string_view rest = inviteeNames;
    while (!rest.empty()) {
        size_t end = rest.find_last_not_of("\r\n");
        if (end == std::string_view::npos)
            return {};
        rest = rest.substr(0, end + 1);
        size_t start = rest.find_last_of('\n');
        std::string_view line = start == std::string_view::npos ? rest : rest.substr(start + 1);
        if (!TrimBlanks(line).empty())
            return std::string{line};
        // Cuts before the break that was found, so the text gets shorter on each pass and the loop
        // ends.
        rest = start == std::string_view::npos ? std::string_view{} : rest.substr(0, start);
    }
    return {};
}

} // namespace roleplay
