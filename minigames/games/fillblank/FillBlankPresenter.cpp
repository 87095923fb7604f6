/*
 * Runs a sentence-completion question: it builds the blanks and word chips, follows the chips as
 * they are dragged, and scores the blanks on submit. A press records the chip's origin in
 * _answerIndexing or _blankJustRemoved; the drop handler relies on that record, and the swap
 * handler that runs after it sends a displaced chip back there. _answers mirrors the slots and
 * lets go of a chip once it lies in a blank, so clearing reaches a chip either through its slot
 * entry or through its blank. Submitting locks the board, waits, clears it, and two frames later
 * asks for the next round.
 */
#include "minigames/games/fillblank/FillBlankPresenter.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/rx/FrameStreams.h"
#include "engine/ui/Button.h"
#include "engine/ui/InlineObjectText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ReorderableList.h"
#include "engine/ui/ReorderableListElement.h"
#include "minigames/content/ShuffleResponses.h"
#include "minigames/frame/IFeedbackPresenter.h"
#include "minigames/games/fillblank/BlankFillBoxView.h"
#include "minigames/games/fillblank/FillInBlankModel.h"
#include "minigames/games/fillblank/FillInTheBlankAnswerView.h"
#include "minigames/games/fillblank/ReplacementLayoutGroup.h"
#include "model/records/FeedbackModel.h"
#include "model/records/QnAFillInTheBlank.h"
#include "platform/culture/Culture.h"
#include "services/audio/AudioManager.h"
#include "services/localization/LocalizationManager.h"

namespace {

// The group sits on the list's content object, not on the list itself, so a list without content
// gives null just as a missing group does.
ReplacementLayoutGroup* GroupOf(const engine::ReorderableList* list)
{
    auto* content = list ? list->content() : nullptr;
    return content ? content->gameObject()->GetComponent<ReplacementLayoutGroup>() : nullptr;
}

engine::ReorderableList* ListOf(const BlankFillBoxView* blank)
{
    return blank ? blank->GetComponent<engine::ReorderableList>() : nullptr;
}

// Children of a place, without the placeholder of a chip on its way and without the dying.
int Holding(const engine::Transform* content)
{
    int count = 0;
    // Null content counts as an empty place, because the condition fails before childCount() is
    // read.
    for (int i = 0; content && i < content->childCount(); ++i) {
        auto* child = content->GetChild(i)->gameObject();
        if (!child->isPendingDestroy() && child->name() != engine::ReorderableListElement::kPlaceholderName)
            ++count;
    }
    return count;
}

} // namespace

FillBlankPresenter::FillBlankPresenter()
{
    _duration = 60;
}

FillBlankPresenter::~FillBlankPresenter() = default;

// Accepts a record only if ResetView and DoSubmit can handle it by position: blank k is later
// compared with right answer k, so the two counts must agree. On refusal it returns null and puts
// the cause in reason, worded to follow the name of the question. The slots must already be
// assigned, since their number is one of the limits.
std::shared_ptr<QuestionAndAnswerData>
FillBlankPresenter::CheckQuestion(const std::shared_ptr<QuestionAndAnswerData>& record, std::string& reason)
{
    auto typed = std::dynamic_pointer_cast<QnAFillInTheBlank>(record);
    if (!typed) {
        reason = "it is not a fill-in-the-blank question";
        return nullptr;
    }
    size_t right = 0;
    for (const auto& answer : typed->CorrectResponses)
        if (answer)
            ++right;
    const size_t blanks = FillInBlankModel::BlankCount(typed->Question);
    // Tested before the counts are compared, because a sentence with no blanks and no right
    // answers would pass that comparison as 0 == 0.
    if (blanks == 0) {
        reason = "its sentence has no blank";
        return nullptr;
    }
    // For example, "{0} and {1}" with three right answers gives 2 against 3 and is refused.
    if (blanks != right) {
        reason =
            "it has " + std::to_string(blanks) + " blanks and " + std::to_string(right) + " right answers";
        return nullptr;
    }
    // ResetView makes at most one chip per slot, so a surplus right word would have no chip and
    // its blank could never be filled correctly.
    if (right > _answerContainers.size()) {
        reason = "its " + std::to_string(right) + " right answers do not fit the " +
                 std::to_string(_answerContainers.size()) + " answer slots";
        return nullptr;
    }
    return typed;
}

