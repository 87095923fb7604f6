/*
 * Checks which answers and media a question record reports once its JSON is parsed, and in what
 * order. Read parses a text and then calls InitAssets, so the getters under test work on assets
 * made from the parsed URLs. Urls and Answers flatten the resulting pointer lists into strings,
 * which lets a test compare content and order in one step. Tests that fill a record by hand use
 * Response to make answers with known ids.
 */
#include "model/records/QnA2DRolePlayGame.h"
#include "model/records/QnAListening.h"
#include "model/records/QnAMatching.h"
#include "model/records/QnAMultipleChoiceImage.h"
#include "model/records/QnAMultipleChoiceText.h"
#include "model/records/QnASortBubble.h"
#include "model/records/QnASortSwipe.h"
#include "model/records/RoundData.h"
#include "platform/json/JsonRecord.h"

#include <gtest/gtest.h>

using platform::json::JsonRecord;

namespace {

template <class Record> Record Read(const char* text)
{
    Record record;
    auto status = JsonRecord::Parse(text, record);
    EXPECT_TRUE(status) << status.error();
    record.InitAssets();
    return record;
}

std::vector<std::string> Urls(const AssetList& assets)
{
    std::vector<std::string> urls;
    for (auto& asset : assets)
        urls.push_back(asset->url);
    return urls;
}

std::vector<std::string> Answers(const ResponseList& responses)
{
    std::vector<std::string> answers;
    for (auto& response : responses)
        answers.push_back(response->Answer);
    return answers;
}

std::shared_ptr<ResponseData> Response(std::string id, std::string answer)
{
    auto response = std::make_shared<ResponseData>();
    response->ContentfulId = std::move(id);
    response->Answer = std::move(answer);
    return response;
}

} // namespace

TEST(QuestionRecords, TextQuestionListsItsAnswerAndContextPictures)
{
    auto question = Read<QnAMultipleChoiceText>(
        R"({"contentfulId":"q1","question":"Q?","correctResponse":{"answer":"A","imageUrl":"//i/a.png",
            "contextImageUrl":"//i/a-ctx.jpg"},"responses":[],"contextImageUrl":"//i/ctx.png"})");
    // Responses leaves the correct answer out, so it is empty here, while GetResponses adds that
    // answer. In the URLs below a .png gets ?fm=jpg&q=50 and a .jpg gets just ?q=50.
    EXPECT_TRUE(question.Responses.empty());
    EXPECT_EQ(Answers(question.GetResponses()), std::vector<std::string>{"A"});
    EXPECT_EQ(
        Urls(question.GetContentfulAssets()),
        (std::vector<std::string>{"//i/a.png?fm=jpg&q=50", "//i/a-ctx.jpg?q=50", "//i/ctx.png?fm=jpg&q=50"}));

    for (const char* text : {R"({"CorrectResponse":{"Answer":"A"},"ContextImageUrl":""})",
                             R"({"CorrectResponse":{"Answer":"A"}})"}) {
        auto plain = Read<QnAMultipleChoiceText>(text);
        EXPECT_FALSE(plain.GetContextImage()) << text;
        EXPECT_TRUE(plain.GetContentfulAssets().empty()) << text;
    }
}

TEST(QuestionRecords, PhotoQuestionListsTheWrongAnswersFirst)
{
    auto question = Read<QnAMultipleChoiceImage>(
        R"({"CorrectResponse":{"Answer":"A","ImageUrl":"//i/a.png"},
            "Responses":[{"Answer":"B","ImageUrl":"//i/b.png"},{"Answer":"C","ImageUrl":"//i/c.jpg"}]})");
    EXPECT_EQ(Answers(question.GetResponses()), (std::vector<std::string>{"B", "C", "A"}));
    EXPECT_EQ(Urls(question.GetContentfulAssets()),
              (std::vector<std::string>{"//i/b.png?fm=jpg&q=50", "//i/c.jpg?q=50", "//i/a.png?fm=jpg&q=50"}));

    // With no correct answer set, the list comes back empty even though one wrong answer is held,
    // rather than offering wrong choices alone.
    QnAMultipleChoiceImage noCorrect;
    noCorrect.Responses = {Response("r", "B")};
    EXPECT_TRUE(noCorrect.GetResponses().empty());
}

