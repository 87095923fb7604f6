/*
 * Gives the record macros one example of each shape they must bind: inherited fields, enums read
 * from text, optionals, maps, shared pointers, and a list whose element type depends on another
 * field. Each struct ends with its own field list, and a derived one names its base there so that
 * the inherited fields are bound too. GameData and CoreModel gather these shapes, including
 * members flagged as not kept.
 */
#pragma once

// Small records shaped like the application's models, for the binding and cache tests.

#include "platform/culture/DateTime.h"
#include "platform/json/JsonRecord.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testmodels {

using platform::Status;

struct ModelBase {
    // Makes the hierarchy polymorphic, so a MatchingQuestionData held through a QuestionData
    // pointer still has a run-time type of its own.
    virtual ~ModelBase() = default;
    int32_t DatabaseId{0};
    VOXLA_RECORD(ModelBase, VOXLA_FIELD(DatabaseId))
};

enum class GameTypeDefine : int32_t { None = -1, MultipleChoiceText = 0, Matching = 6 };

// Leaves out untouched when it returns false. The comparison is case-sensitive, and "None" is
// refused like any unknown name, although it is the default value of GameData::GameType.
inline bool ParseRecordEnum(std::string_view text, GameTypeDefine& out)
{
    text = platform::json::detail::TrimBlanks(text);
    if (text == "Matching")
        out = GameTypeDefine::Matching;
    else if (text == "MultipleChoiceText")
        out = GameTypeDefine::MultipleChoiceText;
    else
        return false;
    return true;
}

struct QuestionData : ModelBase {
    std::string Question;
    VOXLA_RECORD(QuestionData, VOXLA_BASE(ModelBase), VOXLA_FIELD(Question))
};

struct MatchingQuestionData : QuestionData {
    std::vector<std::string> Pairs;
    VOXLA_RECORD(MatchingQuestionData, VOXLA_BASE(QuestionData), VOXLA_FIELD(Pairs))
};

struct GameData : ModelBase {
    std::optional<std::string> Name;
    std::string GameTemplateType;
    float Weight{0};
    int64_t TrainingSessionId{0};
    GameTypeDefine GameType{GameTypeDefine::None};
    std::vector<std::shared_ptr<QuestionData>> QuestionsAnswers;
    std::string ChatMapperSims; // filled at run time, never kept

    // Picks the element type from GameTemplateType, not from GameType, so that text must be filled
    // in before this runs. With it still empty, matching questions would be read as plain
    // QuestionData and lose their Pairs.
    static Status ReadQuestions(GameData& game, const nlohmann::json& value)
    {
        if (game.GameTemplateType == "Matching") {
            std::vector<std::shared_ptr<MatchingQuestionData>> typed;
            auto status = platform::json::JsonRecord::ReadValue(value, typed);
            // Reading goes through a vector of the derived type, and the pointers are then
            // converted to the base one by one. This happens before the status is returned, so a
            // failed read also replaces the old list.
            game.QuestionsAnswers.assign(typed.begin(), typed.end());
            return status;
        }
        return platform::json::JsonRecord::ReadValue(value, game.QuestionsAnswers);
    }

    VOXLA_RECORD(GameData, VOXLA_FIELD(Name), VOXLA_FIELD(GameTemplateType), VOXLA_BASE(ModelBase),
                 VOXLA_FIELD(Weight), VOXLA_FIELD_F(TrainingSessionId, platform::json::FromText),
                 VOXLA_FIELD(GameType),
                 VOXLA_POLY_READ_WITH(QuestionsAnswers, 0, &GameData::ReadQuestions, MatchingQuestionData),
                 VOXLA_FIELD_F(ChatMapperSims, platform::json::NotKept | platform::json::NoJson))
};

struct GroupData {
    std::string Title;
    std::vector<int32_t> Items;
    VOXLA_RECORD(GroupData, VOXLA_FIELD(Title), VOXLA_FIELD(Items))
};

struct CoreModel {
    std::vector<GameData> Games;
    std::map<int32_t, std::string> Names;
    std::map<std::string, std::vector<int64_t>> Lists;
    std::optional<platform::DateTime> AwardTime;
    std::vector<std::shared_ptr<GroupData>> Groups;
    std::shared_ptr<GroupData> CurrentGroup;
    std::optional<std::string> NoneText;
    std::optional<std::string> EmptyText;
    bool Flag{false};
    int8_t Small{0};
    double Ratio{0};
    uint64_t Big{0};
    int32_t _guidelinesVersion{0};

    int32_t Doubled() const { return _guidelinesVersion * 2; }
    // Integer division drops the odd unit: setting 7 stores 3, and Doubled then returns 6.
    void SetDoubled(int32_t v) { _guidelinesVersion = v / 2; }

    VOXLA_RECORD(CoreModel, VOXLA_FIELD(Games), VOXLA_FIELD(Names), VOXLA_FIELD(Lists),
                 VOXLA_FIELD(AwardTime), VOXLA_FIELD(Groups), VOXLA_FIELD(CurrentGroup),
                 VOXLA_FIELD(NoneText), VOXLA_FIELD(EmptyText), VOXLA_FIELD(Flag), VOXLA_FIELD(Small),
                 VOXLA_FIELD(Ratio), VOXLA_FIELD(Big),
                 VOXLA_FIELD_AS(_guidelinesVersion, "currentGuidelinesVersion", 0),
                 VOXLA_PROPERTY("Doubled", Doubled, SetDoubled, platform::json::NotKept))
};

} // namespace testmodels
