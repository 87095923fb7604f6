/*
 * Pins down how the mission data store turns conversation keys into entries, and what a read makes
 * of the stored text. Keys name a group and an entry; updates add line breaks to what they store,
 * and reads take them off again or pick the last name, format a date or build a link. A link built
 * by a read is also written back to the store and kept for the request header, so reading changes
 * state. The dictionary beneath is tested for the order and the nulls of its JSON bodies. Nearly
 * every case uses a fresh store, because stored entries and the last link carry over between
 * calls.
 */
#include "engine/Debug.h"
#include "model/records/TaskItemModel.h"
#include "roleplay/mission/MissionDataStore.h"
#include "roleplay/mission/MissionDictionary.h"

#include <gtest/gtest.h>

using engine::LogCapture;
using engine::LogType;
using roleplay::MissionDataStore;
using roleplay::MissionDictionary;

namespace {

// Reappears literally in the expected links below, so changing it means changing those strings
// too.
constexpr const char* kGuid = "0f8fad5b-d9cb-469f-a165-70867728950e";

// The default address holds a name placeholder but no mission data id, which makes it a survey
// link and not a confirmation link.
std::shared_ptr<TaskItemModel> Task(std::string surveyUrl = "https://s.test/f?n=%{name}")
{
    auto task = std::make_shared<TaskItemModel>();
    task->TaskId = 42;
    task->Tag = "S1_1_2";
    task->SurveyUrl = std::move(surveyUrl);
    return task;
}

} // namespace

// A key is trimmed, lower-cased and split at its dots into group and entry. "
// missionData.Invitee_Name " thus lands in the mission entry invitee_name. A third part is
// reported but the value is still stored under the second, while a missing entry, an unknown group
// or an empty key stores nothing.
TEST(MissionDataKeys, GroupsEntriesAndMalformedKeys)
{
    struct Case {
        const char* key;
        const char* profileEntry; // where the value lands, nullptr: in neither
        const char* missionEntry;
        const char* log; // a warning or error it logs, nullptr: none
        LogType level;
    };
    // The format warning quotes the key as it was given, MISSIONDATA.goal.extra, whereas the
    // unknown group is reported in lower case, notes. The level differs as well: only the unknown
    // group is an error.
    const Case cases[] = {
        {"userProfile.name", "name", nullptr, nullptr, LogType::Warning},
        {"  missionData.Invitee_Name ", nullptr, "invitee_name", nullptr, LogType::Warning},
        {"MISSIONDATA.goal.extra", nullptr, "goal",
         "E187823734: Key input's format is wrong: MISSIONDATA.goal.extra", LogType::Warning},
        {"missiondata", nullptr, nullptr, "E187823734: Key input's format is wrong: missiondata",
         LogType::Warning},
        {"Notes.goal", nullptr, nullptr, "Invalid key: notes", LogType::Error},
        {"", nullptr, nullptr, "Key is empty", LogType::Warning},
    };
    for (const auto& c : cases) {
        LogCapture log;
        MissionDataStore store{Task(), kGuid};
        store.Update(c.key, "v", false);
        // Checking the size of both dictionaries also shows that a value did not land in the wrong
        // group.
        EXPECT_EQ(store.Profile().Entries().size(), c.profileEntry ? 1u : 0u) << c.key;
        EXPECT_EQ(store.Mission().Entries().size(), c.missionEntry ? 1u : 0u) << c.key;
        if (c.profileEntry) {
            EXPECT_EQ(store.Profile().Value(c.profileEntry), "v\n") << c.key;
        }
        if (c.missionEntry) {
            EXPECT_EQ(store.Mission().Value(c.missionEntry), "v\n") << c.key;
        }
        if (c.log) {
            EXPECT_TRUE(log.Contains(c.level, c.log)) << c.key;
        } else {
            // Cases without an expected message must be silent at both levels, not merely free of
            // one text.
            EXPECT_EQ(log.Count(LogType::Warning) + log.Count(LogType::Error), 0u) << c.key;
        }
    }
}

// Only the conversation's key is lower-cased; names that come from the backend keep their case and
// are matched exactly. "Goal" is therefore missed by a lookup of "goal", and an update adds a
// second entry beside it instead of changing the first.
TEST(MissionDataKeys, ABackendEntryWithCapitalsIsNotReachedByTheConversation)
{
    MissionDataStore store{Task(), kGuid};
    store.Mission() = *MissionDictionary::FromJson(R"({"Goal":"stored"})");
    LogCapture log;
    EXPECT_EQ(store.Retrieve("missionData.Goal"), "");
    EXPECT_TRUE(log.Contains(LogType::Warning, "Invalid MissionData key: goal"));
    store.Update("missionData.Goal", "new", false);
    EXPECT_EQ(store.Mission().ToJson(), R"({"Goal":"stored","goal":"new\n"})");
}

