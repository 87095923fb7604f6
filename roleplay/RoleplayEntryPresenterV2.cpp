/*
 * Runs the dialogue screen of a role-play with one or more customers. A line enters through
 * ShowSubtitle, where the code in its entry's title picks the panel, the fade and whether the
 * customer is seen, or has the line passed over. Answers enter through ShowResponses, which picks
 * a menu, hands the answers to grading, then cleans and shuffles them; OnClick grades the pick
 * before holding it. The staff controller decides which customer is on show, and the grading
 * object reaches back to the screen through hooks set in Initialize. Both can be absent or
 * replaced early on, so start-up order matters.
 */
#include "roleplay/RoleplayEntryPresenterV2.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/rx/FrameStreams.h"
#include "engine/tween/Tween.h"
#include "foundation/DesignedWaits.h"
#include "foundation/ViewUtility.h"
#include "model/CoreGameModel.h"
#include "model/records/GameData.h"
#include "platform/dialogue/Actor.h"
#include "platform/dialogue/DialogueEntry.h"
#include "platform/dialogue/Runtime.h"
#include "platform/dialogue/Trim.h"
#include "roleplay/NodeCodes.h"
#include "roleplay/RolePlayFeedbackPresenter.h"
#include "roleplay/RolePlayFields.h"
#include "roleplay/RoleplayConversationControllerV2.h"
#include "roleplay/RoleplayPresenterV2.h"
#include "roleplay/character/RoleplayCharacterV2.h"
#include "services/audio/AudioManager.h"
#include "services/session/PersistentService.h"
#include "services/ui/widgets/MultipliedGraphicFade.h"

#include <algorithm>

using engine::tween::EaseType;

namespace {

constexpr const char* kDialogueText = "Dialogue Text";

// A null entry gives an empty title, so callers can look for a code without checking the entry
// first.
std::string TitleOf(const dialogue::DialogueEntry* entry)
{
    return entry ? entry->Title() : std::string{};
}

// Matches the code anywhere in the text, not just at its start. Codes can therefore overlap: a
// title such as "GZC 2" holds both "GZC" and "GZ".
bool Holds(const std::string& text, std::string_view code)
{
    return text.find(code) != std::string::npos;
}

} // namespace

// Grading exists from construction so that members which dereference it work before Start. This
// first object has no hooks yet; Initialize replaces it with one that does.
RoleplayEntryPresenterV2::RoleplayEntryPresenterV2()
    : _grading{std::make_unique<roleplay::RoleplayAnswerGrading>()}
{}

RoleplayEntryPresenterV2::~RoleplayEntryPresenterV2() = default;

RoleplayPresenterV2* RoleplayEntryPresenterV2::RoleplayPresenter() const
{
    return _roleplayPresenter.Get();
}

RoleplayConversationControllerV2* RoleplayEntryPresenterV2::ConversationController() const
{
    return _conversationController.Get();
}

RolePlayFeedbackPresenter* RoleplayEntryPresenterV2::FeedbackPresenter() const
{
    return _feedbackPresenter.Get();
}

// The reference comes from the current grading object, which Initialize replaces, so fetch it
// again after start instead of keeping one from before.
RoleplayScoreSummaryModel& RoleplayEntryPresenterV2::ScoreSummaryModel()
{
    return _grading->ScoreSummary();
}

roleplay::RoleplayCharacterV2* RoleplayEntryPresenterV2::CustomerCharacter() const
{
    return _customerCharacter.Get();
}

// --- Creation and start ---

void RoleplayEntryPresenterV2::Awake()
{
    UseDefaults(_customerExpo.Get(), _defaultResponseMenuControl.Get());
    DialogueScreenBase::Awake();
    // Game data stays null when the session or its core model is absent. The title is then empty,
    // and the skills lookup is handed a null pointer.
    if (auto* session = PersistentService::Instance())
        if (const auto& core = session->GetCoreGameModel())
            _roleplayGameData = core->CurrentGameData();
}

