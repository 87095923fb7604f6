/*
 * Checks the knowledge base helpers without opening a screen: keyword search over names and tags,
 * the texts and file places of single items, category order, and the folder and download plan of a
 * coaching item. Most checks are calls on plain models compared with exact strings, where an empty
 * optional stands for input that is refused. The coaching file test is the one that touches the
 * disk, and its steps build on each other: a task is prepared first, then asked what is missing,
 * then asked again once the files exist.
 */
#include "model/knowledge/AskVoxlaItemModel.h"
#include "model/records/TaskItemModel.h"
#include "platform/testing/TestDevice.h"
#include "progress/knowledge/AskVoxlaDetailPresenter.h"
#include "progress/knowledge/AskVoxlaItemPresenter.h"
#include "progress/knowledge/CoachingFiles.h"
#include "progress/knowledge/KnowledgeSearch.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// One search and its expected answer; the keyword and name are also printed when a row fails,
// since the loop runs through all rows in one test.
struct MatchCase {
    const char* keyword;
    const char* name;
    std::vector<std::string> tags;
    bool matches;
};

TEST(KnowledgeSearch, MatchesNamesByTheWordsInOrderAndTagsInsideTheKeyword)
{
    // Names and tags are matched in opposite directions. The keyword's words must occur in the
    // name, in order, with anything between them, so "negotiation of soft skills" matches and
    // "skills negotiation" does not. A tag must occur inside the keyword: "price objection"
    // contains the tag "price", while "pri" is shorter than the tag and fails. An empty keyword
    // matches even an empty name.
    const MatchCase cases[] = {
        {"", "Anything", {}, true},
        {"", "", {}, true},
        {"skills", "Negotiation Skills", {}, true},
        {"negotiation skills", "Negotiation skills", {}, true},
        {"negotiation skills", "negotiation of soft skills", {}, true},
        {"negotiation skills", "skills negotiation", {}, false},
        {"SKILLS", "negotiation skills", {}, true},
        {"price objection", "Handling doubts", {"price"}, true},
        {"pri", "Handling doubts", {"price"}, false},
        {"pricing", "", {"guideline"}, false},
        // Pattern characters are only characters: "((" is no pattern error, and "." no wildcard.
        {"((", "Brackets ((", {}, true},
        {"((", "Brackets", {}, false},
        {"((", "Brackets", {"(("}, true},
        {"a.c", "abc", {}, false},
        {"a.c", "a.c files", {}, true},
        {"x+", "xxxx", {}, false},
    };
    for (const auto& c : cases) {
        KnowledgeSearch search{c.keyword};
        EXPECT_EQ(search.IsMatch(c.name, c.tags), c.matches) << "'" << c.keyword << "' on '" << c.name << "'";
    }
}

TEST(KnowledgeSearch, BuildsTheDocumentedPatternAndCapsTheKeyword)
{
    // The keyword is split before each space and the space stays with the word after it, so the
    // second group is "( skills)" and "softskills" alone would not satisfy it.
    EXPECT_EQ(KnowledgeSearch{"negotiation skills"}.Pattern(), "(negotiation)+.*( skills)+");
    const std::string longWord(400, 'a');
    KnowledgeSearch capped{longWord};
    EXPECT_EQ(capped.Pattern(), "(" + std::string(KnowledgeSearch::kMaxKeywordBytes, 'a') + ")+");
    // Only the capped part of the keyword takes part in the match, so a name of 200 letters is
    // found although 400 were typed.
    EXPECT_TRUE(capped.IsMatch(std::string(200, 'a'), {}));
    // A multi-byte character at the cut is not split.
    const std::string wide = std::string(127, 'a') + "é";
    // In UTF-8 the accented letter takes bytes 128 and 129. The cap falls before its end, so the
    // whole letter is dropped and the 127 plain ones stay.
    EXPECT_EQ(KnowledgeSearch{wide}.Pattern(), "(" + std::string(127, 'a') + ")+");
}

TEST(KnowledgeItemTexts, CoachNoteRowTheOpenStringAndTheGuidelineFile)
{
    AskVoxlaItemModel note;
    note.MissionName = "Coach practice";
    note.CompletedDate = "3/4/2021 10:00";
    note.TaskId = "31";
    note.UserMissionDataId = "1";
    note.Url = "//host/pages/vcnote/v1/coach-note.zip";
    // The row keeps the date alone: the time is dropped, and day and month are padded to two
    // digits.
    EXPECT_EQ(AskVoxlaItemPresenter::NoteRowText(note, "en-US"),
              "<b>Coach practice</b>\n<size=40>03/04/2021</size>");
    note.CompletedDate = "yesterday";
    // A date that cannot be read gives no row text at all, rather than a row with a blank or raw
    // date.
    EXPECT_EQ(AskVoxlaItemPresenter::NoteRowText(note, "en-US"), std::nullopt);
    // The fields are joined by semicolons in a fixed order. The fourth is empty here but keeps its
    // separator, so the address stays in fifth place.
    EXPECT_EQ(AskVoxlaItemPresenter::CoachNoteOpenString(note),
              "VirtualCoachNotes;31;1;;//host/pages/vcnote/v1/coach-note.zip");

    ContentfulAsset pdf{"//host/sp/pkbpdf/h60/pricing.zip.pdf", false};
    // The name is built from two parts of the address, the folder two levels above the file and
    // the file name without ".zip". The "h60" level between them is left out.
    EXPECT_EQ(AskVoxlaItemPresenter::GuidelineFilePath("/data/askVoxla/Guidelines", pdf),
              "/data/askVoxla/Guidelines/pkbpdf_pricing.pdf");
    // A path already stored on the asset wins over the one derived from its address.
    pdf.filePath = "/data/elsewhere.pdf";
    EXPECT_EQ(AskVoxlaItemPresenter::GuidelineFilePath("/data/askVoxla/Guidelines", pdf),
              "/data/elsewhere.pdf");
    // The name stays one component of the folder: "../" climbs nowhere, a backslash is refused.
    ContentfulAsset climbing{"//host/sp/../h60/..", false};
    EXPECT_EQ(AskVoxlaItemPresenter::GuidelineFilePath("/data/askVoxla/Guidelines", climbing),
              "/data/askVoxla/Guidelines/.._..");
    ContentfulAsset hostile{"//host/sp/a\\b/h60/x.pdf", false};
    EXPECT_EQ(AskVoxlaItemPresenter::GuidelineFilePath("/data/askVoxla/Guidelines", hostile), std::nullopt);
}

