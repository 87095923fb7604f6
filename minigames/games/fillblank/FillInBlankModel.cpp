/*
 * Builds the list of question models from raw records and rewrites each "{d}" blank as the marker
 * on the way. One test for a blank serves both the rewriting and the counting, so the two agree on
 * any text. A record of another type is logged and dropped, so the list can be shorter than the
 * input.
 */
#include "minigames/games/fillblank/FillInBlankModel.h"

#include "engine/Debug.h"
#include "model/records/GameData.h"
#include "model/records/QnAFillInTheBlank.h"

namespace {

// Whether "{d}" (one decimal digit in braces) starts at the index.
bool BlankAt(const std::string& text, size_t at)
{
    // The length is tested first, so the three reads stay inside the text. "{12}" fails because
    // '2' stands where '}' must be.
    return at + 2 < text.size() && text[at] == '{' && text[at + 1] >= '0' && text[at + 1] <= '9' &&
           text[at + 2] == '}';
}

} // namespace

// Members are initialised in declaration order, so both strings are read before gameData is moved
// from. A null gameData gives empty strings.
FillInBlankModel::FillInBlankModel(std::shared_ptr<GameData> gameData)
    : name{std::make_shared<ReactiveString>(gameData ? gameData->Name : std::string())},
      instructions{std::make_shared<ReactiveString>(gameData ? gameData->Instructions : std::string())},
      _gameData{std::move(gameData)}
{}

std::string FillInBlankModel::WithMarkers(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (BlankAt(text, i)) {
            out += _blankSymbol;
            i += 3;
        } else {
            out += text[i++];
        }
    }
    return out;
}

size_t FillInBlankModel::BlankCount(const std::string& text)
{
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (BlankAt(text, i)) {
            ++count;
            // Two here and one from the loop step past the whole blank: "{0}{1}" is counted at 0
            // and at 3, which gives 2.
            i += 2;
        }
    return count;
}

void FillInBlankModel::GetQuestionAnswerData(
    const std::vector<std::shared_ptr<QuestionAndAnswerData>>& records)
{
    for (const auto& record : records) {
        auto* typed = dynamic_cast<const QnAFillInTheBlank*>(record.get());
        if (!typed) {
            engine::Debug::LogWarning("FillInBlankModel: a question is not a fill-in-the-blank record");
            continue;
        }
        auto model = std::make_shared<QnAFillBlankModel>(*typed);
        model->question->SetValue(WithMarkers(typed->Question));
        engine::Debug::Log("FillInBlankModel: " + model->question->Value());
        questionAnswers.push_back(std::move(model));
    }
}