void RoleplayEntryPresenterV2::Start()
{
    DialogueScreenBase::Start();
    HideUntilOpen({_customerExpo.Get(), _customerResponse.Get(), _playerChoice.Get(), _feedback.Get(),
                   _greenZone.Get()},
                  {_defaultResponseMenuControl.Get(), _greenZoneResponseMenuControl.Get()});
    // Stays hidden until OnCheckDeathNode meets a feedback line marked as a death state.
    if (auto* title = _textfeedbackTitle.Get())
        title->gameObject()->SetActive(false);
    // Comes last because it looks up components and loads the skills into a new grading object.
    Initialize();
}

// Builds a new grading object and connects it to the screen, then fills in the title, the cached
// components and the skills. Running it again would drop what had been graded and visited so far.
void RoleplayEntryPresenterV2::Initialize()
{
    _grading = std::make_unique<roleplay::RoleplayAnswerGrading>();
    // The hooks hold a Ref rather than a raw `this` and test it on each call, so a hook that
    // outlives the screen does nothing.
    engine::Ref<RoleplayEntryPresenterV2> self{this};
    _grading->recordScore = [self](const std::string& contentId, int raw, int maximum,
                                   const std::optional<std::string>& skill) {
        if (auto* screen = self.Get())
            if (auto* presenter = screen->RoleplayPresenter())
                presenter->RecordGameScore(contentId, 0, raw, maximum, skill);
    };
    _grading->pushFeedback = [self](int key, std::shared_ptr<FeedbackModel> line) {
        if (auto* screen = self.Get())
            if (auto* feedback = screen->FeedbackPresenter())
                feedback->PushFeedbackRecord(key, std::move(line));
    };
    // Grading knows only the answer's index; the screen turns it into a colour here, which keeps
    // the palette out of the grading code.
    _grading->highlightAvatar = [self](roleplay::ResponseIndex index) {
        if (auto* screen = self.Get())
            screen->OnUpdateAvatarColorByUserChoice(screen->ColorOf(index));
    };

    const std::string title = GetRoleplayTitle();
    if (auto* feedback = FeedbackPresenter())
        feedback->SetSimulationName(title);
    if (auto* header = _headerGameName.Get())
        header->SetText(title);
    // Canvas groups are looked up once and kept. Where one is missing, the code that sets its
    // alpha skips that step and carries on.
    if (auto* highlight = _avatar2DHighlight.Get())
        _avatar2DHighlightCanvasGroup = highlight->GetComponent<engine::CanvasGroup>();
    _staffController = GetComponent<RoleplayStaffController>();
    if (auto* interview = _interviewSpace.Get())
        _interviewSpaceCanvasGroup = interview->GetComponent<engine::CanvasGroup>();
    UseTraineeLanguage();
    // Has to follow the creation of the grading object above, since the skills are stored through
    // it.
    GetRoleplaySkills();
}

std::string RoleplayEntryPresenterV2::GetRoleplayTitle() const
{
    return _roleplayGameData ? _roleplayGameData->Name : std::string{};
}

void RoleplayEntryPresenterV2::GetRoleplaySkills()
{
    _grading->GetRoleplaySkills(_roleplayGameData.get());
}

// --- Staging ---

void RoleplayEntryPresenterV2::SpawnCustomer(const std::vector<dialogue::Actor*>& actors)
{
    // The controller may not be cached yet if this runs before Initialize, so it is looked up on
    // demand and then kept.
    auto* staff = _staffController ? _staffController.Get() : GetComponent<RoleplayStaffController>();
    if (!staff)
        return;
    _staffController = staff;
    staff->SpawnCoaches(actors, _roleplayGameData);
    // Read after SpawnCoaches, which needs to have run for a coach to be selected. GetActor and
    // GetConversant switch coaches without updating this field, so code that needs the one on show
    // asks the staff controller instead.
    _customerCharacter = staff->SelectedCoach();
}

// Has no lookup of its own: it does nothing until SpawnCustomer or Initialize has cached the
// controller.
void RoleplayEntryPresenterV2::GetRoleplayAnimationXml()
{
    if (auto* staff = _staffController.Get())
        staff->LoadAllAssets(_roleplayGameData);
}

