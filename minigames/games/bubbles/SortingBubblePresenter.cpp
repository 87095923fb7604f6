/*
 * Runs the sorting game by keeping two working copies of the current question's texts: _categories
 * holds those not yet judged, _randomizeContents those not yet shown as bubbles. Loading a
 * question fills both, and the spawn points then draw from the second at random. A drop on a
 * bucket is judged against the first, written to the score and the feedback, and removed whether
 * right or wrong. When _categories runs empty, a delayed callback steps to the next question or,
 * after the last one, to the end of the game.
 */
#include "minigames/games/bubbles/SortingBubblePresenter.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "minigames/content/QnASortBubbleModel.h"
#include "minigames/frame/IFeedbackPresenter.h"
#include "minigames/frame/UIMinigameNavigation.h"
#include "minigames/games/bubbles/BubbleAnswer.h"
#include "minigames/games/bubbles/BubbleAnswerSpawn.h"
#include "minigames/games/bubbles/BubbleQuestion.h"
#include "minigames/games/bubbles/SortingBubbleModel.h"
#include "model/records/FeedbackModel.h"
#include "model/records/QnASortBubble.h"
#include "platform/Device.h"
#include "platform/culture/Culture.h"
#include "services/audio/AudioManager.h"
#include "services/localization/LocalizationManager.h"

#include <algorithm>

namespace {

// The text with its first character (one UTF-8 sequence) in upper case.
std::string FirstUpper(const std::string& text)
{
    // An empty text has no lead byte to read, so it goes back unchanged.
    if (text.empty())
        return text;
    size_t length = 1;
    // The lead byte gives the length of the sequence: "é" starts with 0xC3, which is at least 0xC0
    // but below 0xE0, so two bytes are raised together. The cast matters because a plain char may
    // be signed, and 0xC3 would then compare as negative.
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead >= 0xF0)
        length = 4;
    else if (lead >= 0xE0)
        length = 3;
    else if (lead >= 0xC0)
        length = 2;
    // A text cut off inside its first character is shorter than the lead byte promises; without
    // the clamp, substr(length) could start past the end and throw.
    length = std::min(length, text.size());
    const platform::Culture culture(LocalizationManager::CurrentLanguageCode());
    return culture.ToUpper(text.substr(0, length)) + text.substr(length);
}

// Falls back to the key itself when there is no current device or no text for the key, so the
// caller always has something to show.
std::string Localized(const char* key)
{
    if (auto* device = platform::Device::Current())
        if (auto found = device->localization().GetText(key))
            return *found;
    return key;
}

} // namespace

// Defined here, where the types the header only forward-declares are complete.
SortingBubblePresenter::SortingBubblePresenter() = default;
SortingBubblePresenter::~SortingBubblePresenter() = default;

void SortingBubblePresenter::OnEnable()
{
    _wasLoadedData = false;
    // Leftover texts from an earlier run would make StepNextQuestion return at once, so both lists
    // are emptied before the base class does its own enabling.
    _categories.clear();
    _randomizeContents.clear();
    QuizGamePresenter::OnEnable();
    _wasLoadedData = static_cast<bool>(_gameModel);
    _listBindings.clear();
    auto bind = [this](BubbleQuestion* bucket,
                       void (SortingBubblePresenter::*handler)(const engine::ReorderableListEventStruct&)) {
        // A bucket that is not wired, or has no list, is skipped and simply gets no handler.
        if (auto* list = bucket ? bucket->List() : nullptr)
            _listBindings.push_back(list->OnElementDropped().Connect(
                [this, handler](const engine::ReorderableListEventStruct& event) {
                    (this->*handler)(event);
                }));
    };
    bind(_bubbleA.Get(), &SortingBubblePresenter::OnDroppedA);
    bind(_bubbleB.Get(), &SortingBubblePresenter::OnDroppedB);
    bind(_bubbleC.Get(), &SortingBubblePresenter::OnDroppedC);
    auto removed = [this](BubbleAnswerSpawn* spawn, void (SortingBubblePresenter::*handler)(
                                                        const engine::ReorderableListEventStruct&)) {
        if (auto* list = spawn ? spawn->List() : nullptr)
            _listBindings.push_back(list->OnElementRemoved().Connect(
                [this, handler](const engine::ReorderableListEventStruct& event) {
                    (this->*handler)(event);
                }));
    };
    removed(_spawnA.Get(), &SortingBubblePresenter::OnRemovedA);
    removed(_spawnB.Get(), &SortingBubblePresenter::OnRemovedB);
    removed(_spawnC.Get(), &SortingBubblePresenter::OnRemovedC);
}

