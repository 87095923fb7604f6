#include "devserver/ContentWorld.h"
#include "engine/Debug.h"
#include "platform/dialogue/Importer.h"
#include "roleplay/NodeCodes.h"
#include "roleplay/ResponseGrade.h"
#include "roleplay/RolePlayFields.h"

#include <gtest/gtest.h>
#include <set>

using devserver::ContentWorld;
using roleplay::ResponseGrade;

TEST(RolePlayConventions, GradesReadUpperCasedLettersEmptyOrOther)
{
    struct Case {
        const char* text;
        ResponseGrade grade;
    };
    for (Case c : {Case{"A", ResponseGrade::A}, Case{"a", ResponseGrade::A}, Case{"B", ResponseGrade::B},
                   Case{"c", ResponseGrade::C}, Case{" C ", ResponseGrade::C}, Case{"", ResponseGrade::Empty},
                   Case{"  ", ResponseGrade::Empty}, Case{"D", ResponseGrade::Other},
                   Case{"AB", ResponseGrade::Other}, Case{"Good", ResponseGrade::Other}})
        EXPECT_EQ(roleplay::ResponseGrades::Parse(c.text), c.grade) << '"' << c.text << '"';
}

TEST(RolePlayConventions, NodeCodesMatchInEachScreensOrder)
{
    struct Case {
        const roleplay::NodeCodeOrder* order;
        const char* title;
        const char* code; // empty: none
    };
    const Case cases[] = {
        {&roleplay::kSessionCodes, "START", "START"},
        {&roleplay::kSessionCodes, "GZC 2A", "GZ"},
        {&roleplay::kSessionCodes, "UC 1A", "UC"},
        {&roleplay::kSessionCodes, "CR 1A", "CR"},
        // A capital of an earlier code wins: this is why titles must avoid them.
        {&roleplay::kSessionCodes, "FEEDBACK 1", "E"},
        {&roleplay::kSessionCodes, "Interaction 1", "I"},
        {&roleplay::kSessionCodes, "hello", ""},
        {&roleplay::kSingleCustomerCodes, "IN intro", "IN"},
        {&roleplay::kSingleCustomerCodes, "Interaction root", "Interaction"},
        {&roleplay::kSingleCustomerCodes, "TR leave", "TR"},
        {&roleplay::kMissionCodes, "SM share", "SM"},
        {&roleplay::kMissionCodes, "PI name", "PI"},
        {&roleplay::kMissionCodes, "E expo", "E"},
        {&roleplay::kMissionCodes, "Greeting CR", ""}, // mission codes must start the title
    };
    for (const Case& c : cases) {
        auto code = c.order->Classify(c.title);
        EXPECT_EQ(code.value_or(""), std::string_view(c.code)) << c.title;
    }
}

namespace {
bool ActorIsPlayer(dialogue::Database& db, const dialogue::DialogueEntry& e)
{
    const dialogue::Actor* actor = db.GetActor(e.ActorID());
    return actor && actor->IsPlayer();
}
} // namespace

// Every conversation project of the sample world loads and keeps the authoring conventions.
TEST(RolePlayConventions, SampleProjectsKeepTheConventions)
{
    auto world = ContentWorld::Load(ContentWorld::DefaultFolder(), "//127.0.0.1:1");
    int projects = 0;
    int missions = 0;
    std::set<std::string> seen; // a project served under two paths counts once
    for (const auto& [path, medium] : world.Media()) {
        if (!path.ends_with(".xml") || medium.bytes.find("<ChatMapperProject") == std::string::npos ||
            !seen.insert(medium.bytes).second)
            continue;
        ++projects;
        SCOPED_TRACE(path);
        engine::LogCapture log;
        auto project = dialogue::Importer::ReadText(medium.bytes);
        EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
        dialogue::Database db = dialogue::Importer::Convert(*project);
        ASSERT_FALSE(db.conversations().empty());

        // A single-customer project names its background package after conversation 1's last "_".
        const dialogue::Conversation* first = db.GetConversation(1);
        const bool singleCustomer = first && first->Title().find('_') != std::string::npos;
        int customers = 0;
        for (const dialogue::Actor& a : db.actors())
            customers += !a.IsPlayer() && a.Name() != roleplay::kCoachActorName;
        // A mission project is a talk with the coach alone; a session project stages 1-3 customers.
        const bool mission = customers == 0;
        missions += mission;
        EXPECT_LE(customers, 3);

        for (const dialogue::Conversation& c : db.conversations())
            for (const dialogue::DialogueEntry& e : c.dialogueEntries) {
                const std::string title = e.Title();
                SCOPED_TRACE(title);
                for (const char* field : roleplay::fields::kAll)
                    EXPECT_TRUE(e.fields.Has(field)) << field;
                // The code the title starts with must be the one its screen finds first: a
                // mission entry starts with a mission code, a menu code or is the START; the
                // single-customer screen routes the customer's and the coach's lines, the
                // trainee's answers being matched by their menus.
                if (mission) {
                    const bool menu = title.starts_with("PMC") || title.starts_with("YCR") ||
                                      title.starts_with("NCR") || title.starts_with("UC") || title == "START";
                    EXPECT_TRUE(menu || roleplay::kMissionCodes.Classify(title));
                } else if (!singleCustomer || !ActorIsPlayer(db, e)) {
                    auto code = (singleCustomer ? roleplay::kSingleCustomerCodes : roleplay::kSessionCodes)
                                    .Classify(title);
                    ASSERT_TRUE(code);
                    EXPECT_TRUE(title.starts_with(*code));
                }
                // Answers the buttons would ignore never reach a menu.
                auto grade = roleplay::ResponseGrades::Parse(e.LookupValue(roleplay::fields::kResponseScore));
                EXPECT_NE(grade, ResponseGrade::Other);
                for (const dialogue::Link& link : e.outgoingLinks)
                    EXPECT_TRUE(db.GetDialogueEntry(link))
                        << link.destinationConversationID << ":" << link.destinationDialogueID;
            }
    }
    EXPECT_EQ(projects, 8) << "two session role-plays, the single-customer one and five missions";
    EXPECT_EQ(missions, 5)
        << "the introduction, the call mission, the coach's check-in, a step's check-in and the survey talk";
}

TEST(RolePlayConventions, TheFoundationsProjectCarriesChineseTexts)
{
    auto world = ContentWorld::Load(ContentWorld::DefaultFolder(), "//127.0.0.1:1");
    auto project = dialogue::Importer::ReadText(world.Media().at("/fd/fsim3dconv/h1/visit.xml").bytes);
    dialogue::Database db = dialogue::Importer::Convert(*project);
    const dialogue::DialogueEntry* line = db.GetDialogueEntry(1, 1);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->fields.LookupLocalized("Dialogue Text", "zh-CN"), "早上好！我想给女儿买一辆自行车。");
    EXPECT_NE(line->fields.LookupLocalized("Dialogue Text", "en-US"),
              line->fields.LookupLocalized("Dialogue Text", "zh-CN"));

    auto season = dialogue::Importer::ReadText(world.Media().at("/sp/psim3dconv/h1/visit.xml").bytes);
    dialogue::Database two = dialogue::Importer::Convert(*season);
    EXPECT_EQ(two.GetActor("Vendrae")->DisplayName(), "Ms. Vendrae");
    EXPECT_EQ(two.GetActor("Hollit")->DisplayName(), "Mr. Hollit");
    EXPECT_TRUE(two.GetActor("Voxa"));
}
