/*
 * Builds quiz and role-play answer lines, giving each text passed in a reactive property of its
 * own.
 */
#include "model/records/FeedbackModel.h"

namespace {

// A none text still gets a property, one that holds none, so a row can subscribe before there is a
// text.
std::shared_ptr<FeedbackModel::ReactiveText> MakeText(FeedbackModel::Text text)
{
    return std::make_shared<FeedbackModel::ReactiveText>(std::move(text));
}

} // namespace

// reasoningPhrase stays null on a quiz line, so check it before use.
FeedbackModel::FeedbackModel(bool result, Text gamecontent, Text userselection, Text correct)
    : selectionResult{result}, gameContent{MakeText(std::move(gamecontent))},
      userSelection{MakeText(std::move(userselection))}, correctAnswer{MakeText(std::move(correct))}
{}

// selectionResult stays false here whatever the grade; the outcome is in simFeedbackType.
FeedbackModel::FeedbackModel(SimFeedbackType result, Text gamecontent, Text userselection, Text correct,
                             Text reasoning)
    : simFeedbackType{result}, gameContent{MakeText(std::move(gamecontent))}, userSelection{MakeText(
                                                                                  std::move(userselection))},
      correctAnswer{MakeText(std::move(correct))}, reasoningPhrase{MakeText(std::move(reasoning))}
{}
