#pragma once

#include "model/records/FeedbackModel.h"
#include "platform/dialogue/Response.h"
#include "roleplay/RoleplayScoreSummaryModel.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct GameData;
struct SkillData;

namespace dialogue {
class Database;
}

namespace roleplay {

// The grading of the single-customer role-play's answers, owned by its dialogue screen. Answers
// leading to "UC" or "GZC" entries are graded alike: a result line, the points and one score record
// per skill. At a failing leaf every conversation never reached counts as a poor answer.
class SingleCustomerGrading {
public:
    static constexpr int kMaxPoints = 2;
    static constexpr const char* kInvalidGrade = "E23787435: Invalid feedback score";

    // A score record to make: content id, raw points, maximum, skill content id. Unset (the
    // simulator) makes none.
    std::function<void(const std::string&, int, int, const std::string&)> recordScore;
    // A result line for the result screen, under its key.
    std::function<void(int, std::shared_ptr<FeedbackModel>)> pushFeedback;

    // Whether the entry's title marks a graded answer.
    static bool IsGraded(const std::string& title);
    // The first answer, in the order given, whose destination is graded "A".
    static std::optional<dialogue::Response>
    QueryCorrectAnswer(const std::vector<dialogue::Response>& answers);

    // The game's skills in order; none (logged) leaves the list empty, so nothing is recorded.
    void GetRoleplaySkills(const GameData* game);
    const std::vector<std::shared_ptr<SkillData>>& Skills() const { return _skills; }

    // A menu whose answers are all graded notes its best answer; any other keeps the last one.
    void OnVerifyUserChoiceNode(const std::vector<dialogue::Response>& answers);
    void OnRecordUserScore(const dialogue::Response& answer, const std::string& language);
    void OnRecordRemainUserScore(const dialogue::Database& database);
    void OnRecordUserScoreDebug(const dialogue::Response& answer);
    void MarkVisited(int conversationId);

    const std::vector<int>& ConversationsVisited() const { return _conversationsVisited; }
    RoleplayScoreSummaryModel& ScoreSummary() { return _summary; }
    const std::optional<dialogue::Response>& CorrectEntryNodeResponse() const
    {
        return _correctEntryNodeResponse;
    }
    int InteractionCount() const { return _interactionCount; }
    const std::string& DebugChainOfResponse() const { return _debugChainOfResponse; }

private:
    void RecordForEachSkill(const std::string& contentId, int points);

    RoleplayScoreSummaryModel _summary{0, 0};
    std::vector<std::shared_ptr<SkillData>> _skills;
    std::optional<dialogue::Response> _correctEntryNodeResponse;
    std::vector<int> _conversationsVisited;
    int _interactionCount{0};
    std::string _debugChainOfResponse{"START"};
};

} // namespace roleplay
