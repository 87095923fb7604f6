#pragma once

#include "engine/Debug.h"
#include "model/records/QuestionAndAnswerData.h"

#include <memory>
#include <string>

// A question of one kind as a game with `wrongShown` places for wrong answers can play it: the
// record itself, or a copy without the wrong answers beyond those places (never the correct one),
// with one warning; none, with the reason, when it is of another kind or has no correct answer.
template <class Record>
std::shared_ptr<QuestionAndAnswerData> PlayableQuestion(const std::shared_ptr<QuestionAndAnswerData>& record,
                                                        size_t wrongShown, const std::string& kindName,
                                                        const std::string& logTag, std::string& reason,
                                                        const engine::Object* context = nullptr)
{
    auto typed = std::dynamic_pointer_cast<Record>(record);
    if (!typed) {
        reason = "it is not a " + kindName + " question";
        return nullptr;
    }
    if (!typed->CorrectResponse) {
        reason = "it has no correct answer";
        return nullptr;
    }
    if (typed->Responses.size() <= wrongShown)
        return typed;
    engine::Debug::LogWarning(logTag + ": the question " + typed->ContentfulId + " has " +
                                  std::to_string(typed->Responses.size()) + " wrong answers; the first " +
                                  std::to_string(wrongShown) + " are shown",
                              context);
    auto trimmed = std::make_shared<Record>(*typed);
    trimmed->Responses.resize(wrongShown);
    return trimmed;
}