// A new entry gets its value plus a line break, in either mode. Appending to an existing one adds
// a break, the value and another break, so "A\n" and B give "A\n\nB\n". Editing an existing entry
// replaces it with the bare value, which is why C after an edited "B" gives "B\nC\n".
TEST(MissionDataUpdates, AppendEditAndNewEntries)
{
    struct Step {
        const char* value;
        bool editMode;
        const char* stored;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"appends", {{"A", false, "A\n"}, {"B", false, "A\n\nB\n"}}},
        {"edits", {{"A", true, "A\n"}, {"B", true, "B"}}},
        {"appends after an edit", {{"A", true, "A\n"}, {"B", true, "B"}, {"C", false, "B\nC\n"}}},
    };
    for (const auto& c : cases) {
        MissionDataStore store{Task(), kGuid};
        for (const auto& step : c.steps) {
            store.Update("missionData.invitee_name", step.value, step.editMode);
            EXPECT_EQ(store.Mission().Value("invitee_name"), step.stored) << c.name;
        }
    }
    // The blank line that appending leaves between two names does no harm to a read, which takes
    // the last line holding text.
    MissionDataStore store{Task(), kGuid};
    store.Update("missionData.invitee_name", "A", false);
    store.Update("missionData.invitee_name", "B", false);
    EXPECT_EQ(store.Retrieve("missionData.invitee_name"), "B");
}

// What a read does depends on the entry's name. Invitee entries give the last line that holds
// text, meeting times are rewritten as a long date, and other entries lose only their trailing
// line breaks.
TEST(MissionDataReads, EntryRules)
{
    struct Case {
        const char* key;
        const char* stored; // mission entry "x" of the key, as the backend sent it
        const char* read;
    };
    // Numeric dates are read month first: 3/4/2024 is the fourth of March, a Monday. Text that is
    // no date comes back as written, minus its line break, so a trainee's free wording survives.
    const Case cases[] = {
        {"missionData.invitee_name", "Ann\nBob Ray\n\n", "Bob Ray"},
        {"missionData.second_invitee_name", "Ann\r\nCy\r\n", "Cy"},
        {"missionData.invitee_name", "\n\n", ""},
        {"missionData.meeting_time", "3/4/2024 3:30:00 PM", "Monday, 04 March 2024 at 3:30 PM"},
        {"missionData.next_meeting_time", "March 5, 2024 9:05 AM\n", "Tuesday, 05 March 2024 at 9:05 AM"},
        {"missionData.meeting_time", "after lunch\n", "after lunch"},
        {"missionData.notes", "one\ntwo\r\n", "one\ntwo"},
    };
    for (const auto& c : cases) {
        MissionDataStore store{Task(), kGuid};
        // Cuts off the group, so "missionData.notes" leaves "notes" as the name to store under.
        std::string entry = std::string(c.key).substr(std::string("missionData.").size());
        // Set stores the text untouched, whereas Update would add line breaks of its own and spoil
        // the case.
        store.Mission().Set(entry, c.stored);
        LogCapture log;
        EXPECT_EQ(store.Retrieve(c.key), c.read) << c.key << " " << c.stored;
        if (std::string(c.stored) == "after lunch\n") {
            EXPECT_EQ(log.Count(LogType::Warning), 1u) << "the failed date is a warning";
        }
    }
    MissionDataStore store{Task(), kGuid};
    store.Profile().Set("name", "Ann Lee\n");
    EXPECT_EQ(store.Retrieve("userProfile.name"), "Ann Lee");
    LogCapture log;
    EXPECT_EQ(store.Retrieve("userProfile.missing"), "");
    EXPECT_TRUE(log.Contains(LogType::Warning, "Invalid UserProfile key: missing"));
    // An unknown group is only a warning when read, though the same mistake is an error in an
    // update.
    EXPECT_EQ(store.Retrieve("coach.name"), "");
    EXPECT_TRUE(log.Contains(LogType::Warning, "Invalid key: coach"));
}

