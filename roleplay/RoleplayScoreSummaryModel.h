#pragma once

#include "engine/rx/ReactiveProperty.h"

#include <map>
#include <string>

// The running score of one role-play play: points earned and possible, and the points per skill
// where a skill is named.
class RoleplayScoreSummaryModel {
public:
    RoleplayScoreSummaryModel(int score, int maxPossibleScore);

    int Score() const { return _score; }
    void SetScore(int score) { _score = score; }
    int MaxPossibleScore() const { return _maxPossibleScore; }
    void SetMaxPossibleScore(int maximum) { _maxPossibleScore = maximum; }
    const std::map<int, int>& SimScoreSkillSummary() const { return _simScoreSkillSummary; }

    void AddScore(int rawScore, int possibleRawScore);
    void AddScore(int skillId, int choiceScore, int choiceMaxScore);

    // score / maximum x 100; 0 with a log line when nothing could be scored, so no caller ever
    // sees NaN.
    float CompletePercent() const;

    engine::rx::ReactiveProperty<std::string> percentComplete;

private:
    int _score{0};
    int _maxPossibleScore{0};
    std::map<int, int> _simScoreSkillSummary;
};
