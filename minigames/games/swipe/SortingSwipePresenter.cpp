/*
 * Plays a stack of cards that are swiped one by one to a left or a right category.
 * GenerateCardData puts the stack back and deals the shuffled responses of both sides;
 * OnSwipeDetecting turns a touch into a Swipe, which judges the front card, moves the others up
 * and sends the card off. OnSwipped advances to the next card when that movement ends.
 * _currentValue is the index of the front card and _maxValue the number dealt; judging, effects
 * and spreading all read _currentValue, so it must not change until OnSwipped raises it.
 * _swipeDisable keeps swipes from overlapping.
 */
#include "minigames/games/swipe/SortingSwipePresenter.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "minigames/content/QnASortSwipeModel.h"
#include "minigames/content/ShuffleResponses.h"
#include "minigames/frame/InfomationResponse.h"
#include "minigames/frame/UIMinigameNavigation.h"
#include "minigames/games/swipe/SortingSwipeModel.h"
#include "model/records/QnASortSwipe.h"
#include "platform/culture/Culture.h"
#include "services/audio/AudioManager.h"
#include "services/localization/LocalizationManager.h"

#include <algorithm>
#include <cmath>

using engine::tween::EaseType;
using engine::tween::Tween;

SortingSwipePresenter::SortingSwipePresenter()
{
    _duration = 120;
    // A wrong line names the other side's category after a blank.
    _correctFormat = " {0}";
}

SortingSwipePresenter::~SortingSwipePresenter() = default;

// An index outside the stack gives null, not an error; SpreadToFront relies on this when it asks
// for cards behind the last one.
engine::GameObject* SortingSwipePresenter::Card(int index) const
{
    return index >= 0 && index < Cards() ? _cards[index].Get() : nullptr;
}

// The text is found by the child's name, so renaming "TextContent" in the scene leaves the card
// without a face, and HandleResult then compares an empty string.
engine::Text* SortingSwipePresenter::CardText(int index) const
{
    auto* card = Card(index);
    auto* child = card ? card->transform()->Find("TextContent") : nullptr;
    return child ? child->gameObject()->GetComponent<engine::Text>() : nullptr;
}

InfomationResponse* SortingSwipePresenter::CardLook(int index) const
{
    auto* card = Card(index);
    return card ? card->GetComponent<InfomationResponse>() : nullptr;
}

// Switches only the text object, so a card behind the front one stays visible as a card while its
// text is hidden.
void SortingSwipePresenter::ShowFace(int index, bool shown) const
{
    if (auto* text = CardText(index))
        text->gameObject()->SetActive(shown);
}

std::shared_ptr<QuestionAndAnswerData>
SortingSwipePresenter::CheckQuestion(const std::shared_ptr<QuestionAndAnswerData>& record,
                                     std::string& reason)
{
    auto swipe = std::dynamic_pointer_cast<QnASortSwipe>(record);
    if (!swipe) {
        reason = "it is not a swipe-sorting question";
        return nullptr;
    }
    // Null responses do not count, so a question whose two lists hold only nulls is refused like
    // an empty one.
    auto count = [](const ResponseList& list) {
        return std::count_if(list.begin(), list.end(),
                             [](const auto& response) { return response != nullptr; });
    };
    const auto responses = count(swipe->LeftResponse) + count(swipe->RightResponse);
    if (responses == 0) {
        reason = "it has no responses";
        return nullptr;
    }
    // Too many responses do not refuse the question: with 5 cards and 7 responses, 5 are dealt
    // after the shuffle and 2 are left out.
    if (responses > Cards())
        engine::Debug::LogWarning(std::string(kLogTag) + ": the question " + swipe->ContentfulId + " has " +
                                      std::to_string(responses) + " responses for " +
                                      std::to_string(Cards()) + " cards; only the dealt ones count",
                                  this);
    return swipe;
}

int SortingSwipePresenter::GameMaxRawScore() const
{
    // A question deals at most one response per card; only dealt cards can be scored.
    int max = 0;
    // The cap is the same as that of _maxValue in GenerateCardData, so the maximum equals the
    // points that swiping each dealt card correctly brings.
    if (_gameModel)
        for (const auto& question : _gameModel->questionAnswers)
            max += std::min(static_cast<int>(question->leftResponse.size() + question->rightResponse.size()),
                            Cards());
    return max;
}