void RoleplayEntryPresenterV2::OnStartRoleplayConversation()
{
    // Three waits run in a row: the fade's delay, the fade itself, then the conversation start
    // delay. Only after the last one is the conversation started.
    engine::tween::TweenOptions options{kInterviewFadeSeconds, kInterviewFadeDelay, EaseType::Linear};
    engine::Ref<RoleplayEntryPresenterV2> self{this};
    // The announced length covers delay plus fade, to match the tween's full run. The returned id
    // is captured by the completion callback, which must hand it back to Ended.
    const uint64_t fade = DesignedWaits::Begin("interview fade", kInterviewFadeDelay + kInterviewFadeSeconds);
    engine::tween::Tween::Value<float>(
        this, 0.0f, 1.0f, options,
        [self](const float& value) {
            // The tween drives a plain number, not the group, so a scene without an interview
            // canvas group still reaches the completion callback and starts the conversation.
            if (auto* screen = self.Get())
                if (auto* group = screen->_interviewSpaceCanvasGroup.Get())
                    group->SetAlpha(value);
        },
        [self, fade] {
            DesignedWaits::Ended(fade);
            if (auto* screen = self.Get())
                DesignedWaits::Timer("conversation start delay", kConversationStartDelay)
                    .Subscribe([self](int64_t) {
                        // Screen and controller are tested again because either may have gone
                        // during the wait.
                        if (auto* s = self.Get())
                            if (auto* controller = s->ConversationController())
                                controller->StartConversation(0);
                    })
                    .AddTo(screen);
        });
}

// --- Lines ---

void RoleplayEntryPresenterV2::ShowSubtitle(dialogue::Subtitle& subtitle)
{
    const std::string title = TitleOf(subtitle.dialogueEntry);
    // The first line counts as its own predecessor. If it is a "CR" line, it therefore takes the
    // follow-up branch below rather than CharacterResponse.
    if (!_prevSubtitleTitle)
        _prevSubtitleTitle = title;
    // Switching the customer comes before filtering, because the filter shows or hides whichever
    // coach is selected at that moment.
    GetActor(subtitle);
    // A line passed over returns before the previous title is updated. For example, with "CR",
    // then "UC", then "PC", the "PC" line still sees "CR" as its predecessor.
    if (FilterSubtitleEntryNode(subtitle)) {
        PassOver();
        return;
    }
    // The filter has already chosen the panel by now, so the base class must not be called
    // earlier.
    DialogueScreenBase::ShowSubtitle(subtitle);
    OnDisplayActorPortraitName();
    // Decided by the line before this one: after a customer response the coach follows this
    // entry's content, otherwise it loads a response for the entry.
    if (Holds(*_prevSubtitleTitle, "CR")) {
        if (auto* coach = _staffController ? _staffController->SelectedCoach() : nullptr)
            if (subtitle.dialogueEntry)
                coach->ResponseFollowDialogueContent(*subtitle.dialogueEntry);
    } else {
        CharacterResponse(subtitle);
    }
    _prevSubtitleTitle = title;
}

void RoleplayEntryPresenterV2::GetActor(const dialogue::Subtitle& subtitle)
{
    const auto& speaker = subtitle.speakerInfo;
    // The trainee and the coach speak over the shown customer.
    if (speaker.isPlayer || speaker.nameInDatabase == roleplay::kCoachActorName)
        return;
    if (auto* staff = _staffController.Get())
        staff->ChangeCoach(speaker.nameInDatabase);
}

// Writes the selected coach's name on the current panel. As GetActor leaves the selection alone
// for the trainee and the coach actor, their lines also carry the name of the customer on show.
void RoleplayEntryPresenterV2::OnDisplayActorPortraitName()
{
    dialogue::SubtitlePanel* panel = currentSubtitlePanel();
    engine::Text* name = panel ? panel->portraitName() : nullptr;
    auto* coach = _staffController ? _staffController->SelectedCoach() : nullptr;
    if (name && coach)
        name->SetText(coach->DisplayName());
}