// Two kinds of link are built. A survey link takes the last invitee as the name and gets the guid
// appended; a confirmation link takes the trainee's own name and the mission id and gets no guid.
// The entries survey_link and confirm_link fix the kind, while plain link is a confirmation when
// the task's address mentions the mission data id, in whatever case.
TEST(MissionDataReads, LinksCarryTheGuidAndTheFormEscaping)
{
    struct Case {
        const char* name;
        const char* surveyUrl;
        const char* key;
        bool withMissionId;
        const char* link; // nullptr: none built
        const char* error;
    };
    const std::string guid = kGuid;
    // Inserted names are form-escaped: the last invitee "Bob Ray&Co" becomes Bob+Ray%26Co, and
    // "Ann Lee" becomes Ann+Lee. The first case also stores a mission id, which shows that having
    // an id does not by itself turn a survey into a confirmation.
    const Case cases[] = {
        {"survey link", "https://s.test/f?n=%{name}", "missionData.link", true,
         "https://s.test/f?n=Bob+Ray%26Co&surveyguid=0f8fad5b-d9cb-469f-a165-70867728950e", nullptr},
        {"survey_link entry", "https://s.test/f?n=%{name}", "missionData.survey_link", false,
         "https://s.test/f?n=Bob+Ray%26Co&surveyguid=0f8fad5b-d9cb-469f-a165-70867728950e", nullptr},
        {"confirmation by the id in the url",
         "https://s.test/c?MissionDataId=%{userMissionDataId}&who=%{name}", "missionData.link", true,
         "https://s.test/c?MissionDataId=77&who=Ann+Lee", nullptr},
        {"confirm_link entry", "https://s.test/c?m=%{userMissionDataId}", "missionData.confirm_link", true,
         "https://s.test/c?m=77", nullptr},
        {"confirmation without an id", "https://s.test/c?missiondataid=%{userMissionDataId}",
         "missionData.link", false, nullptr,
         "E7465762: Mission Id should not be null in confirmation message !!!!"},
        {"confirm_link without an id", "https://s.test/c", "missionData.confirm_link", false, nullptr,
         "E7465762: Mission Id should not be null in confirmation message !!!!"},
    };
    for (const auto& c : cases) {
        MissionDataStore store{Task(c.surveyUrl), kGuid};
        store.Profile().Set("name", "Ann Lee\n");
        store.Mission().Set("invitee_name", "Al\nBob Ray&Co\n");
        if (c.withMissionId)
            store.Mission().Set("mission_id", "77");
        std::string entry = std::string(c.key).substr(std::string("missionData.").size());
        LogCapture log;
        std::string read = store.Retrieve(c.key);
        // A confirmation without a mission id must leave no trace: no text, no remembered address
        // and no entry, so a later read starts afresh.
        if (!c.link) {
            EXPECT_EQ(read, "") << c.name;
            EXPECT_TRUE(log.Contains(LogType::Error, c.error)) << c.name;
            EXPECT_EQ(store.SurveyUrl(), "") << c.name;
            EXPECT_FALSE(store.Mission().Contains(entry)) << c.name;
            continue;
        }
        EXPECT_EQ(read, c.link) << c.name;
        EXPECT_EQ(store.SurveyUrl(), c.link) << c.name;
        // Stored by replacement: a second read stores the one link again.
        EXPECT_EQ(store.Retrieve(c.key), c.link) << c.name;
        // The link is stored without the line break that an update would have added.
        EXPECT_EQ(store.Mission().Value(entry), c.link) << c.name;
    }

    // A task without an absolute survey link builds nothing and says so.
    for (const char* surveyUrl : {"", "s.test/f?n=%{name}", "mailto:a@b.test", "https:///path"}) {
        MissionDataStore store{Task(surveyUrl), kGuid};
        // With no link to build, the read falls back to what the entry already holds. The four
        // addresses fail for lack of any text, of a scheme, or of a host.
        store.Mission().Set("link", "kept\n");
        LogCapture log;
        EXPECT_EQ(store.Retrieve("missionData.link"), "kept") << surveyUrl;
        EXPECT_EQ(log.Count(LogType::Warning), 1u) << surveyUrl;
        // The text that was kept is returned to the reader but does not count as a built link.
        EXPECT_EQ(store.SurveyUrl(), "") << surveyUrl;
    }
}

