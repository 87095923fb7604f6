#pragma once

#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/ui/ReorderableListEventStruct.h"
#include "minigames/frame/QuizGameOf.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class InlineObjectText;
class RectTransform;
class ReorderableList;
} // namespace engine
class BlankFillBoxView;
class FillInBlankModel;
class FillInTheBlankAnswerView;
class QnAFillBlankModel;

// The fill-in-the-blank game: a sentence with blanks, and below it one chip per answer slot (the
// blanks' right words and wrong ones, shuffled). Chips are dragged between slots and blanks; each
// place holds one chip, and a chip dropped on a full place sends the one there to where the new
// one came from. Submit compares every blank with its own right word: each right blank scores a
// point on the play screen, and the question's record counts only when every blank is right.
//
// Content: a question whose blanks differ in number from its right words, one without blanks,
// and one with more right words than slots are skipped when the game loads; the chips hold every
// right word and as many wrong ones as slots remain. The result screen and the records'
// percentage count questions with every blank right out of the game's questions; at the end the
// score on screen and the result's totals take those units too.
class FillBlankPresenter : public QuizGameOf<FillInBlankModel, QnAFillBlankModel> {
public:
    static constexpr const char* kLogTag = "FillBlankPresenter";
    static constexpr float kEffectSeconds = 0.2f;
    static constexpr float kHighlightSeconds = 0.1f;
    static constexpr double kDelayForEndGame = 0.75;

    // Each slot is a list holding at most one chip, with a ReplacementLayoutGroup on its content.
    std::vector<engine::Ref<engine::ReorderableList>> _answerContainers;
    engine::Prefab _answerView;
    engine::Ref<engine::Button> _submitButton;
    float _delayForNextRound{0.5f};

    FillBlankPresenter();
    ~FillBlankPresenter() override;

    void StepNextQuestion() override;
    void SetupView() override;
    void ResetView() override;
    void HandleContext() override;

    void UpdateBlankHighlight();
    void StepNextBlank();
    void UpdateSubmitButtonState();
    void DoSubmit();
    void ResetBlankAndAnswer();

    void OnAnswerPickedUp(engine::GameObject* chip);
    void OnAnswerUntapped(engine::GameObject* chip);
    void OnAnswerCancel(engine::ReorderableList* list);
    void OnAnswerDropped(const engine::ReorderableListEventStruct& e);
    void OnAnswerSwapped(engine::RectTransform* displaced);
    void OnDragAnswerToBlank(const engine::ReorderableListEventStruct& e);
    void OnBlankFilledAnswer(const engine::ReorderableListEventStruct& e);
    void OnBlankSwapped(engine::RectTransform* displaced);

    std::vector<BlankFillBoxView*> Blanks() const;
    // The chip lying in each slot (none for an empty slot), as the game keeps them.
    std::vector<FillInTheBlankAnswerView*> Answers() const;
    // The sentence filled with the given words, one per blank in order.
    static std::string FillSentence(std::string sentence, const std::vector<std::string>& words);

protected:
    void Update() override;
    const char* LogTag() const override { return kLogTag; }
    std::shared_ptr<QuestionAndAnswerData> CheckQuestion(const std::shared_ptr<QuestionAndAnswerData>& record,
                                                         std::string& reason) override;
    double EndDelaySeconds() const override { return kDelayForEndGame; }
    int ResultScore() const override { return _questionsRight; }
    bool PlayScoresOtherUnits() const override { return true; }

private:
    void RegisterEventHandlers();
    void UpdateHandlers();
    void BuildFeedback(bool right, const std::vector<std::string>& chips);
    void PlaySound();
    void SetDraggable(bool on);
    // The chip pushed out of a place goes to the slot the dropped chip came from; false when the
    // drop did not come from a slot.
    bool PutBackInSlot(FillInTheBlankAnswerView* chip);
    // The chip picked from a slot lies idle there again.
    void EndPick();
    int SlotIndexOf(const engine::ReorderableList* list) const;
    int SlotHolding(const engine::GameObject* chip) const;
    engine::Transform* BlankContent(int blank) const;
    engine::Transform* SlotContent(int slot) const;
    // The chip lying in a place, or none.
    static FillInTheBlankAnswerView* ChipIn(const engine::Transform* content);
    FillInTheBlankAnswerView* Answer(int slot) const;

    engine::Ref<engine::InlineObjectText> _questionContent;
    std::vector<engine::Ref<BlankFillBoxView>> _blanks;
    std::vector<engine::Ref<FillInTheBlankAnswerView>> _answers;
    int _answerIndexing{-1};
    int _blankJustRemoved{-1};
    int _questionsRight{0};
    bool _submitted{false};
    std::vector<engine::Connection> _slotBindings;
    std::vector<engine::Connection> _questionBindings;
};