std::shared_ptr<QuestionAndAnswerData>
SortingBubblePresenter::CheckQuestion(const std::shared_ptr<QuestionAndAnswerData>& record,
                                      std::string& reason)
{
    auto typed = std::dynamic_pointer_cast<QnASortBubble>(record);
    // A null record fails the cast too and gets the same reason.
    if (!typed) {
        reason = "it is not a bubble-sorting question";
        return nullptr;
    }
    // Drops are judged by comparing category names, so two buckets of one name could not be told
    // apart.
    if (typed->TopBucket == typed->MiddleBucket || typed->TopBucket == typed->BottomBucket ||
        typed->MiddleBucket == typed->BottomBucket) {
        reason = "two of its buckets have one name";
        return nullptr;
    }
    // Only a drop moves a question on, so one without texts would never finish.
    if (typed->TopResponse.empty() && typed->MiddleResponse.empty() && typed->BottomResponse.empty()) {
        reason = "it has no texts to sort";
        return nullptr;
    }
    return typed;
}

int SortingBubblePresenter::GameMaxRawScore() const
{
    // Each right drop scores one point, so the maximum is the number of texts: buckets of 2, 3 and
    // 1 texts give 6.
    int texts = 0;
    if (_gameModel)
        for (const auto& question : _gameModel->questionAnswers)
            texts += static_cast<int>(question->topResponse.size() + question->middleResponse.size() +
                                      question->bottomResponse.size());
    return texts;
}

void SortingBubblePresenter::SetupView()
{
    BindCommonTexts(_gameModel ? _gameModel->name : nullptr);
}

void SortingBubblePresenter::StartGame()
{
    if (auto* navigator = _navigator.Get())
        _feedbackPresenter = dynamic_cast<engine::Component*>(navigator->GetFeedbackPresenter());
    _gameScores.clear();
    StepNextRound();
}

void SortingBubblePresenter::StepNextRound()
{
    _questionCount = QuestionCount();
    StepNextQuestion();
}

void SortingBubblePresenter::StepNextQuestion()
{
    // Does nothing while the question still has texts to judge.
    if (_ended || !_categories.empty())
        return;
    // With three questions, index 1 moves on to 2, and index 2 falls through to the ending.
    if (_questionIndex < _questionCount - 1) {
        ++_questionIndex;
        _currentQA = _gameModel->questionAnswers[static_cast<size_t>(_questionIndex)];
        GenerateBubbleData();
        ResetView();
        return;
    }
    // The presenter may be gone before the delay is over, so the callback holds a Ref and tests
    // it.
    engine::Ref<SortingBubblePresenter> self{this};
    After(kEndSeconds, [self] {
        if (self)
            self->OnGameEnded();
    });
}

std::string SortingBubblePresenter::CategoryName(int category) const
{
    if (!_currentQA)
        return {};
    // The numbers follow the order of the arrays in GenerateBubbleData and of OnDroppedA to
    // OnDroppedC; any number other than 0 or 1 means the bottom bucket.
    return category == 0   ? _currentQA->topBucket
           : category == 1 ? _currentQA->middleBucket
                           : _currentQA->bottomBucket;
}

void SortingBubblePresenter::GenerateBubbleData()
{
    if (!_currentQA)
        return;
    const std::vector<std::string>* texts[3]{&_currentQA->topResponse, &_currentQA->middleResponse,
                                             &_currentQA->bottomResponse};
    BubbleQuestion* buckets[3]{_bubbleA.Get(), _bubbleB.Get(), _bubbleC.Get()};
    auto* feedback = FeedbackPresenter();
    for (int i = 0; i < 3; ++i) {
        const std::string name = CategoryName(i);
        if (buckets[i])
            buckets[i]->Init(name);
        // A category without texts would never empty, so it takes no part in finishing.
        if (!texts[i]->empty())
            _categories.emplace_back(name, *texts[i]);
        _randomizeContents.insert(_randomizeContents.end(), texts[i]->begin(), texts[i]->end());
        // Categories without texts are registered as well, since a wrong bubble can land on their
        // bucket and the grouped result screen drops lines of unregistered categories.
        if (feedback)
            feedback->RegisterCategoryFeedback(0, name);
    }
}

void SortingBubblePresenter::ResetView()
{
    // Each call fills at most one spawn point, so a question with two texts shows two bubbles and
    // the third call returns early.
    for (int i = 0; i < 3; ++i)
        RespawnNewAnswer();
    ResetBubbles();
}

