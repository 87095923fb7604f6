/*
 * Checks the text helpers behind the notes: reading ids, splitting delimited text, reading saved
 * mission data, choosing what may go into a page call, and building a row's title. They are called
 * directly on plain values, without a scene or server, and the readers answer with an empty
 * optional for input they refuse.
 */
#include "model/notes/NoteItemModelV2.h"
#include "webviews/notes/NoteData.h"
#include "webviews/notes/NoteItemPresenter.h"

#include <gtest/gtest.h>

namespace {

TEST(NoteData, IdsAreReadWholeAndNeverCutShort)
{
    // The largest signed 32-bit value still fits; one more is refused, not wrapped, and needs the
    // 64-bit reader.
    EXPECT_EQ(NoteData::Id32("2147483647"), 2147483647);
    EXPECT_EQ(NoteData::Id32("2147483648"), std::nullopt);
    EXPECT_EQ(NoteData::Id64("2147483648"), 2147483648LL);
    for (const char* bad : {"", "12a", " 12", "-", "1.5"}) {
        EXPECT_EQ(NoteData::Id32(bad), std::nullopt) << bad;
        EXPECT_EQ(NoteData::Id64(bad), std::nullopt) << bad;
    }
    // Empty fields are kept, so later fields hold their position: four separators give five
    // fields.
    EXPECT_EQ(NoteData::Split("VirtualCoachNotes;31;;;u", ';'),
              (std::vector<std::string>{"VirtualCoachNotes", "31", "", "", "u"}));
}

TEST(NoteData, SavedDataAndMembersReadAsText)
{
    // An object comes back as compact text, a string as its own content without the outer quotes,
    // and a null member reads like an absent one.
    auto data = nlohmann::json::parse(R"({"1": {"a": 1}, "2": "{\"b\":2}", "3": 7, "4": null})");
    EXPECT_EQ(NoteData::MissionDataText(data, "1"), R"({"a":1})");
    EXPECT_EQ(NoteData::MissionDataText(data, "2"), R"({"b":2})");
    EXPECT_EQ(NoteData::MissionDataText(data, "3"), "7");
    EXPECT_EQ(NoteData::MissionDataText(data, "4"), std::nullopt);
    EXPECT_EQ(NoteData::MissionDataText(data, "5"), std::nullopt);
    // What goes into a page call must be a JSON object or array, never code.
    EXPECT_EQ(NoteData::JsonLiteral(R"({"x": [1]})"), R"({"x": [1]})");
    EXPECT_EQ(NoteData::JsonLiteral("[1,2]"), "[1,2]");
    // The last case starts as a valid object, so the whole text has to parse, not just its
    // beginning.
    for (const char* code : {"alert(1)", "\"text\"", "12", "", "{\"x\":1});alert(1);({"})
        EXPECT_EQ(NoteData::JsonLiteral(code), std::nullopt) << code;
}

TEST(NoteRowTitle, TypeTextAndTheMonthFirstDate)
{
    struct Case {
        const char* type;
        const char* date;
        const char* title;
    };
    // Without a language table the type text falls back to the type itself.
    const Case cases[] = {
        {"Review", "3/4/2021", "Review - 03/04/2021"},
        {"Meeting", "12/1/2026", "Meeting - 12/01/2026"},
        {"meeting", "12/1/2026", "meeting - 12/01/2026"},
        {"Action", "2021-03-04T10:00:00", "Action - 03/04/2021"},
        {"Survey", "not a date", "Survey"},
        {"Survey", "", "Survey"},
    };
    // Dates are padded, so 3/4/2021 becomes 03/04/2021; without a readable date the dash goes too.
    for (const auto& c : cases) {
        NoteItemModelV2 note;
        note.Type = c.type;
        note.CompletedDate = c.date;
        EXPECT_EQ(NoteItemPresenter::Title(note), c.title) << c.type << " " << c.date;
    }
}

} // namespace