// Skips blanks whose object is gone, so a position in the result can differ from the index in
// _blanks. Code that needs the index goes through BlankContent instead.
std::vector<BlankFillBoxView*> FillBlankPresenter::Blanks() const
{
    std::vector<BlankFillBoxView*> out;
    for (const auto& blank : _blanks)
        if (auto* view = blank.Get())
            out.push_back(view);
    return out;
}

// Keeps null entries, unlike Blanks(), so that position i still means slot i.
std::vector<FillInTheBlankAnswerView*> FillBlankPresenter::Answers() const
{
    std::vector<FillInTheBlankAnswerView*> out;
    for (const auto& answer : _answers)
        out.push_back(answer.Get());
    return out;
}

FillInTheBlankAnswerView* FillBlankPresenter::Answer(int slot) const
{
    return slot >= 0 && slot < static_cast<int>(_answers.size()) ? _answers[static_cast<size_t>(slot)].Get()
                                                                 : nullptr;
}

// Returns null for an index out of range, -1 included, so the swap handlers can pass
// _blankJustRemoved unchecked and read null as "the chip did not come from a blank".
engine::Transform* FillBlankPresenter::BlankContent(int blank) const
{
    if (blank < 0 || blank >= static_cast<int>(_blanks.size()))
        return nullptr;
    auto* list = ListOf(_blanks[static_cast<size_t>(blank)].Get());
    return list ? list->content() : nullptr;
}

engine::Transform* FillBlankPresenter::SlotContent(int slot) const
{
    if (slot < 0 || slot >= static_cast<int>(_answerContainers.size()))
        return nullptr;
    auto* list = _answerContainers[static_cast<size_t>(slot)].Get();
    return list ? list->content() : nullptr;
}

// Returns the first live chip. Children waiting to be destroyed are still attached and must not be
// taken for the current word.
FillInTheBlankAnswerView* FillBlankPresenter::ChipIn(const engine::Transform* content)
{
    for (int i = 0; content && i < content->childCount(); ++i) {
        auto* child = content->GetChild(i)->gameObject();
        if (child->isPendingDestroy())
            continue;
        if (auto* chip = child->GetComponent<FillInTheBlankAnswerView>())
            return chip;
    }
    return nullptr;
}

int FillBlankPresenter::SlotIndexOf(const engine::ReorderableList* list) const
{
    for (size_t i = 0; i < _answerContainers.size(); ++i)
        if (list && _answerContainers[i].Get() == list)
            return static_cast<int>(i);
    return -1;
}

// Finds the slot by the chip's present parent, so it has to be asked at the press, while the chip
// still lies in its slot. It does not consult _answers.
int FillBlankPresenter::SlotHolding(const engine::GameObject* chip) const
{
    for (int i = 0; i < static_cast<int>(_answerContainers.size()); ++i)
        if (auto* content = SlotContent(i); content && chip && chip->parent() == content->gameObject())
            return i;
    return -1;
}

void FillBlankPresenter::Update()
{
    QuizGamePresenter::Update();
    // The highlight step belongs to the running clock.
    if (_fsm && !_held && !_ended && !TimeOver())
        UpdateBlankHighlight();
}

void FillBlankPresenter::SetupView()
{
    _questionContent = GetComponentInChildren<engine::InlineObjectText>(true);
    BindCommonTexts(_gameModel ? _gameModel->name : nullptr);
    if (auto* submit = _submitButton.Get()) {
        engine::Ref<FillBlankPresenter> self{this};
        submit->OnClickAsObservable().TakeUntilDestroy(this).Subscribe([self](const engine::rx::Unit&) {
            if (self)
                self->DoSubmit();
        });
        // Stays disabled until UpdateSubmitButtonState finds a chip in every blank.
        submit->SetInteractable(false);
    }
    // One entry per slot from the start, so a slot index is valid in both _answerContainers and
    // _answers.
    _answers.assign(_answerContainers.size(), nullptr);
    RegisterEventHandlers();
}