// The header is optional: it is absent until a link has been built, and absent again when the link
// holds characters a header can't carry. Callers have to test for it before using it.
TEST(MissionDataReads, OnlyACleanAbsoluteLinkBecomesTheSurveyHeader)
{
    MissionDataStore none{Task(), kGuid};
    EXPECT_FALSE(none.SurveyUrlHeader()) << "no link built yet";

    MissionDataStore built{Task(), kGuid};
    built.Mission().Set("invitee_name", "Bob");
    built.Retrieve("missionData.link");
    EXPECT_EQ(built.SurveyUrlHeader(), "https://s.test/f?n=Bob&surveyguid=" + std::string(kGuid));

    // Line breaks are taken out while building; anything else that cannot travel in a header
    // keeps the header away.
    MissionDataStore spaced{Task("https://s.test/f?n=%{name}&x=a b"), kGuid};
    // The space comes from the task's own address and not from an inserted name, and it is enough
    // to hold the header back.
    spaced.Retrieve("missionData.survey_link");
    EXPECT_FALSE(spaced.SurveyUrlHeader());
    MissionDataStore control{Task("https://s.test/f?\x01"), kGuid};
    control.Retrieve("missionData.survey_link");
    EXPECT_FALSE(control.SurveyUrlHeader());
}

// The name is taken when the message is collected, not when the JSON is written. The first message
// therefore keeps Bob although Cy has become the last invitee by the time of the second.
TEST(MissionDataReads, MessagesAreNamedAfterTheLastInvitee)
{
    MissionDataStore store{Task(), kGuid};
    store.Mission().Set("invitee_name", "Ann\nBob\n");
    store.CollectSharedMessage("Hello \"Bob\"");
    store.Update("missionData.invitee_name", "Cy", false);
    store.CollectSharedMessage("Hi Cy");
    EXPECT_EQ(store.SharedMessagesJson(),
              R"([{"Name":"Bob","Message":"Hello \"Bob\""},{"Name":"Cy","Message":"Hi Cy"}])");
}

// The result is as if the phrases were joined with line breaks and the breaks at both ends then
// removed. An empty phrase in the middle keeps its line, so "\none", "" and "two\r\n" give
// "one\n\ntwo", while two empty phrases give nothing.
TEST(MissionDataFormat, LineByLine)
{
    struct Case {
        std::vector<std::string> phrases;
        const char* text;
    };
    const Case cases[] = {
        {{}, ""},
        {{"one"}, "one"},
        {{"one", "two"}, "one\ntwo"},
        {{"\none", "", "two\r\n"}, "one\n\ntwo"},
        {{"", ""}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MissionDataStore::FormatLineByLine(c.phrases), c.text);
    EXPECT_EQ(MissionDataStore::LastInvitee(""), "");
    // A line of spaces does not count as a name, so the search goes back to Ann.
    EXPECT_EQ(MissionDataStore::LastInvitee("Ann\n  \n"), "Ann");
}

// Numbers and flags are turned into text on loading, so count 3 is written back as "3". A null
// reads as empty yet stays null in the output unless it is overwritten.
TEST(MissionDictionaryJson, BodiesKeepInsertionOrderAndBackendNulls)
{
    auto read = MissionDictionary::FromJson(R"({"zeta":"z\n","alpha":null,"count":3,"flag":true,"mid":"x"})");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Value("alpha"), "") << "a null reads as empty";
    EXPECT_EQ(read->Value("count"), "3");
    // Overwriting keeps an entry's place in the order; a new name goes to the end.
    read->Set("mid", "y");
    read->Set("new", "n\n");
    EXPECT_EQ(read->ToJson(),
              R"({"zeta":"z\n","alpha":null,"count":"3","flag":"true","mid":"y","new":"n\n"})");

    // A late load goes under what was written meanwhile.
    MissionDictionary written;
    written.Set("goal", "mine\n");
    written.Set("name", "Me\n");
    // Values already written win over loaded ones, so name stays "Me\n". The loaded order comes
    // first, and entries known only here, such as goal, follow it.
    written.MergeOver(*MissionDictionary::FromJson(R"({"name":"Stored","role":null})"));
    EXPECT_EQ(written.ToJson(), R"({"name":"Me\n","role":null,"goal":"mine\n"})");

    // A blank body counts as an empty dictionary, not as an error.
    EXPECT_EQ(MissionDictionary::FromJson("")->ToJson(), "{}");
    EXPECT_EQ(MissionDictionary::FromJson(" \n")->ToJson(), "{}");
    // Valid JSON is not enough: a body must be an object, so even a bare null is refused, although
    // null is accepted as a value inside one. Each refusal also fills in the error text.
    for (const char* bad : {"[1]", "\"text\"", "{", "null"}) {
        std::string error;
        EXPECT_FALSE(MissionDictionary::FromJson(bad, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}