void RoleplayEntryPresenterV2::CharacterResponse(const dialogue::Subtitle& subtitle)
{
    auto* coach = _staffController ? _staffController->SelectedCoach() : nullptr;
    if (coach && subtitle.dialogueEntry)
        coach->LoadResponse(*subtitle.dialogueEntry);
}

// Returns true when the line is passed over, which holds for the codes N, I, UC and GZ. The others
// return false and go to a panel, which E, CR, PC and FB choose here.
bool RoleplayEntryPresenterV2::FilterSubtitleEntryNode(const dialogue::Subtitle& subtitle)
{
    const std::string title = TitleOf(subtitle.dialogueEntry);
    const auto code = roleplay::kSessionCodes.Classify(title);
    // An unrecognised title is logged but still shown, on whichever panel was current, so the
    // conversation does not stall on it.
    if (!code) {
        engine::Debug::LogError(std::string{kTAG} + ": Invalid title of subtitle " + title, this);
        return false;
    }
    if (*code == "E") {
        ShowCustomer(true);
        FadeIn(0.5f);
        OnDisplayExpoNode();
        return false;
    }
    // The text appears as a timed alert, so the line itself needs no panel.
    if (*code == "N") {
        OnDisplayNotificationNode(subtitle);
        return true;
    }
    if (*code == "I")
        return true;
    if (*code == "CR") {
        SetDisplayMode(DisplayMode::Single);
        ShowCustomer(true);
        FadeOut();
        OnDisplayCustomerResponseNode();
        return false;
    }
    if (*code == "PC") {
        SetDisplayMode(subtitle);
        ShowCustomer(true);
        FadeIn(0.5f);
        OnDisplayPlayerChoiceNode();
        return false;
    }
    // The line only brings the customer back; the choices that belong to it arrive through
    // ShowResponses.
    if (*code == "UC") {
        ShowCustomer(true);
        return true;
    }
    if (*code == "FB") {
        FadeIn(1);
        OnDisplayFeedbackNode(subtitle);
        return false;
    }
    // The customer stays hidden through the green-zone menu, because FilterResponseEntryNode shows
    // it again only for the default menu. Otherwise an E, CR, PC or UC line brings it back.
    if (*code == "GZ") {
        ShowCustomer(false);
        FadeIn(0.5f);
        return true;
    }
    // START
    if (subtitle.dialogueEntry)
        OnVisitConversation(subtitle.dialogueEntry->conversationID);
    return false;
}

void RoleplayEntryPresenterV2::ShowCustomer(bool isShow)
{
    if (auto* coach = _staffController ? _staffController->SelectedCoach() : nullptr)
        coach->Show(isShow);
}

// Modes apply only to a role-play with several customers. With a single one the requested mode is
// ignored and the avatar bar is hidden.
void RoleplayEntryPresenterV2::SetDisplayMode(DisplayMode mode)
{
    auto* staff = _staffController.Get();
    if (!staff)
        return;
    if (!staff->IsMultipleRoleplay())
        staff->HideAvatarBar();
    else
        staff->SetDisplayMode(RoleplayStaffController::DisplayModeName(mode));
}

void RoleplayEntryPresenterV2::SetDisplayMode(const dialogue::Subtitle& subtitle)
{
    SetDisplayModeOf(subtitle.dialogueEntry);
}

void RoleplayEntryPresenterV2::SetDisplayMode(const dialogue::Response& response)
{
    SetDisplayModeOf(response.destinationEntry);
}

// The mode is the text of the entry's description field, passed on as written. A null entry, an
// empty description or a single-customer role-play falls back to Single, which in the last case
// hides the avatar bar.
void RoleplayEntryPresenterV2::SetDisplayModeOf(const dialogue::DialogueEntry* entry)
{
    const std::string mode = entry ? entry->LookupValue(roleplay::fields::kDescription) : std::string{};
    auto* staff = _staffController.Get();
    if (mode.empty() || !staff || !staff->IsMultipleRoleplay())
        SetDisplayMode(DisplayMode::Single);
    else
        staff->SetDisplayMode(mode);
}

