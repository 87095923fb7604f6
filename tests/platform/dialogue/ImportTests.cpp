/*
 * Takes conversation projects from XML to looked-up values: ReadText or ReadFile makes a project,
 * Convert turns it into a Database, and the tests query actors, conversations, entries, links and
 * fields by id, title or position. The documents come from fixture files, from the ProjectXml
 * builder or from literals written out in a test. Where errors matter, a LogCapture is created
 * before the read, since a refused project shows itself only as an empty project plus one logged
 * error. Two further concerns are field storage, which is shared between project and databases
 * until someone writes to it, and merging, which must not duplicate records.
 */
#include "engine/Debug.h"
#include "engine/testing/TestDriver.h"
#include "platform/dialogue/Importer.h"
#include "platform/dialogue/ProjectReader.h"
#include "platform/dialogue/Runtime.h"
#include "tests/platform/TempDir.h"
#include "tests/platform/dialogue/ProjectXml.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace dialogue;

namespace {

// Reads in binary mode so that line ends and UTF-8 bytes reach the importer unchanged. A file that
// cannot be opened gives an empty string and no failure here; the tests then fail later, on an
// empty project.
std::string Fixture(const std::string& name)
{
    std::ifstream in(std::string(VOXLA_FIXTURES_DIR) + "/dialogue/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Keeps the order of the entries, so one comparison with a list of titles checks their number,
// their names and their order together.
std::vector<std::string> Titles(const Conversation& c)
{
    std::vector<std::string> out;
    for (const DialogueEntry& e : c.dialogueEntries)
        out.push_back(e.Title());
    return out;
}

} // namespace

// Covers plain reading of a whole project. Positions in actors() and conversations() follow the
// document, while the Get functions look up by id or by name.
TEST(DialogueImport, SessionFixtureReadsActorsConversationsAndEntriesInOrder)
{
    // Must exist before ReadText, so that an error logged during reading or converting is counted.
    engine::LogCapture log;
    auto project = Importer::ReadText(Fixture("session.xml"));
    Database db = Importer::Convert(*project);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0u);

    // ASSERT rather than EXPECT, because the lines below index into the list and would run past
    // its end if actors were lacking.
    ASSERT_EQ(db.actors().size(), 3u);
    EXPECT_EQ(db.actors()[0].Name(), "Player");
    EXPECT_TRUE(db.actors()[0].IsPlayer());
    EXPECT_EQ(db.actors()[0].DisplayName(), "Player"); // empty Description: the name
    EXPECT_FALSE(db.actors()[1].IsPlayer());
    // With a Description present, DisplayName gives that text instead of the name; actor 0 above
    // shows the other branch.
    EXPECT_EQ(db.actors()[1].fields.LookupValue("Description"), "Ms. Vendrae");
    EXPECT_EQ(db.actors()[1].DisplayName(), "Ms. Vendrae");
    EXPECT_EQ(db.GetActor("Voxa")->id, 3);
    EXPECT_EQ(db.GetActor(2)->Name(), "Vendrae");

    ASSERT_EQ(db.conversations().size(), 2u);
    EXPECT_EQ(db.conversations()[0].Title(), "Interaction 1");
    EXPECT_EQ(Titles(db.conversations()[0]),
              (std::vector<std::string>{"START", "E1", "PC1", "UC 1A", "UC 1B", "UC 1C", "CR 1A", "CR 1B",
                                        "CR 1C", "FB 1A", "FB 1C"}));
    EXPECT_EQ(Titles(db.conversations()[1]),
              (std::vector<std::string>{"START", "N1", "GZ 2", "GZC 2A", "GZC 2C", "CR 2A"}));

    const DialogueEntry* root = db.conversations()[0].Root();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->id, 0);
    EXPECT_TRUE(root->isRoot);
    // The arguments are conversation id, then entry id: (1, 1) is the entry titled E1, which
    // follows START with id 0.
    const DialogueEntry* e1 = db.GetDialogueEntry(1, 1);
    EXPECT_EQ(e1->LookupValue("Emotional Cue"), "Happy");
    EXPECT_EQ(e1->LookupValue("Audio Files"), "[Audio/Line_01.wav]");
    EXPECT_EQ(e1->ActorID(), 2);
    EXPECT_EQ(db.GetDialogueEntry(1, 3)->LookupValue("Response Score"), "A");
    // A missing field reads as an empty string, so LookupValue alone cannot tell an absent field
    // from an empty one.
    EXPECT_EQ(db.GetDialogueEntry(1, 3)->LookupValue("No Such Field"), "");
    EXPECT_EQ(db.GetDialogueEntry(1, 3)->LookupValue("response score"), ""); // titles are case-sensitive
    // Entries 9 and 10 are FB 1A and FB 1C; checking one of each value shows that the flag is read
    // from the entry's own field and is not a constant.
    EXPECT_FALSE(db.GetDialogueEntry(1, 9)->LookupBool("Death State"));
    EXPECT_TRUE(db.GetDialogueEntry(1, 10)->LookupBool("Death State"));
}