// Records where each card rests and its scale, which GenerateCardData restores for each question.
// It must run while the cards are at rest, before a swipe has moved them. A missing card still
// gets an entry, so that index i means the same card in all the lists.
void SortingSwipePresenter::SetupView()
{
    BindCommonTexts(_gameModel ? _gameModel->name : nullptr);
    _cardPlaces.clear();
    _cardScales.clear();
    for (int i = 0; i < Cards(); ++i) {
        auto* card = Card(i);
        auto* rect = card ? dynamic_cast<engine::RectTransform*>(card->transform()) : nullptr;
        _cardPlaces.push_back(rect ? rect->anchoredPosition() : engine::Vector2{});
        _cardScales.push_back(card ? card->transform()->localScale() : engine::Vector3::one());
    }
}

void SortingSwipePresenter::StartGame()
{
    QuizGamePresenter::StartGame();
    PlayNormalEffect();
}

void SortingSwipePresenter::StepNextQuestion()
{
    // On the last question the call changes nothing, so the index never runs past the list.
    if (!_gameModel || _questionIndex + 1 >= QuestionCount())
        return;
    ++_questionIndex;
    _currentQA = _gameModel->questionAnswers[_questionIndex];
    if (auto* text = _questionText.Get())
        text->SetText(_currentQA->question ? _currentQA->question->Value() : std::string());
    // The cards and side labels are made ready first, and the context opens last, on a question
    // that is already set up.
    GenerateCardData();
    ResetView();
    HandleContext();
}

void SortingSwipePresenter::GenerateCardData()
{
    // The stack goes back together for every question.
    for (int i = 0; i < Cards(); ++i) {
        auto* card = Card(i);
        if (!card)
            continue;
        // A movement still running would pull the card away again after its place is restored.
        Tween::Stop(card);
        if (auto* rect = dynamic_cast<engine::RectTransform*>(card->transform());
            rect && i < static_cast<int>(_cardPlaces.size()))
            rect->SetAnchoredPosition(_cardPlaces[i]);
        if (i < static_cast<int>(_cardScales.size()))
            card->transform()->SetLocalScale(_cardScales[i]);
        if (auto* look = CardLook(i))
            look->PlayNormalEffect(0);
    }
    _currentValue = 0;
    // OnSwipped leaves swiping locked after the last card; dealing a new stack is what unlocks it.
    _swipeDisable = false;

    std::vector<std::shared_ptr<ResponseReactiveProperty>> stack;
    if (_currentQA) {
        stack = _currentQA->leftResponse;
        stack.insert(stack.end(), _currentQA->rightResponse.begin(), _currentQA->rightResponse.end());
    }
    // Both sides are mixed in one list, so neither a card's position nor its order tells where it
    // belongs.
    ShuffleResponses(stack);
    for (int i = 0; i < Cards(); ++i) {
        auto* card = Card(i);
        if (!card)
            continue;
        const bool dealt = i < static_cast<int>(stack.size());
        card->SetActive(dealt);
        if (!dealt)
            continue;
        if (auto* child = card->transform()->Find("Image"))
            if (auto* image = child->gameObject()->GetComponent<engine::Image>())
                image->SetSprite(stack[i]->sprite);
        if (auto* text = CardText(i))
            text->SetText(stack[i]->answer->Value());
        // Only the front card shows its text; SpreadToFront uncovers the next one as it moves up.
        ShowFace(i, i == 0);
    }
    _maxValue = std::min(static_cast<int>(stack.size()), Cards());
    // _maxValue is at most the stack's size, so this only cuts off responses without a card; entry
    // i of _dealt then belongs to card i.
    stack.resize(static_cast<size_t>(_maxValue));
    _dealt = std::move(stack);
}

void SortingSwipePresenter::ResetView()
{
    if (_currentQA) {
        if (auto* text = _leftText.Get())
            text->SetText(_currentQA->inputLeft);
        if (auto* text = _rightText.Get())
            text->SetText(_currentQA->inputRight);
    }
    PlayNormalEffect();
}

void SortingSwipePresenter::HandleContext()
{
    if (!_currentQA)
        return;
    const auto& text = _currentQA->context;
    // An empty context text is passed as no text at all, not as an empty string.
    OpenContext(_currentQA->contextIllustrate,
                text.empty() ? std::nullopt : std::optional<std::string>(text));
}

