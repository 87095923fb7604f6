#pragma once

#include "engine/Color.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "minigames/frame/QuizGameOf.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Transform;
} // namespace engine
class InfomationResponse;
class QnASortSwipeModel;
class ResponseReactiveProperty;
class SortingSwipeModel;

// The swipe-sorting game: each question names a category on the left and one on the right and
// deals a shuffled stack of cards; the trainee swipes the front card to the side it belongs to.
// The card flies off to that side, the cards behind move up, and the side's arrow and name light
// up good or bad. The round feedback follows the last card; one two-minute clock covers the game,
// and swipes count only while it runs.
//
// Every question starts with the stack back in place: the first card in front, swipes taken, the
// cards at their places and scales. Only dealt cards count in the maximum, and a question
// without responses is skipped.
class SortingSwipePresenter : public QuizGameOf<SortingSwipeModel, QnASortSwipeModel> {
public:
    enum ArrowStatus { Normal = 0, Bad = 1, Good = 2 };
    static constexpr const char* kLogTag = "SortingSwipePresenter";
    static constexpr double kLastQuestionDelaySeconds = 0.75;
    static constexpr float kEffectSeconds = 0.2f;

    // Card 0 is the front of the stack. Each card has the children "Image" and "TextContent" and
    // its InfomationResponse look.
    std::vector<engine::Ref<engine::GameObject>> _cards;
    std::array<engine::Ref<engine::Image>, 3> _leftArrowImages;
    std::array<engine::Ref<engine::Image>, 3> _rightArrowImages;
    engine::Ref<engine::Text> _leftText;
    engine::Ref<engine::Text> _rightText;
    engine::Color _textNormalColor{0.2f, 0.2f, 0.2f, 1};
    engine::Color _textHighlightColor{1, 0.6f, 0, 1};
    float _maxSpeed{0.35f};
    engine::Ref<engine::Transform> _leftAnchor;
    engine::Ref<engine::Transform> _rightAnchor;
    float _spreadSpeed{0.2f};
    // The new front card's, the second card's and the third card's scales.
    std::array<engine::Vector3, 3> _spreadScaleValues{{{1, 1, 1}, {0.92f, 0.92f, 1}, {0.84f, 0.84f, 1}}};
    float _dragDistance{50};

    SortingSwipePresenter();
    ~SortingSwipePresenter() override;

    void StartGame() override;
    void StepNextQuestion() override;
    void SetupView() override;
    void ResetView() override;
    void HandleContext() override;

    void OnSwipeDetecting();
    void OnSwipeToLeft() { Swipe(true); }
    void OnSwipeToRight() { Swipe(false); }
    void HandleResult(bool isRight);
    void OnSwipped();
    void SpreadToFront();
    void PlayNormalEffect();
    void PlayGoodEffect();
    void PlayBadEffect();
    void GenerateCardData();

    // The responses in the order they were dealt onto the cards.
    const std::vector<std::shared_ptr<ResponseReactiveProperty>>& Dealt() const { return _dealt; }
    int CurrentValue() const { return _currentValue; }
    int MaxValue() const { return _maxValue; }
    bool SwipeDisabled() const { return _swipeDisable; }

protected:
    const char* LogTag() const override { return kLogTag; }
    std::shared_ptr<QuestionAndAnswerData> CheckQuestion(const std::shared_ptr<QuestionAndAnswerData>& record,
                                                         std::string& reason) override;
    int GameMaxRawScore() const override;
    double EndDelaySeconds() const override { return kLastQuestionDelaySeconds; }
    void WhileClockRuns() override { OnSwipeDetecting(); }

private:
    void Swipe(bool left);
    void LightSwipedSide(ArrowStatus status);
    void Judged(bool right);
    engine::GameObject* Card(int index) const;
    engine::Text* CardText(int index) const;
    InfomationResponse* CardLook(int index) const;
    // Only the front card shows its text: the cards behind lie under it.
    void ShowFace(int index, bool shown) const;
    int Cards() const { return static_cast<int>(_cards.size()); }

    std::vector<std::shared_ptr<ResponseReactiveProperty>> _dealt;
    std::vector<engine::Vector2> _cardPlaces;
    std::vector<engine::Vector3> _cardScales;
    int _currentValue{0};
    int _maxValue{0};
    bool _swipeDisable{false};
    bool _wasLeftSwipped{false};
    bool _isSwipping{false};
    engine::Vector2 _firstPoint{};
    engine::Vector2 _lastPoint{};
};