TEST(DialogueImport, LinksAndLookUps)
{
    auto project = Importer::ReadText(Fixture("session.xml"));
    Database db = Importer::Convert(*project);

    const DialogueEntry* pc = db.GetDialogueEntry(1, 2);
    // Stops the test here if links are missing, since the next lines index up to the third one.
    ASSERT_EQ(pc->outgoingLinks.size(), 3u);
    EXPECT_EQ(pc->outgoingLinks[0].destinationDialogueID, 3);
    EXPECT_EQ(pc->outgoingLinks[2].destinationDialogueID, 5);
    EXPECT_TRUE(db.GetDialogueEntry(1, 10)->outgoingLinks.empty());

    // The coach's feedback carries the play into the second conversation's START.
    const Link& cross = db.GetDialogueEntry(1, 9)->outgoingLinks.at(0);
    EXPECT_EQ(cross.originConversationID, 1);
    EXPECT_EQ(cross.destinationConversationID, 2);
    // This overload follows the destination ids of a link. The link starts in conversation 1, so
    // getting an entry of conversation 2 shows that the origin ids were not used.
    const DialogueEntry* start2 = db.GetDialogueEntry(cross);
    ASSERT_TRUE(start2);
    EXPECT_EQ(start2->Title(), "START");
    EXPECT_EQ(start2->conversationID, 2);

    EXPECT_EQ(db.GetConversation("Interaction 2")->id, 2);
    EXPECT_EQ(db.GetConversation(1)->Title(), "Interaction 1");
    // Lookups that find nothing give a null pointer and do not fail, so callers have to test the
    // result. Names match by exact case: "Interaction 2" is found just above, "interaction 2" is
    // not.
    EXPECT_EQ(db.GetConversation("interaction 2"), nullptr);
    EXPECT_EQ(db.GetConversation(7), nullptr);
    EXPECT_EQ(db.GetDialogueEntry(2, 99), nullptr);
    EXPECT_EQ(db.GetActor(42), nullptr);
}