// Connects the slots, which outlive a question, so this runs once from SetupView. The blanks and
// chips are made anew for each question and are connected by UpdateHandlers into a separate list.
void FillBlankPresenter::RegisterEventHandlers()
{
    _slotBindings.clear();
    for (const auto& slot : _answerContainers) {
        auto* list = slot.Get();
        if (!list)
            continue;
        _slotBindings.push_back(list->OnElementDropped().Connect(
            [this](const engine::ReorderableListEventStruct& e) { OnAnswerDropped(e); }));
        if (auto* group = GroupOf(list))
            _slotBindings.push_back(group->OnReplacedEvent.Connect(
                [this](engine::RectTransform* chip) { OnAnswerSwapped(chip); }));
    }
}

// Has to run after ResetView has filled _blanks and _answers, as it connects just what those hold.
// A drop raises two events on a full place: first the list's drop event, then the group's replaced
// event, and the handlers depend on that order.
void FillBlankPresenter::UpdateHandlers()
{
    _questionBindings.clear();
    for (auto* blank : Blanks()) {
        auto* list = ListOf(blank);
        if (!list)
            continue;
        _questionBindings.push_back(list->OnElementDraggedInto().Connect(
            [this](const engine::ReorderableListEventStruct& e) { OnDragAnswerToBlank(e); }));
        _questionBindings.push_back(list->OnElementDropped().Connect(
            [this](const engine::ReorderableListEventStruct& e) { OnBlankFilledAnswer(e); }));
        if (auto* group = blank->GetComponentInChildren<ReplacementLayoutGroup>())
            _questionBindings.push_back(group->OnReplacedEvent.Connect(
                [this](engine::RectTransform* chip) { OnBlankSwapped(chip); }));
    }
    for (const auto& answer : _answers) {
        auto* chip = answer.Get();
        if (!chip)
            continue;
        _questionBindings.push_back(
            chip->pickedEvent.Connect([this](engine::GameObject* go) { OnAnswerPickedUp(go); }));
        _questionBindings.push_back(
            chip->unTappedEvent.Connect([this](engine::GameObject* go) { OnAnswerUntapped(go); }));
        if (auto* element = chip->GetComponent<engine::ReorderableListElement>())
            _questionBindings.push_back(element->returnedToOrigin().Connect(
                [this](engine::ReorderableList* list) { OnAnswerCancel(list); }));
    }
}

// Advances by one and stops at the last question: with 5 questions, index 4 gives 4 + 1 >= 5 and
// nothing changes. The view is rebuilt before the button check is scheduled, so the check sees the
// new blanks.
void FillBlankPresenter::StepNextQuestion()
{
    if (!_gameModel || _questionIndex + 1 >= QuestionCount())
        return;
    ++_questionIndex;
    _currentQA = _gameModel->questionAnswers[static_cast<size_t>(_questionIndex)];
    ResetView();
    StepNextBlank();
    HandleContext();
}

