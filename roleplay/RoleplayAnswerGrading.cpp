/*
 * Turns each picked answer into points, a result line and score records, which leave through
 * callbacks the owner sets; an unset callback is skipped. SetCorrectAnswer must see a menu before
 * its pick is recorded, since lines for weaker answers quote the best one. MarkVisited notes the
 * conversations reached, and OnRecordRemainUserChoice scores the others at the end. The running
 * total counts a pick once, while records are made per skill.
 */
#include "roleplay/RoleplayAnswerGrading.h"

#include "engine/Debug.h"
#include "model/records/GameData.h"
#include "model/records/SkillData.h"
#include "platform/dialogue/Database.h"
#include "platform/dialogue/DialogueEntry.h"
#include "platform/dialogue/Response.h"
#include "platform/dialogue/Runtime.h"
#include "roleplay/ResponseGrade.h"
#include "roleplay/RolePlayFields.h"

#include <algorithm>

namespace roleplay {

namespace {

constexpr const char* kDialogueText = "Dialogue Text";

// A missing entry is Other, not Empty: Empty means no grade was given and the pick is skipped,
// while Other is handled as an invalid grade.
ResponseGrade GradeOf(const dialogue::DialogueEntry* entry)
{
    return entry ? ResponseGrades::Parse(entry->LookupValue(fields::kResponseScore)) : ResponseGrade::Other;
}

// The word after the title's last blank names the conversation's records ("Interaction 2": "2").
std::string LastWord(const std::string& title)
{
    auto blank = title.find_last_of(' ');
    return blank == std::string::npos ? title : title.substr(blank + 1);
}

} // namespace

void RoleplayAnswerGrading::GetRoleplaySkills(const GameData* game)
{
    _skills.clear();
    if (!game) {
        engine::Debug::LogWarning("RoleplayEntryPresenterV2: no current game, so no skills to record");
        return;
    }
    // Null skills are left out here because RecordForEachSkill dereferences each one unchecked.
    for (const auto& skill : game->Skills)
        if (skill)
            _skills.push_back(skill);
}

std::optional<dialogue::Response>
RoleplayAnswerGrading::QueryCorrectAnswer(const std::vector<dialogue::Response>& answers)
{
    for (const auto& answer : answers)
        if (GradeOf(answer.destinationEntry) == ResponseGrade::A)
            return answer;
    return std::nullopt;
}

// Replaced on each call, so a menu with no A answer clears the earlier one instead of quoting its
// text.
void RoleplayAnswerGrading::SetCorrectAnswer(const std::vector<dialogue::Response>& answers)
{
    _correctEntryNodeResponse = QueryCorrectAnswer(answers);
}

void RoleplayAnswerGrading::OnRecordUserChoice(const dialogue::Response& answer, bool isGreenZone)
{
    const dialogue::DialogueEntry* entry = answer.destinationEntry;
    if (!entry) {
        engine::Debug::LogError("RoleplayEntryPresenterV2: a picked answer without its entry");
        return;
    }
    const ResponseGrade grade = GradeOf(entry);
    const std::string title = entry->Title();
    // An answer the project leaves ungraded costs the trainee nothing and makes no line.
    if (grade == ResponseGrade::Empty) {
        engine::Debug::LogWarning("RoleplayEntryPresenterV2: answer \"" + title +
                                  "\" has no grade; not scored");
        return;
    }
    // Counted after the ungraded check, so ungraded picks leave no gap in the line numbers.
    ++_interactionCount;
    const std::string content = " " + std::to_string(_interactionCount);
    // The result screen reads the trainee's language where the project has it, as the buttons do.
    auto* runtime = dialogue::Runtime::Instance();
    const std::string language = runtime ? runtime->language() : std::string{};
    const std::string selection = entry->fields.LookupLocalized(kDialogueText, language);
    std::string correct;
    if (_correctEntryNodeResponse && _correctEntryNodeResponse->destinationEntry)
        correct =
            _correctEntryNodeResponse->destinationEntry->fields.LookupLocalized(kDialogueText, language);
    const std::string reasoning = entry->fields.LookupLocalized(fields::kInteractionFeedback, language);
    engine::Debug::Log("<color=blue> User Choice ContentfulId: </color>" + title);

    int points = 0;
    std::shared_ptr<FeedbackModel> line;
    switch (grade) {
    case ResponseGrade::A:
        _choiceType = ResponseIndex::AnswerA;
        points = 2;
        line = std::make_shared<FeedbackModel>(SimFeedbackType::Good, content, selection, std::string{},
                                               reasoning);
        break;
    case ResponseGrade::B:
        _choiceType = ResponseIndex::AnswerB;
        points = 1;
        line =
            std::make_shared<FeedbackModel>(SimFeedbackType::Average, content, selection, correct, reasoning);
        break;
    case ResponseGrade::C:
        _choiceType = ResponseIndex::AnswerC;
        points = 0;
        line = std::make_shared<FeedbackModel>(SimFeedbackType::Bad, content, selection, correct, reasoning);
        break;
    // An invalid grade has no line and no highlight, but goes on to be scored as 0 out of 2.
    default:
        engine::Debug::LogError(std::string{"RoleplayEntryPresenterV2: "} + kInvalidGrade);
        break;
    }
    // Comes before the green-zone check, so a C there is still highlighted and has used up a
    // number, though it is neither scored nor listed.
    if (line && highlightAvatar)
        highlightAvatar(_choiceType);
    // A poor pick in a green zone is a chance to practise, not a mark.
    if (isGreenZone && grade == ResponseGrade::C)
        return;
    // An A, a B and a C pass 2, 1 and 0, each against 2: 3 points out of 6.
    _summary.AddScore(points, kMaxPoints);
    // Lines go under key 0, the first one the result screen looks up.
    if (line && pushFeedback)
        pushFeedback(0, line);
    RecordForEachSkill(title, points);
}

void RoleplayAnswerGrading::OnRecordRemainUserChoice(bool isDead, const dialogue::Database& database)
{
    for (const auto& conversation : database.conversations()) {
        if (std::find(_conversationsVisited.begin(), _conversationsVisited.end(), conversation.id) !=
            _conversationsVisited.end())
            continue;
        // A conversation titled "Interaction 2" gives "UC 2A", or "UC 2C" when isDead is set.
        const std::string contentId = "UC " + LastWord(conversation.Title()) + (isDead ? "C" : "A");
        const int points = isDead ? 0 : kMaxPoints;
        RecordForEachSkill(contentId, points);
        // Added once per conversation, outside the skill loop: two unvisited conversations and
        // three skills make six records but add 4 points out of 4, or 0 out of 4 when isDead is
        // set.
        _summary.AddScore(points, kMaxPoints);
    }
    // With the list emptied, a further call would score every conversation as unvisited, so this
    // belongs at the very end of a play.
    _conversationsVisited.clear();
}

void RoleplayAnswerGrading::MarkVisited(int conversationId)
{
    _conversationsVisited.push_back(conversationId);
}

void RoleplayAnswerGrading::RecordForEachSkill(const std::string& contentId, int points)
{
    for (const auto& skill : _skills) {
        if (recordScore)
            recordScore(contentId, points, kMaxPoints, skill->ContentfulId);
        engine::Debug::Log("Role play skill id: " + skill->ContentfulId);
    }
}

} // namespace roleplay
