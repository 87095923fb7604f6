#pragma once

#include "model/records/FeedbackModel.h"
#include "platform/dialogue/Response.h"
#include "roleplay/ResponseIndex.h"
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
} // namespace dialogue

namespace roleplay {

// The grading of the session role-play's answers, owned by its dialogue screen: the running score,
// one result line per graded pick and one score record per pick and skill, and at the end the
// conversations the trainee never reached.
class RoleplayAnswerGrading {
public:
    static constexpr int kMaxPoints = 2;
    static constexpr const char* kInvalidGrade = "E23787435: Invalid feedback score";

    // A score record to make: content id, raw points, maximum, skill content id.
    std::function<void(const std::string&, int, int, const std::optional<std::string>&)> recordScore;
    // A result line for the result screen, under its key.
    std::function<void(int, std::shared_ptr<FeedbackModel>)> pushFeedback;
    // The avatar's highlight for a graded pick.
    std::function<void(ResponseIndex)> highlightAvatar;

    // The game's skills in order; none (logged) leaves the list empty, so nothing is recorded.
    void GetRoleplaySkills(const GameData* game);
    const std::vector<std::shared_ptr<SkillData>>& Skills() const { return _skills; }

    // The first answer, in the order given, whose destination is graded "A".
    static std::optional<dialogue::Response>
    QueryCorrectAnswer(const std::vector<dialogue::Response>& answers);
    // Taken from the menu's answers before they are shuffled.
    void SetCorrectAnswer(const std::vector<dialogue::Response>& answers);

    void OnRecordUserChoice(const dialogue::Response& answer, bool isGreenZone);
    // Every conversation of the database whose START was never shown: full marks, or none after a
    // failed feedback line.
    void OnRecordRemainUserChoice(bool isDead, const dialogue::Database& database);
    void MarkVisited(int conversationId);
    const std::vector<int>& ConversationsVisited() const { return _conversationsVisited; }

    RoleplayScoreSummaryModel& ScoreSummary() { return _summary; }
    ResponseIndex ChoiceType() const { return _choiceType; }
    int InteractionCount() const { return _interactionCount; }

private:
    void RecordForEachSkill(const std::string& contentId, int points);

    RoleplayScoreSummaryModel _summary{0, 0};
    std::vector<std::shared_ptr<SkillData>> _skills;
    std::optional<dialogue::Response> _correctEntryNodeResponse;
    std::vector<int> _conversationsVisited;
    ResponseIndex _choiceType{ResponseIndex::None};
    int _interactionCount{0};
};

} // namespace roleplay