void FillBlankPresenter::ResetView()
{
    if (!_currentQA)
        return;
    _submitted = false;
    // Undoes the lock that DoSubmit put on the slots. The blanks built below are new and were not
    // part of that lock.
    SetDraggable(true);
    auto* sentence = _questionContent.Get();
    if (sentence)
        sentence->SetText(_currentQA->question ? _currentQA->question->Value() : std::string());
    // The blanks are the inline objects of the text just set, so they can be collected only after
    // SetText. Their order here decides which right answer each one is compared with.
    _blanks.clear();
    if (sentence)
        for (auto* go : sentence->inlineObjects())
            if (auto* blank = go->GetComponent<BlankFillBoxView>()) {
                go->SetName("Blank_" + std::to_string(_blanks.size()));
                _blanks.emplace_back(blank);
            }

    // Every right word gets a chip; wrong ones fill the slots that remain.
    std::vector<std::string> wrong = _currentQA->responses;
    // Shuffled before the cut below, so the wrong words that get left out are not simply the last
    // ones in the content.
    ShuffleResponses(wrong);
    // Slots left after the right words. With 6 slots and 2 right words, room is 4, so 5 wrong
    // words are cut to 4 and 6 chips result. The min keeps the unsigned subtraction from wrapping
    // around should there be more right words than slots.
    const size_t room =
        _answerContainers.size() - std::min(_answerContainers.size(), _currentQA->correctResponses.size());
    if (wrong.size() > room)
        wrong.resize(room);
    std::vector<std::string> texts = wrong;
    for (const auto& right : _currentQA->correctResponses)
        texts.push_back(right->answer->Value());
    // Second shuffle, because the right words were appended after the wrong ones and would
    // otherwise fill the last slots.
    ShuffleResponses(texts);

    _answers.assign(_answerContainers.size(), nullptr);
    // With fewer words than slots the remaining entries stay null and those slots start empty.
    for (size_t i = 0; i < _answerContainers.size() && i < texts.size(); ++i) {
        auto* content = SlotContent(static_cast<int>(i));
        auto* go = content && _answerView ? engine::Instantiate(_answerView, content) : nullptr;
        auto* chip = go ? go->GetComponent<FillInTheBlankAnswerView>() : nullptr;
        if (!chip)
            continue;
        go->SetActive(true);
        go->SetName(std::to_string(i));
        chip->SetText(texts[i]);
        _answers[i] = chip;
    }
    UpdateHandlers();
    // Forgets the origin of the last drag; an old index would point into the previous question's
    // slots or blanks.
    _answerIndexing = -1;
    _blankJustRemoved = -1;
    if (auto* name = _gameNameText.Get(); name && _gameModel)
        name->SetText(_gameModel->name->Value());
}

void FillBlankPresenter::HandleContext()
{
    if (_currentQA)
        OpenContext(_currentQA->contextIllustrate, _currentQA->context);
}

// Returns a highlighted blank to its normal look once the hovering chip has moved off. A
// placeholder counts as a child here, so the highlight stays while a chip hovers.
void FillBlankPresenter::UpdateBlankHighlight()
{
    for (auto* blank : Blanks()) {
        auto* list = ListOf(blank);
        if (blank->IsHighlighted && list && list->content() && list->content()->childCount() == 0)
            blank->PlayNormalEffect(kHighlightSeconds);
    }
}

// Checks the button two frames later instead of at once, because the drop event that leads here
// runs before the chip becomes a child of its new place.
void FillBlankPresenter::StepNextBlank()
{
    engine::Ref<FillBlankPresenter> self{this};
    engine::rx::TimerFrame(2).TakeUntilDestroy(this).Subscribe([self](int64_t) {
        if (self)
            self->UpdateSubmitButtonState();
    });
}

void FillBlankPresenter::UpdateSubmitButtonState()
{
    // Starting from _submitted keeps the button off when a check scheduled by a drop fires after
    // the answer has been submitted.
    bool filled = !_submitted;
    for (int k = 0; k < static_cast<int>(_blanks.size()); ++k)
        filled = filled && Holding(BlankContent(k)) > 0;
    if (auto* submit = _submitButton.Get())
        submit->SetInteractable(filled);
}

void FillBlankPresenter::PlaySound()
{
    if (_activeSFXObject)
        AudioManager::PlaySFX(_activeSFXObject, true);
}

void FillBlankPresenter::SetDraggable(bool on)
{
    for (const auto& slot : _answerContainers)
        if (auto* list = slot.Get())
            list->SetIsDraggable(on);
    for (auto* blank : Blanks())
        if (auto* list = ListOf(blank))
            list->SetIsDraggable(on);
}