TEST(QuestionRecords, ListeningAndRolePlayMediaComeFromTheirGetters)
{
    // The wrong answers are plain strings here, not objects. GetResponses stays empty and the
    // correct answer's picture is left out of the assets. Both context URLs pass unchanged, the
    // .png included.
    auto listening = Read<QnAListening>(
        R"({"CorrectResponse":{"Answer":"A","ImageUrl":"//i/unused.png"},"Responses":["B","C"],
            "ContextAudioUrl":"//a/clip.ogg","ContextAvatarUrl":"//i/speaker.png"})");
    EXPECT_TRUE(listening.GetResponses().empty());
    EXPECT_EQ(Urls(listening.GetContentfulAssets()),
              (std::vector<std::string>{"//a/clip.ogg", "//i/speaker.png"}));

    auto step = Read<QnA2DRolePlayGame>(
        R"({"StepName":"Open","CorrectResponse":{"Answer":"A"},"Responses":["B","C"],
            "ContextImageUrl":"//i/ctx.png","QuestionBannerImageUrl":"//i/qb.png","ResponseBannerImageUrl":""})");
    // The banners are made even of an empty URL, without conversion.
    EXPECT_EQ(Urls(step.GetContentfulAssets()),
              (std::vector<std::string>{"//i/ctx.png?fm=jpg&q=50", "//i/qb.png", ""}));

    auto bubble = Read<QnASortBubble>(
        R"({"TopBucket":"T","TopResponse":["t"],"MiddleResponse":[],"BottomResponse":[]})");
    EXPECT_TRUE(bubble.GetContentfulAssets().empty());
}

TEST(QuestionRecords, SwipeUpdateResponsesResortsByIdInTheGivenOrder)
{
    QnASortSwipe question;
    auto l1 = Response("l1", "x1"), l2 = Response("l2", "x2"), r1 = Response("r1", "y1");
    question.LeftResponse = {l1, l2};
    question.RightResponse = {r1};
    EXPECT_EQ(Answers(question.GetResponses()), (std::vector<std::string>{"x1", "x2", "y1"}));

    // Id l1 now sits on both sides with different answers. Each side takes from the given list the
    // ids it already holds, in that order: r1, l2, zz, l1 gives left l2, l1 and right r1, l1. The
    // passed objects replace the held ones, so "also right" becomes "x1", and zz, known to neither
    // side, is dropped.
    question.RightResponse.push_back(Response("l1", "also right"));
    question.UpdateResponses({r1, l2, Response("zz", "stranger"), l1});
    EXPECT_EQ(Answers(question.LeftResponse), (std::vector<std::string>{"x2", "x1"}));
    EXPECT_EQ(Answers(question.RightResponse), (std::vector<std::string>{"y1", "x1"}));
}

TEST(QuestionRecords, RoundFindsPairsByExactId)
{
    RoundData round;
    auto status = JsonRecord::Parse(
        R"({"roundId":"r1","questionsAnswers":[{"ContentfulId":"Pair-1","Question":"b1","Response":{"Answer":"f1"}},
            {"ContentfulId":"Pair-2","Question":"b2","Response":{"Answer":"f2"}}]})",
        round);
    ASSERT_TRUE(status) << status.error();
    // The lookup returns the base question type, so the cast also proves that the round built
    // matching pairs. JSON keys are accepted as contentfulId or ContentfulId, but id values are
    // compared exactly: pair-2 finds nothing.
    auto found = std::dynamic_pointer_cast<QnAMatching>(round.FindQuestionAndAnswerData("Pair-2"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Response->Answer, "f2");
    EXPECT_FALSE(round.FindQuestionAndAnswerData("pair-2"));
    EXPECT_FALSE(round.FindQuestionAndAnswerData("none"));
}

TEST(QuestionRecords, AValueOfTheWrongKindIsAClearError)
{
    QnAMultipleChoiceText question;
    // A string stands where an object belongs. The error has to name the field, so that a bad text
    // can be traced to its key.
    auto status = JsonRecord::Parse(R"({"CorrectResponse":"A","Responses":["B"]})", question);
    EXPECT_FALSE(status);
    EXPECT_NE(status.error().find("CorrectResponse"), std::string::npos) << status.error();
}
