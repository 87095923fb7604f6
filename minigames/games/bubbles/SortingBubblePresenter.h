#pragma once

#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/ui/ReorderableList.h"
#include "minigames/frame/QuizGameOf.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class BubbleAnswerSpawn;
class BubbleQuestion;
class QnASortBubbleModel;
class SortingBubbleModel;

// The bubble-sorting game: each question names three categories (the buckets top, middle and
// bottom); its texts float in at up to three spawn points and the trainee drops each onto the
// bucket it belongs to. Every drop is recorded (1 when right); a bucket refuses drops for 0.5 s
// after one; when every text of a question has been dropped the next follows, and one second
// after the last the game ends. There is no clock: pause and context change nothing.
//
// Content: a question with two buckets of one name, or without any text, is skipped when the game
// loads; a category without texts takes no part in finishing its question. A text that stands in
// two categories belongs to the first of top, middle, bottom, for scoring and for removal.
class SortingBubblePresenter : public QuizGameOf<SortingBubbleModel, QnASortBubbleModel> {
public:
    static constexpr const char* kLogTag = "SortingBubblePresenter";
    static constexpr const char* kMatchesKey = "game_feedback_matches";
    static constexpr double kEndSeconds = 1;

    float _delayResetBubble{0.5f};
    engine::Ref<BubbleQuestion> _bubbleA;
    engine::Ref<BubbleQuestion> _bubbleB;
    engine::Ref<BubbleQuestion> _bubbleC;
    engine::Ref<BubbleAnswerSpawn> _spawnA;
    engine::Ref<BubbleAnswerSpawn> _spawnB;
    engine::Ref<BubbleAnswerSpawn> _spawnC;
    std::shared_ptr<AudioObject> _dropSFXObject;
    std::shared_ptr<AudioObject> _failDropSFXObject;

    SortingBubblePresenter();
    ~SortingBubblePresenter() override;

    void StartGame() override;
    void StepNextRound() override;
    void StepNextQuestion() override;
    void SetupView() override;
    void ResetView() override;
    void HandleContext() override {}
    void OnGamePaused() override {}
    void OnGameResume() override {}
    void OnResumeByContext() override {}

    void OnDroppedA(const engine::ReorderableListEventStruct& event) { OnDropped(_bubbleA.Get(), 0, event); }
    void OnDroppedB(const engine::ReorderableListEventStruct& event) { OnDropped(_bubbleB.Get(), 1, event); }
    void OnDroppedC(const engine::ReorderableListEventStruct& event) { OnDropped(_bubbleC.Get(), 2, event); }
    void OnRemovedA(const engine::ReorderableListEventStruct&) {}
    void OnRemovedB(const engine::ReorderableListEventStruct&) {}
    void OnRemovedC(const engine::ReorderableListEventStruct&) {}

    void GenerateBubbleData();
    void RespawnNewAnswer();
    void ResetBubbles();
    // The category whose remaining texts hold the text (the first of top, middle, bottom), or "".
    std::string FindCorrectResponse(const std::string& droppedContent) const;
    void RemoveAnswer(const std::string& answer);
    bool WasQuestionAnswered() const { return _categories.empty(); }

    const std::vector<std::pair<std::string, std::vector<std::string>>>& Categories() const
    {
        return _categories;
    }
    const std::vector<std::string>& RandomizeContents() const { return _randomizeContents; }

protected:
    void OnEnable() override;
    const char* LogTag() const override { return kLogTag; }
    std::shared_ptr<QuestionAndAnswerData> CheckQuestion(const std::shared_ptr<QuestionAndAnswerData>& record,
                                                         std::string& reason) override;
    int GameMaxRawScore() const override;

private:
    void OnDropped(BubbleQuestion* bucket, int category, const engine::ReorderableListEventStruct& event);
    std::string CategoryName(int category) const;

    int _questionCount{0};
    bool _wasLoadedData{false};
    std::vector<std::pair<std::string, std::vector<std::string>>> _categories;
    std::vector<std::string> _randomizeContents;
    std::vector<engine::Connection> _listBindings;
};