// Records where the chip comes from, which the drop and swap handlers need once it has left. Both
// indices are reset first, so at most one of them is set: a Normal chip sets the slot, a Choiced
// chip the blank.
void FillBlankPresenter::OnAnswerPickedUp(engine::GameObject* go)
{
    auto* chip = go ? go->GetComponent<FillInTheBlankAnswerView>() : nullptr;
    if (!chip)
        return;
    _answerIndexing = -1;
    _blankJustRemoved = -1;
    switch (chip->AnswerState) {
    case BlankAnswerState::Normal:
        _answerIndexing = SlotHolding(go);
        if (auto* picked = Answer(_answerIndexing)) {
            picked->PlaySelectEffect(0);
            picked->AnswerState = BlankAnswerState::Selecting;
        }
        break;
    // The state stays Choiced during the drag; that is how the drop handlers tell a chip from a
    // blank from one picked from a slot.
    case BlankAnswerState::Choiced:
        for (int k = 0; k < static_cast<int>(_blanks.size()); ++k)
            if (auto* content = BlankContent(k); content && go->parent() == content->gameObject()) {
                _blankJustRemoved = k;
                break;
            }
        break;
    case BlankAnswerState::Selecting:
        engine::Debug::LogError(std::string(kLogTag) + ": E4019832712: Invalid state of an answer view!",
                                this);
        break;
    }
    PlaySound();
}

// A release during a drag is ignored here, since the drop or the return to origin settles the
// chip's state.
void FillBlankPresenter::OnAnswerUntapped(engine::GameObject* go)
{
    auto* chip = go ? go->GetComponent<FillInTheBlankAnswerView>() : nullptr;
    auto* element = go ? go->GetComponent<engine::ReorderableListElement>() : nullptr;
    if (!chip || (element && element->IsDragging()) || chip->AnswerState != BlankAnswerState::Selecting)
        return;
    // A tap without a drag ends the pick.
    EndPick();
}

void FillBlankPresenter::EndPick()
{
    if (auto* picked = Answer(_answerIndexing)) {
        picked->PlayNormalEffect(kEffectSeconds);
        picked->AnswerState = BlankAnswerState::Normal;
    }
}

// The chip is back in the list it left. One from a slot is still Selecting and must be made idle
// again; one from a blank is still Choiced, which is right for where it lies, so only the sound
// plays.
void FillBlankPresenter::OnAnswerCancel(engine::ReorderableList* list)
{
    auto* back = list ? ChipIn(list->content()) : nullptr;
    if (back && back->AnswerState == BlankAnswerState::Selecting)
        EndPick();
    PlaySound();
}

// Settles a chip dropped on a slot. Example: a chip from slot 1 dropped on slot 4 clears
// _answers[1] and sets _answers[4]; if slot 4 held another chip, OnAnswerSwapped then puts that
// one into slot 1.
void FillBlankPresenter::OnAnswerDropped(const engine::ReorderableListEventStruct& e)
{
    auto* go = e.DroppedObject.Get();
    auto* chip = go ? go->GetComponent<FillInTheBlankAnswerView>() : nullptr;
    const int slot = SlotIndexOf(e.ToList.Get());
    if (!chip || slot < 0)
        return;
    switch (chip->AnswerState) {
    case BlankAnswerState::Selecting:
    case BlankAnswerState::Choiced: {
        // Read before the state is overwritten below, as it decides whether a blank has lost its
        // chip and the button needs a new check.
        const bool fromBlank = chip->AnswerState == BlankAnswerState::Choiced;
        // The slot it left no longer holds it, so clearing destroys every chip once.
        if (!fromBlank && _answerIndexing >= 0 && _answerIndexing != slot)
            _answers[static_cast<size_t>(_answerIndexing)] = nullptr;
        _answers[static_cast<size_t>(slot)] = chip;
        chip->PlayNormalEffect(kEffectSeconds);
        chip->AnswerState = BlankAnswerState::Normal;
        if (fromBlank)
            StepNextBlank();
        break;
    }
    case BlankAnswerState::Normal:
        engine::Debug::LogError(std::string(kLogTag) + ": E4209187432: Cannot handle for this drop event!",
                                this);
        break;
    }
    PlaySound();
}