TEST(DialogueImport, LocalisedFieldsFallBackToThePlainField)
{
    auto project = Importer::ReadText(Fixture("session-localized.xml"));
    Database db = Importer::Convert(*project);
    const DialogueEntry* e1 = db.GetDialogueEntry(1, 1);
    // The stored Chinese variant wins over the plain text when its language is asked for and its
    // value is not empty.
    EXPECT_EQ(e1->fields.LookupLocalized("Dialogue Text", "zh-CN"), "早上好！我想给女儿买一辆自行车。");
    // A language without a text of its own and an empty language code both end at the plain field,
    // so the caller needs no special case for the default language.
    EXPECT_EQ(e1->fields.LookupLocalized("Dialogue Text", "en-US"), e1->LookupValue("Dialogue Text"));
    EXPECT_EQ(e1->fields.LookupLocalized("Dialogue Text", ""), e1->LookupValue("Dialogue Text"));
    // START has an empty Chinese text: the plain (empty) one.
    EXPECT_EQ(db.GetDialogueEntry(1, 0)->fields.LookupLocalized("Dialogue Text", "zh-CN"), "");

    // A hand-made list of title, value and type. It holds a bare "fr" field, an empty "Menu Text
    // de" and the plain fields, so the fallback steps can be told apart by the value that comes
    // back.
    FieldList fields({{"Dialogue Text", "Hello", "Text"},
                      {"fr", "Bonjour", "Text"},
                      {"Menu Text de", "", "Text"},
                      {"Menu Text", "Menu", "Text"}});
    EXPECT_EQ(fields.LookupLocalized("Dialogue Text", "fr"), "Bonjour"); // the bare language title
    // The bare "fr" field holds dialogue text. Using it for other fields too would show "Bonjour"
    // as the menu text.
    EXPECT_EQ(fields.LookupLocalized("Menu Text", "fr"), "Menu");        // only Dialogue Text has it
    // "Menu Text de" exists but is empty, which counts as untranslated; the result is "Menu" and
    // not an empty string.
    EXPECT_EQ(fields.LookupLocalized("Menu Text", "de"), "Menu");        // empty variant
}

// Fixes the text form of a boolean field: surrounding spaces and letter case are ignored, and what
// remains must be the whole word "true".
TEST(DialogueImport, DeathStateIsTrueOnlyForTrueInAnyCase)
{
    struct Case {
        const char* value;
        bool expected;
    };
    // " true " passes after trimming, "truest" rules out a match on the first letters, and "1" and
    // "yes" rule out other common spellings of true.
    for (Case c : {Case{"true", true}, Case{"True", true}, Case{"TRUE", true}, Case{" true ", true},
                   Case{"False", false}, Case{"1", false}, Case{"yes", false}, Case{"", false},
                   Case{"truest", false}}) {
        FieldList fields({{"Death State", c.value, "Boolean"}});
        EXPECT_EQ(fields.LookupBool("Death State"), c.expected) << c.value;
    }
    // A list without the field reads as false, the same as an empty value.
    EXPECT_FALSE(FieldList().LookupBool("Death State"));
}

// Field lists are shared until written to. The test first checks that a change stays in the
// database it was made in, then compares addresses to show that untouched lists were not copied.
TEST(DialogueImport, ConvertedDatabasesAreIndependentOfTheProjectAndEachOther)
{
    auto project = Importer::ReadText(Fixture("session.xml"));
    Database first = Importer::Convert(*project);
    // Written between the two conversions on purpose: if the change reached the project, the
    // second database would pick up "trimmed" as well.
    first.GetDialogueEntry(1, 1)->fields.SetValue("Dialogue Text", "trimmed");
    Database second = Importer::Convert(*project);
    EXPECT_EQ(first.GetDialogueEntry(1, 1)->LookupValue("Dialogue Text"), "trimmed");
    EXPECT_EQ(second.GetDialogueEntry(1, 1)->LookupValue("Dialogue Text"),
              "Good morning! I am looking for a bike for my daughter.");
    EXPECT_EQ(project->conversations()[0].dialogueEntries[1].LookupValue("Dialogue Text"),
              "Good morning! I am looking for a bike for my daughter.");

    // What no one changed is the project's own, not a copy per database (a large project would
    // be held once more by every database and by the runtime's merge of it).
    const auto& projectFields = project->conversations()[0].dialogueEntries[2].fields.all();
    EXPECT_EQ(&first.GetDialogueEntry(1, 2)->fields.all(), &projectFields);
    EXPECT_EQ(&second.GetDialogueEntry(1, 2)->fields.all(), &projectFields);
    Database merged;
    // The merged database takes over the shared list as well, so three databases and the project
    // hold entry 1:2 only once.
    merged.Merge(second);
    EXPECT_EQ(&merged.GetDialogueEntry(1, 2)->fields.all(), &projectFields);
    // The write to entry 1:1 gave the first database a list of its own, while the lists of 1:2
    // above are still shared.
    EXPECT_NE(&first.GetDialogueEntry(1, 1)->fields.all(), &second.GetDialogueEntry(1, 1)->fields.all());
    // SetValue adds a title that is not there yet. The list was shared up to this point, so the
    // write has to split it off; otherwise "Scratch" would turn up in the second database too.
    merged.GetDialogueEntry(1, 2)->fields.SetValue("Scratch", "added");
    EXPECT_EQ(merged.GetDialogueEntry(1, 2)->LookupValue("Scratch"), "added");
    EXPECT_EQ(second.GetDialogueEntry(1, 2)->LookupValue("Scratch"), "");
}

