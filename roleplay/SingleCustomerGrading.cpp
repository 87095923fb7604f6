/*
 * Turns the player's answers into points, result lines and per-skill records, going by the title
 * and grade of the entry each answer leads to. The skills must be loaded before answers are
 * recorded, and a menu must be verified before its choice is, because the result line quotes the
 * best answer noted then. Each scored answer enters the summary once and goes to recordScore once
 * per skill. Conversations marked as visited are spared the zero scores that
 * OnRecordRemainUserScore gives the rest.
 */
#include "roleplay/SingleCustomerGrading.h"

#include "engine/Debug.h"
#include "model/records/GameData.h"
#include "model/records/SkillData.h"
#include "platform/dialogue/Database.h"
#include "platform/dialogue/DialogueEntry.h"
#include "roleplay/ResponseGrade.h"
#include "roleplay/RolePlayFields.h"

#include <algorithm>

namespace roleplay {

namespace {

constexpr const char* kTAG = "RoleplayEntry";
constexpr const char* kDialogueText = "Dialogue Text";

std::string TitleOf(const dialogue::Response& response)
{
    return response.destinationEntry ? response.destinationEntry->Title() : std::string{};
}

bool Holds(const std::string& text, std::string_view code)
{
    return text.find(code) != std::string::npos;
}

ResponseGrade GradeOf(const dialogue::Response& response)
{
    return response.destinationEntry
               ? ResponseGrades::Parse(response.destinationEntry->LookupValue(fields::kResponseScore))
               : ResponseGrade::Other;
}

// The word after the title's last blank.
std::string LastWord(const std::string& title)
{
    // "Intro 7" gives "7"; a title without a blank comes back whole, and one ending in a blank
    // gives an empty string.
    const auto blank = title.find_last_of(' ');
    return blank == std::string::npos ? title : title.substr(blank + 1);
}

} // namespace

bool SingleCustomerGrading::IsGraded(const std::string& title)
{
    return Holds(title, "UC") || Holds(title, "GZC");
}

std::optional<dialogue::Response>
SingleCustomerGrading::QueryCorrectAnswer(const std::vector<dialogue::Response>& answers)
{
    for (const auto& answer : answers)
        if (GradeOf(answer) == ResponseGrade::A)
            return answer;
    return std::nullopt;
}

void SingleCustomerGrading::GetRoleplaySkills(const GameData* game)
{
    // Cleared first, so a later call replaces the list and a missing game leaves no old skills
    // behind. Null skills are dropped because RecordForEachSkill dereferences each one.
    _skills.clear();
    if (!game) {
        engine::Debug::LogWarning(std::string{kTAG} + ": no current game, so no skills to record");
        return;
    }
    for (const auto& skill : game->Skills)
        if (skill)
            _skills.push_back(skill);
}

void SingleCustomerGrading::OnVerifyUserChoiceNode(const std::vector<dialogue::Response>& answers)
{
    // An empty menu also passes this test and resets the noted answer to none, as does a graded
    // menu without an "A".
    if (std::all_of(answers.begin(), answers.end(),
                    [](const dialogue::Response& answer) { return IsGraded(TitleOf(answer)); }))
        _correctEntryNodeResponse = QueryCorrectAnswer(answers);
}

void SingleCustomerGrading::OnRecordUserScore(const dialogue::Response& answer, const std::string& language)
{
    const std::string title = TitleOf(answer);
    // An answer without a destination has an empty title and stops here, which is why the entry
    // can be dereferenced further down.
    if (!IsGraded(title))
        return;
    const ResponseGrade grade = GradeOf(answer);
    // An answer the project leaves ungraded neither costs nor earns anything, as in the session
    // role-play.
    if (grade == ResponseGrade::Empty) {
        engine::Debug::LogWarning(std::string{kTAG} + ": answer \"" + title + "\" has no grade; not scored");
        return;
    }
    // Counted only after both early returns, so skipped answers leave no gap in the numbers shown
    // on the result lines.
    ++_interactionCount;
    engine::Debug::Log("<color=blue> User Choice ContentfulId: </color>" + title);
    const dialogue::DialogueEntry& entry = *answer.destinationEntry;
    const std::string content = " " + std::to_string(_interactionCount);
    const std::string selection = entry.fields.LookupLocalized(kDialogueText, language);
    const std::string reasoning = entry.fields.LookupLocalized(fields::kInteractionFeedback, language);
    std::string correct;
    // Stays empty when the last graded menu had no "A" answer.
    if (_correctEntryNodeResponse && _correctEntryNodeResponse->destinationEntry)
        correct =
            _correctEntryNodeResponse->destinationEntry->fields.LookupLocalized(kDialogueText, language);

    int points = 0;
    std::shared_ptr<FeedbackModel> line;
    switch (grade) {
    case ResponseGrade::A:
        points = 2;
        line = std::make_shared<FeedbackModel>(SimFeedbackType::Good, content, selection, std::string{},
                                               reasoning);
        break;
    case ResponseGrade::B:
        points = 1;
        line =
            std::make_shared<FeedbackModel>(SimFeedbackType::Average, content, selection, correct, reasoning);
        break;
    case ResponseGrade::C:
        line = std::make_shared<FeedbackModel>(SimFeedbackType::Bad, content, selection, correct, reasoning);
        break;
    // An unknown grade gets no result line, yet still counts as 0 of 2 points below.
    default:
        engine::Debug::LogError(std::string{kTAG} + ": " + kInvalidGrade);
        break;
    }
    RecordForEachSkill(title, points);
    // Added once however many skills there are: answers graded A, B and C pass in 2, 1 and 0, so 3
    // points out of 6.
    _summary.AddScore(points, kMaxPoints);
    if (line && pushFeedback)
        pushFeedback(0, line);
}

void SingleCustomerGrading::OnRecordRemainUserScore(const dialogue::Database& database)
{
    for (const auto& conversation : database.conversations()) {
        // Visited conversations were scored through their answers. The ones added here are not
        // marked, so a second call would count them again.
        if (std::find(_conversationsVisited.begin(), _conversationsVisited.end(), conversation.id) !=
            _conversationsVisited.end())
            continue;
        // A conversation titled "Intro 7" is recorded as "UC 7C" with 0 points.
        RecordForEachSkill("UC " + LastWord(conversation.Title()) + "C", 0);
        _summary.AddScore(0, kMaxPoints);
    }
}

void SingleCustomerGrading::OnRecordUserScoreDebug(const dialogue::Response& answer)
{
    const std::string title = TitleOf(answer);
    // An "A" followed by a "B" turns the chain into "START->1->2". A "UC" answer with another
    // grade adds nothing, but the chain is still logged.
    if (Holds(title, "UC")) {
        switch (GradeOf(answer)) {
        case ResponseGrade::A:
            _debugChainOfResponse += "->1";
            break;
        case ResponseGrade::B:
            _debugChainOfResponse += "->2";
            break;
        case ResponseGrade::C:
            _debugChainOfResponse += "->3";
            break;
        default:
            break;
        }
    } else if (Holds(title, "TD")) {
        _debugChainOfResponse += "->1";
    } else if (Holds(title, "RC")) {
        _debugChainOfResponse += "->" + title;
    } else {
        return;
    }
    engine::Debug::Log(_debugChainOfResponse);
}

void SingleCustomerGrading::MarkVisited(int conversationId)
{
    // Each id is kept once, in the order of the first visit.
    if (std::find(_conversationsVisited.begin(), _conversationsVisited.end(), conversationId) ==
        _conversationsVisited.end())
        _conversationsVisited.push_back(conversationId);
}

void SingleCustomerGrading::RecordForEachSkill(const std::string& contentId, int points)
{
    // The summary is updated by the callers, so the score still adds up when no records are made.
    if (!recordScore)
        return;
    for (const auto& skill : _skills) {
        recordScore(contentId, points, kMaxPoints, skill->ContentfulId);
        engine::Debug::Log("Role play skill id: " + skill->ContentfulId);
    }
}

} // namespace roleplay