// Finds a home for the chip pushed out of a slot. OnAnswerDropped has already given that slot's
// entry in _answers to the new chip, so a displaced chip that moves to a blank is no longer listed
// and becomes Choiced.
void FillBlankPresenter::OnAnswerSwapped(engine::RectTransform* displaced)
{
    auto* chip = displaced ? displaced->gameObject()->GetComponent<FillInTheBlankAnswerView>() : nullptr;
    if (!chip)
        return;
    if (auto* blank = BlankContent(_blankJustRemoved)) {
        displaced->SetParent(blank, false);
        chip->PlayDropEffect(0);
        chip->AnswerState = BlankAnswerState::Choiced;
    } else if (!PutBackInSlot(chip)) {
        engine::Debug::LogError(
            std::string(kLogTag) + ": E1094387162: Cannot handle swap with this condition!", this);
    }
}

// Uses the slot recorded at the press. That slot's entry was cleared by the drop handler, so no
// chip is overwritten, and the displaced chip becomes Normal whether it came from a slot or a
// blank.
bool FillBlankPresenter::PutBackInSlot(FillInTheBlankAnswerView* chip)
{
    auto* slot = SlotContent(_answerIndexing);
    if (!slot)
        return false;
    chip->transform()->SetParent(slot, false);
    _answers[static_cast<size_t>(_answerIndexing)] = chip;
    chip->PlayNormalEffect(kEffectSeconds);
    chip->AnswerState = BlankAnswerState::Normal;
    return true;
}

void FillBlankPresenter::OnDragAnswerToBlank(const engine::ReorderableListEventStruct& e)
{
    auto* list = e.ToList.Get();
    auto* blank = list ? list->GetComponent<BlankFillBoxView>() : nullptr;
    // The placeholder of the hovering chip counts: a blank that holds a chip stays as it is.
    if (blank && list->content() && list->content()->childCount() < 2)
        blank->PlayHighlightEffect(kHighlightSeconds);
}

// Handles chips that come from a slot. A move between blanks is left out: the chip is already
// Choiced, and the number of filled blanks stays the same.
void FillBlankPresenter::OnBlankFilledAnswer(const engine::ReorderableListEventStruct& e)
{
    auto* go = e.DroppedObject.Get();
    auto* chip = go ? go->GetComponent<FillInTheBlankAnswerView>() : nullptr;
    if (!chip || chip->AnswerState != BlankAnswerState::Selecting)
        return;
    if (auto* picked = Answer(_answerIndexing)) {
        picked->PlayDropEffect(0);
        picked->AnswerState = BlankAnswerState::Choiced;
        // From here the chip belongs to the blank and is destroyed with it; leaving the entry
        // would make ResetBlankAndAnswer destroy it a second time.
        _answers[static_cast<size_t>(_answerIndexing)] = nullptr;
    }
    StepNextBlank();
    PlaySound();
}

void FillBlankPresenter::OnBlankSwapped(engine::RectTransform* displaced)
{
    auto* chip = displaced ? displaced->gameObject()->GetComponent<FillInTheBlankAnswerView>() : nullptr;
    if (!chip)
        return;
    // Both chips were and remain Choiced, so no state or look changes here.
    if (auto* blank = BlankContent(_blankJustRemoved))
        displaced->SetParent(blank, false); // the two chips trade blanks
    else if (!PutBackInSlot(chip))
        engine::Debug::LogError(
            std::string(kLogTag) + ": E2019874361: Cannot handle swap with this condition!", this);
}

std::string FillBlankPresenter::FillSentence(std::string sentence, const std::vector<std::string>& words)
{
    const std::string marker = FillInBlankModel::_blankSymbol;
    size_t from = 0;
    for (const auto& word : words) {
        const size_t at = sentence.find(marker, from);
        if (at == std::string::npos)
            break;
        sentence.replace(at, marker.size(), word);
        // Continues behind the inserted word, so a word that itself contains the marker is not
        // filled again.
        from = at + word.size();
    }
    return sentence;
}