TEST(DialogueImport, AddingADatabaseTwiceChangesNothing)
{
    engine::testing::TestDriver driver;
    (void)driver;
    auto project = Importer::ReadText(Fixture("session.xml"));
    Database db = Importer::Convert(*project);
    Database master;
    master.Merge(db);
    master.Merge(db);
    // A separately converted database with the same content. Merging it shows that known records
    // are recognised even when they come from another Database object.
    Database again = Importer::Convert(*project);
    master.Merge(again);
    EXPECT_EQ(master.actors().size(), 3u);
    ASSERT_EQ(master.conversations().size(), 2u);
    // Six is the count of a single import; appending entries on the repeated merges would give
    // more.
    EXPECT_EQ(master.conversations()[1].dialogueEntries.size(), 6u);
    EXPECT_EQ(master.GetDialogueEntry(1, 9)->Title(), "FB 1A");
}

TEST(DialogueImport, GroupAndPassthroughAttributesAreRead)
{
    ProjectXml xml;
    xml.Actor(1, "Player", true).Actor(2, "Vendrae");
    // An entry is given as id, title, actor id and links, and a link as conversation id and entry
    // id: {1, 2} leads from the group to the gate.
    xml.Conversation(1, "C",
                     {ProjectXml::E(0, "START", 1, {{1, 1}}).Root(),
                      ProjectXml::E(1, "Group", 2, {{1, 2}}).Group(),
                      ProjectXml::E(2, "Gate", 2).Passthrough().Condition("false").Priority("High")});
    auto project = Importer::ReadText(xml.Text());
    Database db = Importer::Convert(*project);
    EXPECT_TRUE(db.GetDialogueEntry(1, 1)->isGroup);
    EXPECT_FALSE(db.GetDialogueEntry(1, 2)->isGroup);
    EXPECT_EQ(db.GetDialogueEntry(1, 2)->falseConditionAction, FalseConditionAction::Passthrough);
    // The group entry sets no action, so this checks the default, Block, next to the explicit
    // Passthrough of entry 2.
    EXPECT_EQ(db.GetDialogueEntry(1, 1)->falseConditionAction, FalseConditionAction::Block);
    EXPECT_EQ(db.GetDialogueEntry(1, 2)->conditionPriority, ConditionPriority::High);
    // The condition is kept as text; "false" is not evaluated during import.
    EXPECT_EQ(db.GetDialogueEntry(1, 2)->conditionsString, "false");
}

