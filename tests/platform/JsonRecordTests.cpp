/*
 * Checks how JsonRecord turns JSON into records and back, using the models from RecordModels.h.
 * Parse takes a text and Read a finished nlohmann tree; both fill a record the caller owns and
 * return a status that carries the error text on failure. Write and Dump go the other way, to a
 * string. The earlier tests pin down single rules of key matching, conversion and output. The last
 * one runs a long list of texts through both ways of reading and holds them to the same result, so
 * the two must change together.
 */
#include "RecordModels.h"

#include <gtest/gtest.h>

using namespace testmodels;
using platform::json::JsonRecord;

TEST(JsonRecord, ReadsKeysInAnyCaseIgnoresUnknownKeysAndKeepsDefaults)
{
    GameData game;
    // Set before the parse so that a null which reset the field would show. 2.5 is exact in
    // binary, so the plain comparison below holds.
    game.Weight = 2.5f;
    // Blanks around the session number and around the name Matching must be dropped before either
    // is converted.
    auto status = JsonRecord::Parse(R"({"databaseID": 7, "NAME": "Quiz", "gametemplatetype": "Matching",
        "trainingSessionId": " 1234567890123 ", "Weight": null, "Unknown": {"deep": [1, 2]},
        "gameType": " Matching ", "questionsanswers": [{"question": "Q1", "pairs": ["a", "b"]}],
        "ChatMapperSims": "ignored"})",
                                    game);
    ASSERT_TRUE(status) << status.error();
    EXPECT_EQ(game.DatabaseId, 7);
    EXPECT_EQ(game.Name, "Quiz");
    EXPECT_EQ(game.TrainingSessionId, 1234567890123); // decimal text where the field allows it
    EXPECT_EQ(game.Weight, 2.5f);                     // null keeps the default
    EXPECT_EQ(game.GameType, GameTypeDefine::Matching);
    // The key is present in the text, yet the field stays empty: this field takes no part in
    // reading, nor in writing, as the test of Write shows.
    EXPECT_EQ(game.ChatMapperSims, "");
    ASSERT_EQ(game.QuestionsAnswers.size(), 1u);
    // The list holds pointers to a base type, so the cast is what tells which question type the
    // reader created.
    auto matching = std::dynamic_pointer_cast<MatchingQuestionData>(game.QuestionsAnswers[0]);
    ASSERT_TRUE(matching); // chosen by the game's kind, read after the other fields
    EXPECT_EQ(matching->Question, "Q1");
    EXPECT_EQ(matching->Pairs, (std::vector<std::string>{"a", "b"}));

    // Here the list stands before GameType in the text, and the kind is the number 0 instead of a
    // name. The question must still not become a MatchingQuestionData, so its type cannot be
    // settled at the moment the list is met.
    GameData other;
    ASSERT_TRUE(JsonRecord::Parse(
        R"({"QuestionsAnswers": [{"Question": "Q2", "Pairs": ["x"]}], "GameType": 0})", other));
    EXPECT_FALSE(std::dynamic_pointer_cast<MatchingQuestionData>(other.QuestionsAnswers[0]));
    EXPECT_EQ(other.GameType, GameTypeDefine::MultipleChoiceText);
}

TEST(JsonRecord, ExactSpellingWinsOverOtherCase)
{
    // To JSON these are two different keys, so both reach the record and the reader has to choose
    // between them.
    ModelBase record;
    ASSERT_TRUE(JsonRecord::Parse(R"({"databaseid": 1, "DatabaseId": 2})", record));
    EXPECT_EQ(record.DatabaseId, 2);
}