// Scores by position and then schedules the clearing. With 3 blanks and 2 right words the score
// rises by 2, yet the question is recorded as 0 and _questionsRight stays put, as that needs all
// three.
void FillBlankPresenter::DoSubmit()
{
    if (_ended || _submitted || !_currentQA)
        return;
    // Set before anything else, so a second click during the delay returns at the check above.
    _submitted = true;
    if (auto* submit = _submitButton.Get())
        submit->SetInteractable(false);
    // Chips stay where they are until the question clears.
    SetDraggable(false);
    const platform::Culture culture(LocalizationManager::CurrentLanguageCode());
    std::vector<std::string> chips;
    int right = 0;
    for (int k = 0; k < static_cast<int>(_blanks.size()); ++k) {
        auto* chip = ChipIn(BlankContent(k));
        const std::string word = chip ? chip->Text() : std::string();
        // An empty blank adds an empty word, which keeps later words aligned with their markers in
        // the feedback sentence.
        chips.push_back(word);
        const bool good =
            k < static_cast<int>(_currentQA->correctResponses.size()) && chip &&
            culture.Compare(word, _currentQA->correctResponses[static_cast<size_t>(k)]->answer->Value()) == 0;
        if (good)
            ++right;
        if (chip) {
            if (good)
                chip->PlayGoodEffect(kEffectSeconds);
            else
                chip->PlayBadEffect(kEffectSeconds);
        }
    }
    if (right > 0)
        ScoreUp(right);
    const bool allRight = right == static_cast<int>(_blanks.size());
    if (allRight)
        ++_questionsRight;
    RecordGameScore(allRight ? 1 : 0);
    BuildFeedback(allRight, chips);
    engine::Ref<FillBlankPresenter> self{this};
    After(_delayForNextRound, [self] {
        if (self)
            self->ResetBlankAndAnswer();
    });
}

void FillBlankPresenter::BuildFeedback(bool right, const std::vector<std::string>& chips)
{
    auto* feedback = FeedbackPresenter();
    if (!feedback || !_currentQA)
        return;
    const std::string sentence = _currentQA->question ? _currentQA->question->Value() : std::string();
    const std::string title =
        platform::Culture(LocalizationManager::CurrentLanguageCode()).ToUpper(_currentQA->shortContext);
    // Stays empty when every blank is right; otherwise it carries the sentence filled with the
    // right words.
    FeedbackModel::Text correct;
    if (!right) {
        std::vector<std::string> words;
        for (const auto& answer : _currentQA->correctResponses)
            words.push_back(answer->answer->Value());
        correct = FillSentence(sentence, words);
    }
    feedback->PushFeedbackRecord(
        _roundIndex, std::make_shared<FeedbackModel>(right, title, FillSentence(sentence, chips), correct));
}

// Chips lying in blanks go with their blanks, and those in slots are destroyed through _answers.
// The next round waits two frames because a destroyed object can remain attached for a while as
// pending.
void FillBlankPresenter::ResetBlankAndAnswer()
{
    for (auto it = _blanks.rbegin(); it != _blanks.rend(); ++it)
        if (auto* blank = it->Get())
            engine::Destroy(blank->gameObject());
    _blanks.clear();
    _questionBindings.clear();
    for (auto it = _answers.rbegin(); it != _answers.rend(); ++it) {
        if (auto* chip = it->Get())
            engine::Destroy(chip->gameObject());
        *it = nullptr;
    }
    if (auto* sentence = _questionContent.Get())
        sentence->SetText({});
    engine::Ref<FillBlankPresenter> self{this};
    engine::rx::TimerFrame(2).TakeUntilDestroy(this).Subscribe([self](int64_t) {
        if (self)
            self->StepNextRound();
    });
}