// Runs the same kinds of fault through ReadText and ReadFile. In both cases the caller gets a
// project object that is empty, with one error in the log.
TEST(DialogueImport, EveryFaultLogsOneErrorAndGivesAnEmptyProject)
{
    TempDir dir;
    const std::string session = Fixture("session.xml");
    // The filler alone is as long as the limit, so the tags around it take the text over. It is a
    // comment in a well-formed document, which leaves size as the only reason to refuse it.
    std::string oversize = "<ChatMapperProject><!--" + std::string(ProjectReader::kMaxProjectBytes, 'x') +
                           "--></ChatMapperProject>";
    struct Case {
        const char* name;
        std::string text;
        const char* expected;
    };
    const std::vector<Case> texts = {
        {"truncated", session.substr(0, session.size() / 2), "not well-formed"},
        {"malformed", "<ChatMapperProject><Assets></ChatMapperProject>", "not well-formed"},
        {"empty", "", "not well-formed"},
        {"other root", "<conversation title=\"Customer visit\"/>", "no ChatMapperProject root"},
        {"oversize", oversize, "too large"},
    };
    for (const Case& c : texts) {
        // A fresh capture for each case, so the count of one error does not include those of
        // earlier cases.
        engine::LogCapture log;
        auto project = Importer::ReadText(c.text);
        // A fault gives an empty project, not a null pointer; the lines below dereference it.
        ASSERT_TRUE(project) << c.name;
        EXPECT_TRUE(project->empty()) << c.name;
        EXPECT_TRUE(Importer::Convert(*project).empty()) << c.name;
        EXPECT_EQ(log.Count(engine::LogType::Error), 1u) << c.name;
        EXPECT_TRUE(log.Contains(engine::LogType::Error, c.expected)) << c.name;
    }

    {
        // The unnamed stream closes at the end of its statement and the named one at the end of
        // the block, so both files are complete before ReadFile opens them.
        std::ofstream(dir / "truncated.xml") << session.substr(0, 500);
        std::ofstream big(dir / "big.xml");
        big << oversize;
    }
    // Adds the faults only a path can have: a file that does not exist, and a directory given in
    // place of a file.
    for (auto [path, expected] :
         {std::pair{dir / "absent.xml", "cannot be read"}, std::pair{dir.path(), "cannot be read"},
          std::pair{dir / "truncated.xml", "not well-formed"}, std::pair{dir / "big.xml", "too large"}}) {
        engine::LogCapture log;
        auto project = Importer::ReadFile(path);
        EXPECT_TRUE(project->empty()) << path;
        EXPECT_EQ(log.Count(engine::LogType::Error), 1u) << path;
        EXPECT_TRUE(log.Contains(engine::LogType::Error, expected)) << path;
    }
    // The counterpart to the failures: the full text in the same folder reads normally.
    std::ofstream(dir / "good.xml") << session;
    EXPECT_EQ(Importer::ReadFile(dir / "good.xml")->conversations().size(), 2u);
}