void RoleplayEntryPresenterV2::OnVisitConversation(int conversationId)
{
    _grading->MarkVisited(conversationId);
}

// --- Panel selectors ---

void RoleplayEntryPresenterV2::OnDisplayExpoNode()
{
    SetCurrentSubtitlePanel(_customerExpo.Get());
}

void RoleplayEntryPresenterV2::OnDisplayCustomerResponseNode()
{
    SetCurrentSubtitlePanel(_customerResponse.Get());
    // The panel takes the colour of the latest graded pick, so the customer's reply shows how the
    // answer was rated.
    UpdateCustomerResponseDialogueColor();
}

void RoleplayEntryPresenterV2::UpdateCustomerResponseDialogueColor()
{
    // Until a pick is graded the panel keeps its own colour.
    if (_grading->ChoiceType() != roleplay::ResponseIndex::None)
        SetDialogueColor(ColorOf(_grading->ChoiceType()));
}

void RoleplayEntryPresenterV2::SetDialogueColor(const engine::Color& color)
{
    // The colour goes to the Graphic on the panel's own object; a panel without one is left as it
    // is.
    if (auto* panel = _customerResponse.Get())
        if (auto* background = panel->GetComponent<engine::Graphic>())
            background->SetColor(color);
}

void RoleplayEntryPresenterV2::OnDisplayPlayerChoiceNode()
{
    SetCurrentSubtitlePanel(_playerChoice.Get());
}

void RoleplayEntryPresenterV2::OnDisplayFeedbackNode(const dialogue::Subtitle& subtitle)
{
    SetCurrentSubtitlePanel(_feedback.Get());
    OnCheckDeathNode(subtitle);
}

void RoleplayEntryPresenterV2::OnCheckDeathNode(const dialogue::Subtitle& subtitle)
{
    // Worked out afresh for each feedback line, with a missing entry counting as not dead. An
    // ordinary feedback line after a failing one therefore restores the normal overlay colour and
    // hides the title.
    _isDeathState =
        subtitle.dialogueEntry && subtitle.dialogueEntry->LookupBool(roleplay::fields::kDeathState);
    if (_isDeathState)
        AudioManager::PlaySFX(_failSimFX, true);
    if (auto* overlay = _fadingOverlay.Get())
        overlay->SetVisibleColor(_isDeathState ? _deathColor : _normalColor);
    if (auto* title = _textfeedbackTitle.Get())
        title->gameObject()->SetActive(_isDeathState);
}

void RoleplayEntryPresenterV2::OnDisplayGreenZoneQuestion()
{
    SetCurrentSubtitlePanel(_greenZone.Get());
}

void RoleplayEntryPresenterV2::OnDisplayGreenZoneResponsesMenu(const dialogue::Subtitle& subtitle)
{
    // Only a line that is itself a green-zone question is remembered. When the menu opens because
    // of its answers alone, the question stored earlier stays in place and ShowResponses uses it
    // as the prompt.
    if (Holds(TitleOf(subtitle.dialogueEntry), "GZ"))
        _greenZoneSubtitle = subtitle;
    SetCurrentResponseMenu(_greenZoneResponseMenuControl.Get());
}

void RoleplayEntryPresenterV2::OnDisplayDefaultResponsesMenu()
{
    SetCurrentResponseMenu(_defaultResponseMenuControl.Get());
}

void RoleplayEntryPresenterV2::OnDisplayNotificationNode(const dialogue::Subtitle& subtitle)
{
    // Without a runtime the alert is dropped, yet the line is still passed over.
    if (auto* r = Runtime())
        r->ShowAlert(std::string(dialogue::Trim(subtitle.formattedText.text)), kAlertSeconds);
}

// --- Menus ---

std::string RoleplayEntryPresenterV2::TrimEndLine(const std::string& text)
{
    // Removes tabs and line breaks wherever they stand, not just at the end, and puts no space in
    // their place: "one\ntwo" becomes "onetwo". Ordinary spaces are kept.
    std::string out = text;
    std::erase_if(out, [](char c) { return c == '\t' || c == '\n' || c == '\r'; });
    return out;
}