// Keys that share their first letters with others, and objects with more keys than most.
TEST(JsonRecord, KeysSharingLongPrefixesFindTheirFieldsInObjectsOfAnySize)
{
    // Without filler the object is small; with 40 it gains the keys trainingSession0 to
    // trainingSession39, which share fifteen letters with the wanted key. The outcome must not
    // depend on which size is read.
    for (int filler : {0, 40}) {
        SCOPED_TRACE(filler);
        nlohmann::json in = nlohmann::json::object();
        for (int i = 0; i < filler; ++i)
            in["trainingSession" + std::to_string(i)] = i;
        // Near misses: one letter longer and one letter shorter than the field's name. Matching by
        // prefix alone would take 5 or 6 for the session.
        in["trainingSessionIdX"] = 5;
        in["trainingsessioni"] = 6;
        // No exact spelling: the first in the object's order.
        in["TRAININGSESSIONID"] = "111";
        // The declared name is TrainingSessionId, so neither spelling is exact. The tree sorts its
        // keys by bytes and 'T' comes before 't', which makes 111 the answer although both keys
        // fit.
        in["trainingSessionId"] = "222";
        in["gameTemplateType"] = "Matching";
        // The exact spelling wins.
        in["databaseid"] = 4;
        in["DatabaseId"] = 3;
        GameData game;
        auto status = JsonRecord::Read(in, game);
        ASSERT_TRUE(status) << status.error();
        EXPECT_EQ(game.TrainingSessionId, 111);
        EXPECT_EQ(game.GameTemplateType, "Matching");
        EXPECT_EQ(game.DatabaseId, 3);
        EXPECT_EQ(game.Name, std::nullopt);
    }
}

TEST(JsonRecord, ValuesOfTheWrongKindFailWithThePath)
{
    // The message is a fragment looked for anywhere in the error, so a case may name the full path
    // or just the reason.
    struct Case {
        const char* json;
        const char* message;
    };
    // Leniency belongs to the field: DatabaseId refuses the text "7", while TrainingSessionId
    // takes decimal text and fails here because of the trailing x. 4294967296 is two to the power
    // of 32; cut to 32 bits it would quietly become 0, hence the range check.
    const Case cases[] = {
        {R"({"Games": [{"DatabaseId": "7"}]})",
         ".Games[0].DatabaseId: expected a whole number, found string"},
        {R"({"Games": [{"DatabaseId": 4294967296}]})", ".Games[0].DatabaseId: number out of range"},
        {R"({"Games": [{"TrainingSessionId": "12x"}]})", "not a whole number: \"12x\""},
        {R"({"Games": [{"GameType": "Nope"}]})", "not a known value"},
        {R"({"Games": {}})", ".Games: expected a list, found object"},
        {R"({"Names": {"one": "x"}})", "key is not a whole number"},
        {R"({"AwardTime": "yesterday"})", ".AwardTime: not a date"},
        {R"({"Small": 300})", "number out of range"},
        {R"({"Flag": 1})", "expected true or false"},
        {R"([1])", "expected an object"},
        {R"({"Games": [)", "not valid JSON"},
    };
    for (auto& c : cases) {
        // A new model for each case, so that nothing a failed parse has already filled in carries
        // over to the next.
        CoreModel model;
        auto status = JsonRecord::Parse(c.json, model);
        ASSERT_FALSE(status) << c.json;
        EXPECT_NE(status.error().find(c.message), std::string::npos) << c.json << " -> " << status.error();
    }
}

TEST(JsonRecord, LenientScalarsAsTheBackendSendsThem)
{
    // A number is taken for the text field Name, and 3.0 for a whole-number field because it has
    // no fraction. The null in the list keeps its place, which gives two games. The time is moved
    // to UTC: 10:15:30.5 at +07:00 is 03:15:30.5.
    CoreModel model;
    ASSERT_TRUE(JsonRecord::Parse(R"({"Games": [{"Name": 12, "DatabaseId": 3.0}, null],
        "AwardTime": "2021-03-09T10:15:30.5+07:00", "Doubled": 8, "Ratio": 1})",
                                  model));
    EXPECT_EQ(model.Games.at(0).Name, "12");
    EXPECT_EQ(model.Games.at(0).DatabaseId, 3);
    EXPECT_EQ(model.Games.size(), 2u);
    EXPECT_EQ(model.AwardTime->ToIsoString(), "2021-03-09T03:15:30.5Z");
    // Doubled has no value of its own to compare: the 8 from the text ends up as 4 in
    // _guidelinesVersion.
    EXPECT_EQ(model._guidelinesVersion, 4); // through the property's setter
    EXPECT_EQ(model.Ratio, 1.0);
}