TEST(KnowledgeDetail, CategoriesComeInCultureOrderWithTheEmptyOneFirst)
{
    AskVoxlaGroupModel group;
    // Byte order would put the capitals first and "éclairs" last. Culture order sorts the accented
    // letter with e, and puts lower case before upper case where the words are otherwise equal.
    // Spellings that differ only in case stay separate categories.
    for (const char* category : {"objections", "", "Closing", "éclairs", "closing", "Objections"}) {
        auto item = std::make_shared<AskVoxlaItemModel>();
        item->Category = category;
        group.Items.push_back(item);
    }
    EXPECT_EQ(AskVoxlaDetailPresenter::OrderedCategories(group, "en-US"),
              (std::vector<std::string>{"", "closing", "Closing", "éclairs", "objections", "Objections"}));
}

TEST(CoachingFiles, MissionNamesBecomeOneSafeFolder)
{
    // Slashes and backslashes are removed and the rest is kept, so "../up" becomes "..up". What
    // remains must be a real name: ".", ".." and anything left empty, such as "//", give no
    // folder.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"Coach practice", "/kb/Coach practice/"},
        {"../up", "/kb/..up/"},
        {"a/b\\c", "/kb/abc/"},
        {"..", std::nullopt},
        {".", std::nullopt},
        {"", std::nullopt},
        {"//", std::nullopt}};
    for (const auto& [name, folder] : cases)
        EXPECT_EQ(CoachingFiles::Folder("/kb/", name), folder) << name;
}

TEST(CoachingFiles, PreparedAddressesAndPlacesAndWhatIsMissing)
{
    platform::testing::TestDevice device;
    // The trailing slash is needed because the expected places below are formed by plain appending
    // to this string.
    const std::string kb = (device.folder() / "askVoxla").string() + "/";
    TaskItemModel task;
    task.MissionName = "Coach practice";
    task.XmlChatmapperUrl = "//host/sp/conv/h1/visit.xml";
    task.XmlAnimationUrl = "//host/sp/anim/h2/faces.xml";
    task.AudioArchiveUrl = "//host/sp/aud/h3/lines.zip";
    // Prepare changes the task itself: it completes the addresses and also settles the local
    // places that Missing looks at afterwards.
    ASSERT_TRUE(CoachingFiles::Prepare(task, kb, "http:"));
    EXPECT_EQ(task.XmlChatmapperUrl, "http://host/sp/conv/h1/visit.xml");
    // A second preparation (a cached task) keeps the scheme it has.
    ASSERT_TRUE(CoachingFiles::Prepare(task, kb, "http:"));
    EXPECT_EQ(task.XmlAnimationUrl, "http://host/sp/anim/h2/faces.xml");
    EXPECT_EQ(task.XmlChatmapper()->filePath, kb + "Coach practice/visit.xml");
    // The archive's place is its name without ".zip", because a folder of that name is what later
    // counts as the audio being there.
    EXPECT_EQ(task.AudioArchive()->filePath, kb + "Coach practice/lines");
    // A file the task has no address for gets an empty place, and it is not counted among the
    // three downloads below.
    EXPECT_EQ(task.FlashCardArchive()->filePath, "");

    auto plan = CoachingFiles::Missing(task, kb, nullptr);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->downloads.size(), 3u);
    std::filesystem::create_directories(kb + "Coach practice/lines");
    std::ofstream(kb + "Coach practice/visit.xml") << "<x/>";
    std::ofstream(kb + "Coach practice/faces.xml") << "<x/>";
    // The same task is asked again, so the answer follows what is on the disk now. An empty list
    // means nothing to fetch, which differs from having no plan, the result for an item that
    // cannot be played.
    plan = CoachingFiles::Missing(task, kb, nullptr);
    ASSERT_TRUE(plan);
    EXPECT_TRUE(plan->downloads.empty());

    TaskItemModel custom;
    custom.MissionName = "Coach practice";
    custom.CustomBaseUrl = "https://files.example";
    custom.XmlChatmapperUrl = "//host/sp/conv/h1/visit.xml?v=2";
    ASSERT_TRUE(CoachingFiles::Prepare(custom, kb, "http:"));
    // With a base address of its own, a task keeps only the file name: the host, the folders and
    // the query "?v=2" go, and the "http:" passed in is not used.
    EXPECT_EQ(custom.XmlChatmapperUrl, "https://files.example/visit.xml");
    // Without the face and audio files the item cannot play.
    EXPECT_FALSE(CoachingFiles::Missing(custom, kb, nullptr));
    // The copy is already fully prepared, so the mission name is the only thing left that can make
    // it fail.
    TaskItemModel nowhere = task;
    nowhere.MissionName = "..";
    EXPECT_FALSE(CoachingFiles::Prepare(nowhere, kb, "http:"));
}

} // namespace