void RoleplayEntryPresenterV2::TrimEndLine(std::vector<dialogue::Response>& responses)
{
    dialogue::Runtime* r = Runtime();
    const std::string language = r ? r->language() : std::string{};
    for (auto& response : responses) {
        dialogue::DialogueEntry* entry = response.destinationEntry;
        if (!entry)
            continue;
        // Writes the cleaned text back into the entry itself, so the change outlasts this menu.
        // Cleaning the same entry again on a later visit changes nothing more.
        entry->fields.SetValue(kDialogueText, TrimEndLine(entry->LookupValue(kDialogueText)));
        // The button reads the trainee's language where the project has it.
        response.formattedText.text = TrimEndLine(entry->fields.LookupLocalized(kDialogueText, language));
    }
}

// Picks the menu, resets the avatar and gives grading the answers. Returns true for a green-zone
// menu. Without a subtitle neither menu is chosen: the current one stays and the result is false.
bool RoleplayEntryPresenterV2::FilterResponseEntryNode(const dialogue::Subtitle* subtitle,
                                                       const std::vector<dialogue::Response>& responses)
{
    bool greenZone = false;
    if (subtitle) {
        const std::string title = TitleOf(subtitle->dialogueEntry);
        const std::string firstAnswer =
            responses.empty() ? std::string{} : TitleOf(responses.front().destinationEntry);
        // Either the question or its first answer can mark a green zone. A line titled "PC 3"
        // whose first answer is "GZC 1" opens the green-zone menu too. Only the first answer is
        // tested, so this has to run before the shuffle.
        if (Holds(title, "GZ") || Holds(firstAnswer, "GZC")) {
            OnDisplayGreenZoneResponsesMenu(*subtitle);
            greenZone = true;
        } else {
            ShowCustomer(true);
            OnDisplayDefaultResponsesMenu();
        }
    }
    OnResetAvatarColor();
    // Grading receives the answers in their authored order, as ShowResponses shuffles them only
    // afterwards.
    _grading->SetCorrectAnswer(responses);
    return greenZone;
}

void RoleplayEntryPresenterV2::GetConversant(const dialogue::Response& response)
{
    dialogue::Runtime* r = Runtime();
    const dialogue::Actor* conversant =
        r && response.destinationEntry
            ? r->MasterDatabase().GetActor(response.destinationEntry->ConversantID())
            : nullptr;
    // When the answer is addressed to the trainee or the coach actor, the customer on show stays,
    // the same rule GetActor applies to speakers.
    if (!conversant || conversant->IsPlayer() || conversant->Name() == roleplay::kCoachActorName)
        return;
    if (auto* staff = _staffController.Get())
        staff->ChangeCoach(conversant->Name());
}

void RoleplayEntryPresenterV2::OnShuffleUserChoices(std::vector<dialogue::Response>& responses)
{
    // Walks from the last answer down, swapping each with one at or before its place. With three
    // answers, k = 2 draws from 0 to 2, k = 1 from 0 to 1, and k = 0 swaps with itself. The signed
    // index matters: an empty list starts at -1 and skips the loop.
    for (int k = static_cast<int>(responses.size()) - 1; k >= 0; --k) {
        const int j = engine::Random::Range(0, k + 1);
        std::swap(responses[static_cast<size_t>(k)], responses[static_cast<size_t>(j)]);
    }
}

