/*
 * Keeps the earned and possible points of one play as two running totals and turns them into a
 * percentage on request.
 */
#include "roleplay/RoleplayScoreSummaryModel.h"

#include "engine/Debug.h"

#include <sstream>

RoleplayScoreSummaryModel::RoleplayScoreSummaryModel(int score, int maxPossibleScore)
    : _score{score}, _maxPossibleScore{maxPossibleScore}
{}

void RoleplayScoreSummaryModel::AddScore(int rawScore, int possibleRawScore)
{
    _score += rawScore;
    _maxPossibleScore += possibleRawScore;
}

void RoleplayScoreSummaryModel::AddScore(int skillId, int choiceScore, int choiceMaxScore)
{
    AddScore(choiceScore, choiceMaxScore);
    // A skill seen for the first time starts at zero, so 3 points and then 2 leave 5.
    _simScoreSkillSummary[skillId] += choiceScore;
}

float RoleplayScoreSummaryModel::CompletePercent() const
{
    float percent = 0;
    // The casts keep the fraction: 15 of 20 gives 75, where integer division would give 0.
    if (_maxPossibleScore > 0)
        percent = static_cast<float>(_score) / static_cast<float>(_maxPossibleScore) * 100.0f;
    else
        engine::Debug::Log("Nothing was scored in this play: 0 %");
    std::ostringstream line;
    line << "Percent: " << percent;
    engine::Debug::Log(line.str());
    return percent;
}