// A project none of whose conversations could be trusted to play to its end is refused whole, with
// one line naming the place.
TEST(DialogueImport, ALinkToNoEntryOrAnIdThatIsNoNumberRefusesTheProject)
{
    ProjectXml xml;
    xml.Actor(1, "Player", true).Actor(2, "Vendrae");
    xml.Conversation(1, "Interaction 1",
                     {ProjectXml::E(0, "START", 1, {{1, 1}}).Root(), ProjectXml::E(1, "CR 1A", 2, {{2, 0}})});
    xml.Conversation(2, "Interaction 2",
                     {ProjectXml::E(0, "START", 1, {{2, 1}}).Root(), ProjectXml::E(1, "FB 2A", 2)});
    const std::string good = xml.Text();
    // Changes the first match only, which decides the entry that is hit: the first
    // DestinationDialogID="1" belongs to START of conversation 1. Text that is not found is
    // reported as a failure and returned unchanged, so a change in the builder's output is noticed
    // here.
    auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    struct Case {
        std::string text;
        const char* expected;
    };
    // Each case spoils one id of the valid project. Numbers are read strictly: "1a", "2.0" and an
    // empty ID are refused. The expected text names the place as conversation:entry, so 1:1 is CR
    // 1A.
    const std::vector<Case> cases = {
        {replaced("DestinationConvoID=\"2\" DestinationDialogID=\"0\"",
                  "DestinationConvoID=\"2\" DestinationDialogID=\"7\""),
         "entry 1:1 \"CR 1A\" links to entry 2:7, which the project does not hold"},
        {replaced("DestinationConvoID=\"2\" DestinationDialogID=\"0\"",
                  "DestinationConvoID=\"9\" DestinationDialogID=\"0\""),
         "entry 1:1 \"CR 1A\" links to entry 9:0"},
        {replaced("DestinationConvoID=\"2\" DestinationDialogID=\"0\"", "DestinationConvoID=\"2\""),
         "a link of entry 1:1 \"CR 1A\" has no DestinationDialogID"},
        {replaced("DestinationDialogID=\"1\"", "DestinationDialogID=\"one\""),
         "a link of entry 1:0 \"START\" has the DestinationDialogID \"one\", not a number"},
        {replaced("<DialogEntry ID=\"1\"", "<DialogEntry ID=\"1a\""),
         "entry \"CR 1A\" of conversation 1 has the ID \"1a\", not a number"},
        {replaced("<DialogEntry ID=\"1\"", "<DialogEntry"), "entry \"CR 1A\" of conversation 1 has no ID"},
        {replaced("<Conversation ID=\"2\"", "<Conversation ID=\"\""),
         "conversation \"Interaction 2\" has the ID \"\", not a number"},
        {replaced("<Actor ID=\"2\"", "<Actor ID=\"2.0\""),
         "actor \"Vendrae\" has the ID \"2.0\", not a number"},
        {replaced("<Conversation ID=\"2\"", "<Conversation ID=\"1\""),
         "conversation \"Interaction 2\" has the ID 1 of an earlier conversation"},
        {replaced("<DialogEntry ID=\"1\"", "<DialogEntry ID=\"" + std::string(500, '9') + "\n\""),
         "entry \"CR 1A\" of conversation 1 has the ID \"999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        engine::LogCapture log;
        auto project = Importer::ReadText(c.text);
        EXPECT_TRUE(project->empty());
        // Ends the test if there is no error, because front() below needs at least one entry.
        ASSERT_EQ(log.Count(engine::LogType::Error), 1u);
        const std::string line = log.Entries(engine::LogType::Error).front().message;
        // Searches for a part of the line, so an expected text may stop early, as "999" does for
        // the ID of 500 nines.
        EXPECT_NE(line.find(std::string("Conversation project refused: ") + c.expected), std::string::npos)
            << line;
        // The last case has an ID of 500 digits and a line break. The message must still be a
        // single line of under 200 characters, so the value is shortened and the break kept out.
        EXPECT_EQ(line.find('\n'), std::string::npos);
        EXPECT_LT(line.size(), 200u);
    }
    // The unspoiled text is accepted without an error, which ties the refusals above to the single
    // replacement made in each.
    engine::LogCapture log;
    EXPECT_EQ(Importer::ReadText(good)->conversations().size(), 2u);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}

// The reader makes the records as it passes through the document: what it takes is the first of
// each element the format has one of, every element of the lists, and an element's first text.
TEST(DialogueImport, OnlyTheFirstOfASingleElementAndAnElementsFirstTextAreRead)
{
    // Repeats Title, Fields, Actors, OutgoingLinks, ConditionsString and Assets, each with content
    // that would show if the repeat were read. The second OutgoingLinks points at entry 7, which
    // does not exist, so reading it would refuse the whole project.
    const std::string xml =
        "<ChatMapperProject Title=\"Shop\"><Assets>"
        "<Actors><Actor ID=\"1\"><Fields>" +
        ProjectXml::Field("Name", "Player") +
        "<Field Type=\"Text\"><Title>Description</Title><Title>Second title</Title>"
        "<Value><!-- note --><![CDATA[<b>Lead</b>]]> and more<Extra>inner</Extra></Value></Field>"
        "</Fields><Fields>" +
        ProjectXml::Field("Name", "Ignored") +
        "</Fields></Actor></Actors>"
        "<Actors><Actor ID=\"9\"/></Actors>"
        "<Conversations><Conversation ID=\"4\">"
        // Entries before the conversation's fields still name it by its ID.
        "<DialogEntries><DialogEntry ID=\"0\"><Fields>" +
        ProjectXml::Field("Title", "START") +
        "</Fields><OutgoingLinks><Link DestinationDialogID=\"1\"/></OutgoingLinks>"
        "<OutgoingLinks><Link DestinationDialogID=\"7\"/></OutgoingLinks>"
        "<ConditionsString>first</ConditionsString><ConditionsString>second</ConditionsString>"
        "</DialogEntry><DialogEntry ID=\"1\"><Fields>" +
        ProjectXml::Field("Title", "CR 1") +
        "</Fields></DialogEntry></DialogEntries>"
        "<Fields>" +
        ProjectXml::Field("Title", "Visit") +
        "</Fields></Conversation></Conversations></Assets>"
        "<Assets><Actors><Actor ID=\"5\"/></Actors></Assets></ChatMapperProject>";
    engine::LogCapture log;
    auto project = Importer::ReadText(xml);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
    EXPECT_EQ(project->title(), "Shop");
    // One actor is left: those with ID 9, in the second Actors, and ID 5, in the second Assets,
    // are passed over.
    ASSERT_EQ(project->actors().size(), 1u);
    EXPECT_EQ(project->actors()[0].Name(), "Player");
    // The comment before the CDATA section is skipped, and the section is the first text. What
    // follows it, " and more" and the Extra element, is dropped.
    EXPECT_EQ(project->actors()[0].fields.LookupValue("Description"), "<b>Lead</b>");
    EXPECT_FALSE(project->actors()[0].fields.Has("Second title"));
    ASSERT_EQ(project->conversations().size(), 1u);
    const Conversation& visit = project->conversations()[0];
    // The title comes after the entries in the document, so it has to be set on a conversation
    // whose entries were already made.
    EXPECT_EQ(visit.Title(), "Visit");
    ASSERT_EQ(visit.dialogueEntries.size(), 2u);
    const DialogueEntry& start = visit.dialogueEntries[0];
    EXPECT_EQ(start.conversationID, 4);
    EXPECT_EQ(start.conditionsString, "first");
    ASSERT_EQ(start.outgoingLinks.size(), 1u);
    // Absent link ids fall back on the entry's own.
    EXPECT_EQ(start.outgoingLinks[0].originConversationID, 4);
    EXPECT_EQ(start.outgoingLinks[0].originDialogueID, 0);
    EXPECT_EQ(start.outgoingLinks[0].destinationConversationID, 4);
    EXPECT_EQ(start.outgoingLinks[0].destinationDialogueID, 1);
}

TEST(DialogueImport, ADocumentTypeAndItsEntitiesAreNotExpanded)
{
    // Declares one entity that refers to a file and one with a text of its own. Expanding either
    // would change the actor's name, which uses both.
    const std::string xml = "<?xml version=\"1.0\"?>\n"
                            "<!DOCTYPE ChatMapperProject [<!ENTITY secret SYSTEM \"file:///etc/passwd\">"
                            "<!ENTITY big \"aaaaaaaaaaaaaaaaaaaa\">]>\n"
                            "<ChatMapperProject><Assets><Actors><Actor ID=\"1\"><Fields>" +
                            ProjectXml::Field("Name", "&secret;&big;") +
                            ProjectXml::Field("Description", "a &amp; b") +
                            "</Fields></Actor></Actors></Assets></ChatMapperProject>";
    engine::LogCapture log;
    auto project = Importer::ReadText(xml);
    ASSERT_EQ(project->actors().size(), 1u);
    // Only the predefined entities are replaced; others stay as written and nothing is read.
    EXPECT_EQ(project->actors()[0].Name(), "&secret;&big;");
    // Shows that references are still decoded in the same document: &amp;amp; becomes a plain
    // ampersand.
    EXPECT_EQ(project->actors()[0].fields.LookupValue("Description"), "a & b");
    EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}