// Follows the first touch only, and decides when it lifts by comparing the end point with the
// start; the path between them does not matter.
void SortingSwipePresenter::OnSwipeDetecting()
{
    if (engine::Input::touchCount() == 0)
        return;
    const engine::Touch touch = engine::Input::GetTouch(0);
    switch (touch.phase) {
    case engine::TouchPhase::Began:
        _isSwipping = true;
        _firstPoint = touch.position;
        _lastPoint = touch.position;
        return;
    case engine::TouchPhase::Ended: {
        // A lift without a start seen here, or after a cancelled touch, has no valid first point
        // to measure from.
        if (!_isSwipping)
            return;
        _isSwipping = false;
        _lastPoint = touch.position;
        const float dx = std::abs(_lastPoint.x - _firstPoint.x);
        const float dy = std::abs(_lastPoint.y - _firstPoint.y);
        // The movement must be more sideways than upright and longer than _dragDistance. With a
        // distance of 100, moving 150 across and 40 down is a swipe, while 150 across and 200 down
        // is not, nor is 80 across and 10 down.
        if ((dx > _dragDistance || dy > _dragDistance) && dx > dy) {
            const bool right = _lastPoint.x > _firstPoint.x;
            _firstPoint = {};
            _lastPoint = {};
            if (right)
                OnSwipeToRight();
            else
                OnSwipeToLeft();
        }
        return;
    }
    case engine::TouchPhase::Canceled:
        _isSwipping = false;
        return;
    default:
        return;
    }
}

void SortingSwipePresenter::Swipe(bool left)
{
    auto* card = Card(_currentValue);
    // Refuses a swipe while a card is still leaving, after the game has ended, and when no dealt
    // card is left.
    if (_swipeDisable || _ended || !card || _currentValue >= _maxValue)
        return;
    _swipeDisable = true;
    // Must be set before HandleResult, since the effects and the feedback read the chosen side
    // from it.
    _wasLeftSwipped = left;
    HandleResult(!left);
    // The cards behind move up from the places read before the front card leaves.
    SpreadToFront();
    auto* anchor = left ? _leftAnchor.Get() : _rightAnchor.Get();
    engine::Ref<SortingSwipePresenter> self{this};
    // _maxSpeed is used as a time, so a larger value makes the card slower. Without an anchor the
    // card moves to where it already is, so OnSwipped is still called and swiping does not stay
    // locked.
    Tween::MoveTo(card, anchor ? anchor->position() : card->transform()->position(),
                  {.time = _maxSpeed, .ease = EaseType::OutSine}, [self] {
                      if (self)
                          self->OnSwipped();
                  });
    if (_activeSFXObject)
        AudioManager::PlaySFX(_activeSFXObject, true);
}

// isRight names the right-hand side, while the local right means that the answer is correct: a
// card swiped left is correct when its text is found among the left responses.
void SortingSwipePresenter::HandleResult(bool isRight)
{
    auto* text = CardText(_currentValue);
    const std::string card = text ? text->text() : std::string();
    // Because one branch is a temporary, the conditional yields a temporary vector, and the
    // reference keeps it alive to the end of the method.
    const auto& side = _currentQA ? (isRight ? _currentQA->rightResponse : _currentQA->leftResponse)
                                  : std::vector<std::shared_ptr<ResponseReactiveProperty>>{};
    const platform::Culture culture(LocalizationManager::CurrentLanguageCode());
    const bool right = std::any_of(side.begin(), side.end(), [&](const auto& response) {
        // Texts are compared by the rules of the current language, and by content only, so two
        // responses with the same text are interchangeable.
        return culture.Compare(response->answer->Value(), card) == 0;
    });
    Judged(right);
}

// Each swiped card is recorded once, with 1 or 0; the running score is raised separately, in
// PlayGoodEffect only.
void SortingSwipePresenter::Judged(bool right)
{
    if (right) {
        PlayGoodEffect();
        RecordGameScore(1);
    } else {
        PlayBadEffect();
        RecordGameScore(0);
    }
}