TEST(JsonRecord, WritesDeclaredNamesInDeclarationOrderCompact)
{
    // Name is left unset and must appear as null instead of being dropped. Weight must come out as
    // 0.1: widened to a double first, it would print as 0.10000000149011612.
    GameData game;
    game.DatabaseId = 5;
    game.GameTemplateType = "Matching";
    game.Weight = 0.1f;
    game.TrainingSessionId = -3;
    game.GameType = GameTypeDefine::Matching;
    auto question = std::make_shared<MatchingQuestionData>();
    question->Question = "Wie geht's? \"ja\" 你好";
    question->Pairs = {"a"};
    game.QuestionsAnswers = {question, nullptr};
    game.ChatMapperSims = "not written";
    // The kind is written as its number, 6, though reading also takes the name. A null question
    // stays in the list as null, and text outside ASCII is written as it is, with just the quotes
    // escaped.
    EXPECT_EQ(
        JsonRecord::Write(game),
        R"({"Name":null,"GameTemplateType":"Matching","DatabaseId":5,"Weight":0.1,"TrainingSessionId":-3,)"
        R"("GameType":6,"QuestionsAnswers":[{"DatabaseId":0,"Question":"Wie geht's? \"ja\" 你好","Pairs":["a"]},null]})");
}

TEST(JsonRecord, IndentedBodiesAndInvalidUtf8)
{
    // An ordered_json keeps the order of insertion; a plain json would sort isCompleted before
    // moduleId. The empty list stays on one line even when indented.
    nlohmann::ordered_json body;
    body["moduleId"] = 12;
    body["isCompleted"] = true;
    body["items"] = nlohmann::ordered_json::array();
    EXPECT_EQ(JsonRecord::Dump(body, 2),
              "{\n  \"moduleId\": 12,\n  \"isCompleted\": true,\n  \"items\": []\n}");
    // The byte 0xFF never occurs in UTF-8. It is replaced by U+FFFD, the bytes EF BF BD, where
    // nlohmann's default dump would throw.
    GroupData group;
    group.Title = "bad \xff byte";
    EXPECT_EQ(JsonRecord::Write(group), "{\"Title\":\"bad \xEF\xBF\xBD byte\",\"Items\":[]}");
}

// The text is read where it lies; it must read exactly as its tree does, refusals included.
TEST(JsonRecord, TheTextReadsAsItsTreeDoes)
{
    // Used below as the value of an unknown key, which must be skipped without running out of
    // stack, and once with a bracket too many.
    const std::string deep = std::string(10000, '[') + std::string(10000, ']');
    // For the case variants, FLAG sorts before flag, so Flag becomes true, and the escaped key
    // spells Big. The text with a zero byte needs its length: 14 characters of object, the zero
    // and 5 more make 20, where a plain literal would end at the zero.
    const std::string texts[] = {
        R"({"Games": [{"Name": "a\"b\\c\/d\b\f\n\r\t\u00e9\u4F60\ud83d\ude00", "DatabaseId": -0}],
            "Names": {"2": "two", "1": null, "2": "again"}, "Lists": {"b": [1, -2], "a": []},
            "Flag": true, "Small": -128, "Ratio": 1e-400, "Big": 18446744073709551615,
            "CurrentGroup": {"Title": 5, "Items": [1, 2.0]}, "Groups": [null, {"title": "g"}],
            "NoneText": null, "EmptyText": "", "currentguidelinesversion": 3, "Doubled": 10})",
        // Case variants and keys given twice: the exact spelling, else the first in byte order;
        // the last of a key given twice. Escaped keys match as their text.
        R"({"flag": false, "FLAG": true, "Ratio": 1, "Ratio": 2, "ratio": 3, "B\u0069g": 7})",
        R"({"RATIO": 4, "rAtio": 5, "Small": 1, "small": 2, "Small": 3})",
        "\xEF\xBB\xBF  {\"Flag\": true} \r\n",
        std::string("{\"Flag\": true}\0 rest", 20),
        R"({"Unknown": [{"x": {"y": [true, false, null, "}]\"", -1.5E+3]}}], "Flag": true})",
        R"({"Unknown": )" + deep + R"(, "Small": 9})",
        // Kinds that do not fit, in the order the fields are declared.
        R"({"Small": "1", "Games": 3})",
        R"({"Games": [{"DatabaseId": 2147483648}]})",
        R"({"Big": -1})",
        R"({"Big": 18446744073709551616})",
        R"({"Ratio": "1"})",
        R"({"Names": {"x": "y"}})",
        R"({"Lists": {"a": [1.5]}})",
        R"({"Games": [{"GameType": 99999999999}]})",
        R"({"CurrentGroup": []})",
        R"({"Games": [[]]})",
        R"({"NoneText": {}})",
        R"({"Flag": "true"})",
        // Texts a tree parse refuses.
        "",
        "   ",
        "nul",
        R"({"a": 1,})",
        R"({"a" 1})",
        "[1] [2]",
        R"({"a": 01})",
        R"({"a": 1.})",
        R"({"a": -})",
        R"({"a": 1e999})",
        R"({"a": -1e999})",
        R"({"a": "\x"})",
        R"({"a": "\u12"})",
        R"({"a": "\udc00"})",
        R"({"a": "\ud800x"})",
        R"({"a": "\ud800\u0041"})",
        "{\"a\": \"\x01\"}",
        "{\"a\": \"\xC0\x80\"}",
        "{\"a\": \"\xED\xA0\x80\"}",
        "{\"a\": \"\xF4\x90\x80\x80\"}",
        "{\"a\": \"\xE2\x82\"}",
        "{\"a\": \"open",
        "{\"a\": [1, 2",
        "{\"a\": tru}",
        "{'a': 1}",
        "{\"a\": 1} // note",
        deep + "]",
        // Answers that are not an object of the record.
        R"("text")",
        "42",
        "[1]",
        "null",
        R"({"Games": {"DatabaseId": 1}})",
        R"({"Lists": [1]})",
        // Whole numbers as the tree keeps them: too large ones become doubles.
        R"({"Games": [{"DatabaseId": 3.0, "Name": 1e2, "TrainingSessionId": " 12 "}], "Small": -0.0})",
        R"({"Big": 1e3, "Ratio": -9223372036854775809, "Doubled": 4.5})",
    };
    for (const std::string& text : texts) {
        // Cut to 120 characters, or the deeply nested texts would flood the output of a failure.
        SCOPED_TRACE(text.substr(0, 120));
        CoreModel fromText;
        auto textStatus = JsonRecord::Parse(text, fromText);
        CoreModel fromTree;
        // With exceptions off, a refused text gives a discarded value. It is turned into the same
        // failure Parse reports, so that the error texts can be compared word for word below.
        auto tree = nlohmann::json::parse(text, nullptr, false);
        auto treeStatus =
            tree.is_discarded() ? platform::Status::Fail("not valid JSON") : JsonRecord::Read(tree, fromTree);
        // The message shows the error of whichever side failed. Past this line both have failed or
        // both have succeeded, which the branch below relies on.
        ASSERT_EQ(static_cast<bool>(textStatus), static_cast<bool>(treeStatus))
            << (textStatus ? treeStatus.error() : textStatus.error());
        // After a failure just the errors are compared, not what the models hold by then. After a
        // success the written forms stand in for a comparison field by field.
        if (!textStatus)
            EXPECT_EQ(textStatus.error(), treeStatus.error());
        else
            EXPECT_EQ(JsonRecord::Write(fromText), JsonRecord::Write(fromTree));
    }
}
