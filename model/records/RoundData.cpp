/*
 * Finds a round's question by content id and fills the question list from JSON.
 */
#include "model/records/RoundData.h"

#include "platform/json/JsonRecord.h"

std::shared_ptr<QuestionAndAnswerData> RoundData::FindQuestionAndAnswerData(std::string_view sysId) const
{
    for (auto& record : questionsAnswers) {
        if (record && record->ContentfulId == sysId)
            return record;
    }
    return nullptr;
}

platform::Status RoundData::ReadPairs(RoundData& round, const nlohmann::json& value)
{
    // The member holds base pointers, so the pairs are read into a list of the concrete type
    // first. The member is replaced only after the whole value was read.
    std::vector<std::shared_ptr<QnAMatching>> pairs;
    auto status = platform::json::JsonRecord::ReadValue(value, pairs);
    if (!status)
        return platform::Status::Fail("questionsAnswers" + status.error());
    round.questionsAnswers.assign(pairs.begin(), pairs.end());
    return status;
}