void SortingBubblePresenter::ResetBubbles()
{
    for (auto* bucket : {_bubbleA.Get(), _bubbleB.Get(), _bubbleC.Get()})
        if (bucket)
            bucket->PlayNormalEffect();
}

void SortingBubblePresenter::RespawnNewAnswer()
{
    if (_randomizeContents.empty())
        return;
    // The result is used as an index unchecked, so this relies on Range leaving out its upper
    // bound.
    const auto index =
        static_cast<size_t>(engine::Random::Range(0, static_cast<int>(_randomizeContents.size())));
    BubbleAnswerSpawn* empty = nullptr;
    for (auto* spawn : {_spawnA.Get(), _spawnB.Get(), _spawnC.Get()})
        if (spawn && spawn->IsEmpty()) {
            empty = spawn;
            break;
        }
    // The text leaves the pool only once a bubble has it; with no free spawn point it stays for a
    // later call.
    if (!empty)
        return;
    empty->CreateNewAnswer(_randomizeContents[index]);
    _randomizeContents.erase(_randomizeContents.begin() + static_cast<std::ptrdiff_t>(index));
}

std::string SortingBubblePresenter::FindCorrectResponse(const std::string& droppedContent) const
{
    // Searches only what is left. If a text stands in both top and bottom, its first drop belongs
    // to top; once RemoveAnswer has taken that copy, the next belongs to bottom.
    for (const auto& [category, texts] : _categories)
        if (std::find(texts.begin(), texts.end(), droppedContent) != texts.end())
            return category;
    return {};
}

void SortingBubblePresenter::RemoveAnswer(const std::string& answer)
{
    for (auto category = _categories.begin(); category != _categories.end(); ++category) {
        auto& texts = category->second;
        auto found = std::find(texts.begin(), texts.end(), answer);
        if (found == texts.end())
            continue;
        // Takes out one copy, so a text listed twice needs two drops.
        texts.erase(found);
        // Erasing the category invalidates both the iterator and the texts reference, which is why
        // the function returns right after.
        if (texts.empty())
            _categories.erase(category);
        return;
    }
}

void SortingBubblePresenter::OnDropped(BubbleQuestion* bucket, int category,
                                       const engine::ReorderableListEventStruct& event)
{
    auto* dropped = event.DroppedObject.Get();
    auto* bubble = dropped ? dropped->GetComponent<BubbleAnswer>() : nullptr;
    if (_ended || !bucket || !bubble || !_currentQA)
        return;
    const std::string name = CategoryName(category);
    const std::string text = bubble->TextContent();
    const std::string content = FirstUpper(text);
    // Looked up with the text as written, since the capitalised form is for display only, and
    // before RemoveAnswer below, which would make the text unfindable.
    const std::string correct = FindCorrectResponse(text);
    std::shared_ptr<FeedbackModel> line;
    std::shared_ptr<AudioObject> sound;
    if (!correct.empty() && correct == name) {
        ScoreUp(1);
        RecordGameScore(1);
        bucket->PlayGoodEffect();
        line = std::make_shared<FeedbackModel>(true, content, std::nullopt, std::nullopt);
        sound = _dropSFXObject;
    } else {
        // A wrong drop is recorded as 0 without touching the score, and its feedback line names
        // the category the text belonged to.
        RecordGameScore(0);
        bucket->PlayBadEffect();
        line = std::make_shared<FeedbackModel>(false, content, Localized(kMatchesKey) + " " + correct,
                                               std::nullopt);
        sound = _failDropSFXObject;
    }
    if (auto* feedback = FeedbackPresenter())
        feedback->PushFeedbackRecord(0, name, line);
    if (sound)
        AudioManager::PlaySFX(sound, true);
    engine::Ref<engine::ReorderableList> list{bucket->List()};
    if (auto* refusing = list.Get())
        refusing->SetIsDropable(false);
    // The text is used up even after a wrong drop, so it is not offered again.
    RemoveAnswer(text);
    engine::Ref<SortingBubblePresenter> self{this};
    engine::Ref<BubbleQuestion> ref{bucket};
    if (WasQuestionAnswered()) {
        // The bucket's look is not reset here, because loading the next question resets all three
        // through ResetView.
        After(_delayResetBubble, [self, list] {
            if (auto* open = list.Get())
                open->SetIsDropable(true);
            if (self)
                self->StepNextQuestion();
        });
        return;
    }
    RespawnNewAnswer();
    // Needs only the bucket and its list, each checked on its own since either may be gone by
    // then.
    After(_delayResetBubble, [ref, list] {
        if (auto* open = list.Get())
            open->SetIsDropable(true);
        if (auto* again = ref.Get())
            again->PlayNormalEffect();
    });
}