// The order of steps matters: menu, grading, customer and display mode all read the answers in
// authored order, so they come before the shuffle, and the base class gets the list last.
void RoleplayEntryPresenterV2::ShowResponses(const dialogue::Subtitle* subtitle,
                                             std::vector<dialogue::Response>& responses, float timeout)
{
    const bool greenZone = FilterResponseEntryNode(subtitle, responses);
    const dialogue::Subtitle* prompt = subtitle;
    // The green-zone question was passed over as a line, so the remembered copy is shown as the
    // prompt with its menu.
    if (greenZone && _greenZoneSubtitle)
        prompt = &*_greenZoneSubtitle;
    // The first answer stands for the whole menu when choosing customer and display mode. After
    // the shuffle that choice would be random.
    if (!responses.empty()) {
        GetConversant(responses.front());
        SetDisplayMode(responses.front());
    }
    TrimEndLine(responses);
    auto* presenter = RoleplayPresenter();
    // Cheat mode keeps the authored order. Without a presenter the answers are shuffled.
    if (!presenter || !presenter->IsCheatMode())
        OnShuffleUserChoices(responses);
    // Lifts the lock of the previous pick; otherwise OnClick would ignore clicks on the new menu.
    ReleasePick();
    DialogueScreenBase::ShowResponses(prompt, responses, timeout);
}

void RoleplayEntryPresenterV2::OnClick(const dialogue::Response& response)
{
    // The buttons are locked from a pick until the next menu.
    if (PickPending())
        return;
    const std::string title = TitleOf(response.destinationEntry);
    const bool greenZone = Holds(title, "GZC");
    engine::Debug::Log("Response data: " + title);
    // Graded before the pick is held, so the choice type is current when the customer's reply asks
    // for its colour.
    OnRecordUserChoice(response, greenZone);
    HoldPick(response);
}

// Returns the coach selected now, which after a switch can differ from CustomerCharacter, the one
// kept at spawn.
roleplay::ICharacter* RoleplayEntryPresenterV2::SkippedCharacter() const
{
    return _staffController ? _staffController->SelectedCoach() : nullptr;
}

// --- Avatar ---

engine::Color RoleplayEntryPresenterV2::ColorOf(roleplay::ResponseIndex index) const
{
    switch (index) {
    case roleplay::ResponseIndex::AnswerA:
        return _answerAColor;
    case roleplay::ResponseIndex::AnswerB:
        return _answerBColor;
    case roleplay::ResponseIndex::AnswerC:
        return _answerCColor;
    // No graded pick yet, so this falls through to the default avatar colour below.
    case roleplay::ResponseIndex::None:
        break;
    }
    return _avatarDefaultColor;
}

// The highlight appears at once in the pick's colour while the inner background fades to it. The
// timer later hides only the highlight; the background keeps the colour until OnResetAvatarColor
// runs for the next menu.
void RoleplayEntryPresenterV2::OnUpdateAvatarColorByUserChoice(const engine::Color& color)
{
    if (auto* highlight = _avatar2DHighlight.Get())
        highlight->SetColor(color);
    if (auto* group = _avatar2DHighlightCanvasGroup.Get())
        group->SetAlpha(1);
    ViewUtility::ColorTo(_avatar2DInnerBackground.Get(), gameObject(), color, kAvatarColorSeconds);
    engine::Ref<RoleplayEntryPresenterV2> self{this};
    engine::rx::Timer(_userChoiceDuration)
        .Subscribe([self](int64_t) {
            if (auto* screen = self.Get())
                if (auto* group = screen->_avatar2DHighlightCanvasGroup.Get())
                    group->SetAlpha(0);
        })
        .AddTo(this);
}

void RoleplayEntryPresenterV2::OnResetAvatarColor()
{
    // The highlight vanishes at once, while the background takes kAvatarColorSeconds to return to
    // its default colour.
    if (auto* group = _avatar2DHighlightCanvasGroup.Get())
        group->SetAlpha(0);
    ViewUtility::ColorTo(_avatar2DInnerBackground.Get(), gameObject(), _avatarDefaultColor,
                         kAvatarColorSeconds);
}

// --- Grading ---

void RoleplayEntryPresenterV2::OnRecordUserChoice(const dialogue::Response& response, bool isGreenZone)
{
    _grading->OnRecordUserChoice(response, isGreenZone);
}

void RoleplayEntryPresenterV2::OnRecordRemainUserChoice(bool isDead)
{
    // Grading needs the master database for this, so without a runtime nothing is recorded.
    if (auto* r = Runtime())
        _grading->OnRecordRemainUserChoice(isDead, r->MasterDatabase());
}
