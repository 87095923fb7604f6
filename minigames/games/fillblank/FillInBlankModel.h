#pragma once

#include "minigames/content/QnAFillBlankModel.h"

#include <memory>
#include <string>
#include <vector>

struct GameData;
struct QuestionAndAnswerData;

// The question list of the fill-in-the-blank game, in content order. Each blank written "{0}" to
// "{9}" in a question becomes the marker ":f:"; the digit plays no part (the blanks take the right
// answers in reading order), and a number of two digits in braces stays text.
class FillInBlankModel {
public:
    using ReactiveString = engine::rx::ReactiveProperty<std::string>;
    static constexpr const char* _blankSymbol = ":f:";

    explicit FillInBlankModel(std::shared_ptr<GameData> gameData);

    // One question model per record (the game's checked records), markers replaced.
    void GetQuestionAnswerData(const std::vector<std::shared_ptr<QuestionAndAnswerData>>& records);

    // The text with every blank written "{d}" as the marker.
    static std::string WithMarkers(const std::string& text);
    // How many blanks "{d}" the text holds.
    static size_t BlankCount(const std::string& text);

    std::shared_ptr<ReactiveString> name;
    std::shared_ptr<ReactiveString> instructions;
    std::vector<std::shared_ptr<QnAFillBlankModel>> questionAnswers;

private:
    std::shared_ptr<GameData> _gameData;
};