// Marks the side that was swiped to, even when it is the wrong one. PlayNormalEffect undoes both
// the arrow and the colour once the card has left.
void SortingSwipePresenter::LightSwipedSide(ArrowStatus status)
{
    const auto& arrows = _wasLeftSwipped ? _leftArrowImages : _rightArrowImages;
    if (auto* normal = arrows[Normal].Get())
        normal->gameObject()->SetActive(false);
    if (auto* lit = arrows[status].Get())
        lit->gameObject()->SetActive(true);
    if (auto* text = (_wasLeftSwipped ? _leftText : _rightText).Get())
        text->SetColor(_textHighlightColor);
}

// Needs _currentQA to be set and _currentValue still on the judged card, as both the look and the
// feedback text are taken from there.
void SortingSwipePresenter::PlayGoodEffect()
{
    if (auto* look = CardLook(_currentValue))
        look->PlayGoodEffect(kEffectSeconds);
    LightSwipedSide(Good);
    ScoreUp(1);
    auto* text = CardText(_currentValue);
    const std::string card = text ? text->text() : std::string();
    const std::string& chosen = _wasLeftSwipped ? _currentQA->inputLeft : _currentQA->inputRight;
    // A correct line carries only the chosen category; a wrong one also passes the other side's,
    // where the card belongs.
    PushFeedback(0, true, platform::Culture(LocalizationManager::CurrentLanguageCode()).ToUpper(card), chosen,
                 {});
}

void SortingSwipePresenter::PlayBadEffect()
{
    if (auto* look = CardLook(_currentValue))
        look->PlayBadEffect(kEffectSeconds);
    LightSwipedSide(Bad);
    auto* text = CardText(_currentValue);
    const std::string card = text ? text->text() : std::string();
    const std::string& chosen = _wasLeftSwipped ? _currentQA->inputLeft : _currentQA->inputRight;
    const std::string& other = _wasLeftSwipped ? _currentQA->inputRight : _currentQA->inputLeft;
    PushFeedback(0, false, platform::Culture(LocalizationManager::CurrentLanguageCode()).ToUpper(card),
                 chosen, other);
}

// Resets both sides, not just the last one swiped, so it can also be called before the first swipe
// of a question.
void SortingSwipePresenter::PlayNormalEffect()
{
    for (const auto* arrows : {&_leftArrowImages, &_rightArrowImages})
        for (int status : {Normal, Bad, Good})
            if (auto* image = (*arrows)[status].Get())
                image->gameObject()->SetActive(status == Normal);
    for (const auto* text : {&_leftText, &_rightText})
        if (auto* field = text->Get())
            field->SetColor(_textNormalColor);
}

// Moves up to three cards behind the front one a place forward. With _currentValue 1 and 5 cards
// dealt, cards 2, 3 and 4 go to the places of cards 1, 2 and 3; with 3 dealt, only card 2 moves.
void SortingSwipePresenter::SpreadToFront()
{
    const int c = _currentValue;
    const int m = _maxValue;
    std::array<engine::Vector3, 3> places{};
    // All places are read before a movement starts, so each card heads for where its neighbour
    // stood and not for a moving target.
    for (int k = 0; k < 3; ++k)
        if (auto* card = Card(c + k))
            places[k] = card->transform()->position();
    const engine::tween::TweenOptions spread{.time = _spreadSpeed, .ease = EaseType::OutSine};
    for (int k = 3; k >= 1; --k) {
        // Card c + k exists in this deal only while c + k < m; undealt cards behind the stack stay
        // put.
        if (c >= m - k)
            continue;
        auto* card = Card(c + k);
        if (!card)
            continue;
        Tween::MoveTo(card, places[k - 1], spread);
        // The scale goes by the new place: entry 0 is for the card that becomes the front one.
        Tween::ScaleTo(card, _spreadScaleValues[k - 1], spread);
    }
    ShowFace(c + 1, c < m - 1);
}

void SortingSwipePresenter::OnSwipped()
{
    // Only now does the next card become the front one; with 5 cards, the fifth swipe brings the
    // index to 5 and the question is finished.
    ++_currentValue;
    PlayNormalEffect();
    _swipeDisable = false;
    if (_currentValue < _maxValue)
        return;
    _swipeDisable = true;
    // When the game ended while the last card was still moving, the round feedback is not opened.
    if (_ended)
        return;
    if (auto* navigator = _navigator.Get())
        navigator->ShowRoundFeedbackScreen();
}
