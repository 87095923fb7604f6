/*
 * Turns the runtime's lines and answer menus into the role-play screen, choosing panels, popups
 * and button templates by codes inside the entry titles. ShowSubtitle routes a line, lets the
 * customer perform it, shows it and then checks whether it ends the conversation. ShowResponses
 * picks the menu's look, informs the grading and shuffles the answers; OnClick records the score
 * and holds the pick. Some state lives from one entry to the next: a hint entry fills a popup that
 * a later reply offers, and the panel of the last routed line stays in use until another route
 * changes it.
 */
#include "roleplay/RoleplayEntryPresenter.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/rx/FrameStreams.h"
#include "engine/ui/ContentSizeFitter.h"
#include "model/CoreGameModel.h"
#include "model/records/GameData.h"
#include "platform/dialogue/Actor.h"
#include "platform/dialogue/Conversation.h"
#include "platform/dialogue/DialogueEntry.h"
#include "platform/dialogue/Runtime.h"
#include "roleplay/RolePlayFeedbackPresenter.h"
#include "roleplay/RolePlayFields.h"
#include "roleplay/RolePlayPresenter.h"
#include "roleplay/RoleplayGreenZonePresenter.h"
#include "roleplay/RoleplayHintChoicePresenter.h"
#include "roleplay/character/AudioFileName.h"
#include "roleplay/character/InteractiveSimCharacter.h"
#include "roleplay/character/RoleplayCharacterV2.h"
#include "roleplay/character/RoleplayCharacterV3.h"
#include "services/audio/AudioManager.h"
#include "services/session/PersistentService.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr float kMusicFadeSeconds = 0.5f;

// A missing entry gives an empty title, which holds none of the codes and so falls through the
// tests below.
std::string TitleOf(const dialogue::DialogueEntry* entry)
{
    return entry ? entry->Title() : std::string{};
}

// Matches anywhere in the text and minds the case, so where a title could hold two codes the order
// of the tests decides.
bool Holds(const std::string& text, std::string_view code)
{
    return text.find(code) != std::string::npos;
}

std::string Upper(std::string text)
{
    // The cast to unsigned char matters: toupper is undefined for negative values, which plain
    // char can give for bytes above 127. Bytes are changed one at a time, so this is no conversion
    // for multi-byte letters.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

void Log(const std::string& text)
{
    engine::Debug::Log(std::string{RoleplayEntryPresenter::kTAG} + ": " + text);
}

void SetActive(engine::GameObject* go, bool active)
{
    if (go)
        go->SetActive(active);
}

// A leaf is an entry with no way on, the end of its conversation. A null entry does not count as
// one.
bool IsLeaf(const dialogue::DialogueEntry* entry)
{
    return entry && entry->outgoingLinks.empty();
}

} // namespace

RoleplayEntryPresenter::RoleplayEntryPresenter() = default;
RoleplayEntryPresenter::~RoleplayEntryPresenter() = default;

roleplay::ICharacter* RoleplayEntryPresenter::CustomerCharacter() const
{
    // Null until SpawnCustomer has found a character, so callers test the result. The cast goes
    // sideways from the component to the interface, which needs the dynamic form.
    return dynamic_cast<roleplay::ICharacter*>(_customerComponent.Get());
}

// --- Creation and start ---

void RoleplayEntryPresenter::Awake()
{
    // The customer's reply panel is the starting value; the routes in FilterSubtitleEntryNode
    // change it through UsePanel.
    _npcPanel = _customerReponse.panel;
    SetCurrentSubtitlePanel(_customerReponse.panel.Get());
    for (auto* panel : {_introductoryPrompt.panel.Get(), _feedbackPopup.panel.Get(), _playerLine.Get()})
        if (panel)
            panel->SetTarget(this);
    // A menu that is already set stays; the search among the children is the fallback.
    if (!currentResponseMenu())
        SetCurrentResponseMenu(GetComponentInChildren<dialogue::ResponseMenu>(true));
    _menu = currentResponseMenu();
    DialogueScreenBase::Awake();
    engine::Ref<RoleplayEntryPresenter> self{this};
    // Both callbacks look up their presenter when called, not now, so it may become available
    // later. If it is missing at that moment, the score or feedback line is dropped quietly.
    _grading.recordScore = [self](const std::string& contentId, int raw, int maximum,
                                  const std::string& skill) {
        if (auto* screen = self.Get())
            if (auto* presenter = screen->RoleplayPresenter())
                presenter->RecordGameScore(contentId, 0, raw, maximum, skill);
    };
    _grading.pushFeedback = [self](int key, std::shared_ptr<FeedbackModel> line) {
        if (auto* screen = self.Get())
            if (auto* feedback = screen->FeedbackPresenter())
                feedback->PushFeedbackRecord(key, std::move(line));
    };
    // Nothing shows before the runtime's first line.
    for (auto* panel : {_introductoryPrompt.panel.Get(), _customerReponse.panel.Get(),
                        _feedbackPopup.panel.Get(), _playerLine.Get()})
        if (panel)
            panel->gameObject()->SetActive(false);
    if (auto* menu = _menu.Get())
        menu->gameObject()->SetActive(false);
    SetActive(_interruptiveFeedbackCached.Get(), false);
    ShowGreenZone(false);
    ShowHint(false);
    SetActive(_rushMenuCached.Get(), false);
    if (auto* ask = _customerReponse.askTrainerButton.Get())
        ask->gameObject()->SetActive(false);
    // -1 stands for no conversation; ReplayPreviousConversation tests for it before it looks one
    // up.
    _currentConversationId = -1;
    _prevConversationId = -1;
    UseTraineeLanguage();
}

void RoleplayEntryPresenter::Start()
{
    DialogueScreenBase::Start();
    // The handler captures a bare this, so the connection is kept in _buttons and let go in
    // OnDestroy.
    if (auto* ask = _customerReponse.askTrainerButton.Get())
        _buttons.push_back(ask->clicked().Connect([this] { OnDisplayHintChoicePopup(); }));
    AudioManager::SwapMusic(_bikeShopThemeSong, kMusicFadeSeconds, kMusicFadeSeconds);
    // Without a session _gameData stays unset, the titles are left alone and the skills are asked
    // for with a null pointer.
    if (auto* session = PersistentService::Instance()) {
        if (const auto& core = session->GetCoreGameModel())
            _gameData = core->CurrentGameData();
        const std::string title = GetRoleplayTitle();
        if (auto* feedback = FeedbackPresenter())
            feedback->SetSimulationName(title);
        if (auto* header = _headerGameName.Get())
            header->SetText(title);
    }
    // Must follow the block above, which fetches the game data it reads.
    GetRoleplaySkills();
    SetBackgroundAssetByTrainingDay();
}

void RoleplayEntryPresenter::OnDestroy()
{
    _buttons.clear();
    // Stops a pending resume of the typewriter along with the screen.
    _typewriterResume.Dispose();
}

std::string RoleplayEntryPresenter::GetRoleplayTitle() const
{
    return _gameData ? _gameData->Name : std::string{};
}

void RoleplayEntryPresenter::GetRoleplaySkills()
{
    _grading.GetRoleplaySkills(_gameData.get());
}

void RoleplayEntryPresenter::SetBackgroundAssetByTrainingDay()
{
    dialogue::Runtime* r = Runtime();
    // The background is named by the conversation with the fixed ID 1. With no runtime or no such
    // conversation the title is empty and the pictures stay.
    const dialogue::Conversation* conversation = r ? r->MasterDatabase().GetConversation(1) : nullptr;
    const std::string title = conversation ? conversation->Title() : std::string{};
    if (title.empty())
        return;
    const auto underscore = title.find_last_of('_');
    // The part after the last underscore is the order name: "Shop_Day_Two" gives "Two", and a
    // title without an underscore is used whole.
    _backgroundOrderName = underscore == std::string::npos ? title : title.substr(underscore + 1);
    Log("Background package: " + _backgroundOrderName);
    const RoleplayBackgroundPackage* package =
        _roleplayBackgroundAssetsManager.GetRoleplayBackgroundByOrderName(_backgroundOrderName);
    // Without a package the scene keeps its own pictures.
    if (!package)
        return;
    // Each picture is judged alone: one the package lacks leaves that image as it is, while the
    // others change.
    auto show = [](engine::Image* image, const std::shared_ptr<engine::Sprite>& sprite) {
        if (image && sprite)
            image->SetSprite(sprite);
    };
    show(_greenZoneBackground.Get(), package->greenZoneBackground);
    show(_feedbackPopupBackground.Get(), package->voxaPopupBackground);
    show(_hintPopupBackground.Get(), package->voxaPopupBackground);
    show(_roleplayBackground.Get(), package->roleplayBackground);
}

// --- Customer ---

void RoleplayEntryPresenter::SpawnCustomer(const dialogue::Actor& actor)
{
    const auto* resources = engine::Resources::Current();
    // Path and name are joined as they are, so _charactersPath has to bring its own separator at
    // the end.
    engine::Prefab prefab =
        resources ? resources->LoadPrefab(_charactersPath + actor.Name()) : engine::Prefab{};
    if (!prefab) {
        engine::Debug::LogError(
            std::string{kTAG} + ": no character \"" + _charactersPath + actor.Name() + "\"", this);
        // Leaves _customerComponent untouched. If no customer was spawned before, lines still
        // show, without a performance and without a held typewriter.
        return;
    }
    // The 3D customer lives outside the screen's canvas, as the session role-play's staff do.
    engine::GameObject* customer = engine::Instantiate(prefab, _customerParent.Get());
    _customer = engine::Ref<engine::GameObject>(customer);
    engine::Component* character = nullptr;
    if (customer) {
        // The first kind found wins, in the order V2, V3, InteractiveSimCharacter. With none of
        // them the component is null, though the customer object stays in the scene.
        if (auto* v2 = customer->GetComponentInChildren<roleplay::RoleplayCharacterV2>(true))
            character = v2;
        else if (auto* v3 = customer->GetComponentInChildren<roleplay::RoleplayCharacterV3>(true))
            character = v3;
        else if (auto* sim = customer->GetComponentInChildren<roleplay::InteractiveSimCharacter>(true))
            character = sim;
    }
    _customerComponent = engine::Ref<engine::Component>(character);
    // The actor's description is the name shown to the trainee; the actor's own name, which also
    // picks the prefab, serves when it is empty.
    _customerDisplayName = actor.fields.LookupValue(roleplay::fields::kDescription);
    if (_customerDisplayName.empty())
        _customerDisplayName = actor.Name();
    Log("Display name: " + _customerDisplayName);
}

void RoleplayEntryPresenter::GetRoleplayAnimtionXml()
{
    // Does something for a V2 character alone. It needs SpawnCustomer to have run and the game
    // data that Start fetches; called earlier it loads nothing.
    auto* v2 = dynamic_cast<roleplay::RoleplayCharacterV2*>(_customerComponent.Get());
    if (v2 && _gameData)
        v2->LoadAllAssets(*_gameData);
}

// --- Lines ---

void RoleplayEntryPresenter::ShowSubtitle(dialogue::Subtitle& subtitle)
{
    dialogue::Runtime* r = Runtime();
    const auto* state = r ? r->CurrentState() : nullptr;
    Log(std::string{"Auto response: "} + (state && state->hasPCAutoResponse ? "True" : "False"));
    // Kept before the filter, so entries that are passed over count as the current one too.
    _currentEntryNode = subtitle.dialogueEntry;
    // Set before the filter, because the "CR" and "FB" routes replace it with kEndlessDelay; the
    // other way round their value would be lost.
    subtitle.sequence = kNoneSequence;
    // True means the entry only fed a popup with its text. It is not displayed, and the runtime is
    // moved on to the next entry.
    if (FilterSubtitleEntryNode(subtitle)) {
        PassOver();
        return;
    }
    const std::string title = TitleOf(subtitle.dialogueEntry);
    // The trainee's own lines show on their own panel; the customer's controls stay where the
    // route pointed them.
    const bool player = subtitle.speakerInfo.isPlayer;
    // Read after the filter, which may just have changed _npcPanel.
    SetCurrentSubtitlePanel(player ? _playerLine.Get() : _npcPanel.Get());
    // A start entry is shown without the customer's performance. It marks the visit but leaves
    // _currentConversationId alone, so the change is noticed at the next ordinary line.
    if (Holds(title, "START")) {
        if (subtitle.dialogueEntry)
            OnVisitConversation(subtitle.dialogueEntry->conversationID);
        DialogueScreenBase::ShowSubtitle(subtitle);
        return;
    }
    // Negative means no character was asked, and then the typewriter is not held. A duration of 0
    // still goes through the pause and the timer.
    float emotionSeconds = -1;
    if (auto* character = CustomerCharacter(); character && subtitle.dialogueEntry) {
        character->LoadResponse(*subtitle.dialogueEntry);
        emotionSeconds = character->CalculateEmotionDuration("emotion", true);
    }
    // Remembers the conversation just left. Lines from conversations 3, 3 and 5 end with previous
    // 3 and current 5, so a replay goes back to 3. The very first line moves -1 into the previous
    // place.
    if (subtitle.dialogueEntry && subtitle.dialogueEntry->conversationID != _currentConversationId) {
        _prevConversationId = _currentConversationId;
        _currentConversationId = subtitle.dialogueEntry->conversationID;
    }
    DialogueScreenBase::ShowSubtitle(subtitle);
    // The line starts typing as it shows, so it is held here, until the emotion has played.
    if (auto* writer = _customerResponseTypeWriterEffect.Get(); writer && emotionSeconds >= 0) {
        writer->Pause();
        // The timer of an earlier line has to go first, or it would resume this line before its
        // emotion is over.
        _typewriterResume.Dispose();
        engine::Ref<dialogue::Typewriter> held{writer};
        _typewriterResume = engine::rx::Timer(emotionSeconds).Subscribe([held](int64_t) {
            if (auto* w = held.Get())
                w->Resume();
        });
        _typewriterResume.AddTo(this);
    }
    // Written after the base has shown the line, so that this name is the one that remains.
    if (!player)
        OnDisplayActorPortraitName();
    // The end checks come after the line is on screen. They change colours, titles and the
    // continue button, which the routing above has just reset.
    OnCheckDeathNode(subtitle);
    OnVerifyCustomerResponseLeafEntryNode(subtitle);
}

// Points the controls at the panel that fits the entry and tells whether to pass it over: true for
// "GZ" and "HC", false for the rest.
bool RoleplayEntryPresenter::FilterSubtitleEntryNode(dialogue::Subtitle& subtitle)
{
    // Both popups are closed first; the matching route opens its own again.
    SetActive(_interruptiveFeedbackCached.Get(), false);
    SetActive(_introductoryPromptCached.Get(), false);
    const std::string title = TitleOf(subtitle.dialogueEntry);
    // The test is for capitals, so "Interaction", with a small n, does not end up here and reaches
    // its own branch.
    if (Holds(title, "IN")) {
        Log("Introduction Node: " + title);
        OnDisplayIntroductionPrompt();
        if (subtitle.dialogueEntry)
            OnVisitConversation(subtitle.dialogueEntry->conversationID);
        return false;
    }
    if (Holds(title, "GZ")) {
        Log("Green zone node: " + title);
        OnFillContentGreenZoneEntry(subtitle);
        return true;
    }
    if (Holds(title, "Interaction")) {
        Log("Interaction root node: " + title);
        return false;
    }
    if (Holds(title, "CR")) {
        Log("Customer Response Entry: " + title);
        // ShowSubtitle has already put kNoneSequence here. A "TR" line uses the same panel but
        // keeps that value.
        subtitle.sequence = kEndlessDelay;
        OnDisplayCustomerResponse();
        return false;
    }
    if (Holds(title, "FB")) {
        Log("Feedback Entry: " + title);
        subtitle.sequence = kEndlessDelay;
        OnDisplayFeedback();
        return false;
    }
    if (Holds(title, "HC")) {
        Log("Hint Choice Entry: " + title);
        OnFillContentHintChoicePopup(subtitle);
        return true;
    }
    // Changes no panel, so the line appears on the one the last route chose.
    if (Holds(title, "MC")) {
        Log("Menu Choice Entry: " + title);
        return false;
    }
    if (Holds(title, "TR")) {
        Log("Transition response Entry: " + title);
        OnDisplayCustomerResponse();
        return false;
    }
    // An unknown title is still displayed, on the panel used last. A plain "START" holds none of
    // the codes above, so it also comes through here before ShowSubtitle treats it.
    engine::Debug::LogWarning(std::string{kTAG} + ": Invalid Subttile Node !!!", this);
    return false;
}

void RoleplayEntryPresenter::UsePanel(const NPCDialogue& panel)
{
    // Only remembers the panel; ShowSubtitle makes it current, unless the player is speaking.
    _npcPanel = panel.panel;
    if (auto* p = panel.panel.Get())
        p->SetTarget(this);
}

void RoleplayEntryPresenter::OnDisplayIntroductionPrompt()
{
    SetActive(_introductoryPromptCached.Get(), true);
    UsePanel(_introductoryPrompt);
    OnRefreshScrollableContent();
}

void RoleplayEntryPresenter::OnRefreshScrollableContent()
{
    engine::Text* text = _introductoryPrompt.line.Get();
    engine::ContentSizeFitter* fitter =
        text ? text->GetComponentInParent<engine::ContentSizeFitter>() : nullptr;
    // Without a text, or a fitter above it, there is nothing to measure again.
    if (!fitter)
        return;
    // Switched off and on again, so the scrollable prompt measures its new text.
    fitter->SetEnabled(false);
    engine::Ref<engine::ContentSizeFitter> held{fitter};
    engine::rx::TimerFrame(2)
        .Subscribe([held](int64_t) {
            if (auto* f = held.Get())
                f->SetEnabled(true);
        })
        .AddTo(this);
}

void RoleplayEntryPresenter::OnDisplayCustomerResponse()
{
    UsePanel(_customerReponse);
    OnForceNPCNameUpperCase();
    OnShowAskTrainerButton();
}

void RoleplayEntryPresenter::OnForceNPCNameUpperCase()
{
    if (auto* name = _customerReponse.portraitName.Get())
        name->SetText(Upper(name->text()) + ":");
    // Tells OnDisplayActorPortraitName to write the customer's name rather than the tip heading.
    _isCustomerActor = true;
}

void RoleplayEntryPresenter::OnShowAskTrainerButton()
{
    // The button shows only while a hint is waiting: a "HC" entry sets the flag, and feedback or a
    // "UC" or "TD" menu clears it.
    if (auto* ask = _customerReponse.askTrainerButton.Get())
        ask->gameObject()->SetActive(_hasHintPopup);
}

void RoleplayEntryPresenter::OnDisplayHintChoicePopup()
{
    ShowHint(true);
    // Opening the hint cuts the running line short, both its typing and the customer's
    // performance.
    if (auto* panel = currentSubtitlePanel())
        if (auto* writer = panel->typewriter(); writer && writer->IsPlaying())
            writer->Stop();
    if (auto* character = CustomerCharacter())
        character->Skip();
}

void RoleplayEntryPresenter::OnFillContentHintChoicePopup(const dialogue::Subtitle& subtitle)
{
    // The popup is filled while closed and the entry itself is passed over. It therefore has to
    // come before the reply whose button should offer it.
    FillHint(subtitle.formattedText.text);
    ShowHint(false);
    _hasHintPopup = true;
}

void RoleplayEntryPresenter::OnFillContentGreenZoneEntry(const dialogue::Subtitle& subtitle)
{
    // Just fills the question; the panel opens when the "GZC" menu arrives.
    FillGreenZone(subtitle.formattedText.text);
}

void RoleplayEntryPresenter::OnDisplayFeedback()
{
    _hasHintPopup = false;
    // The titles are looked up at the first feedback and kept. If none were found, the next
    // feedback searches again.
    if (_interruptiveFeedbackTitles.empty())
        FindFeedbackTitles();
    OnDisplayInterruptiveFeeback();
}

void RoleplayEntryPresenter::FindFeedbackTitles()
{
    _interruptiveFeedbackTitles.clear();
    // The order of this list matters, because ShowFeedbackTitles picks titles by position.
    if (auto* name = _feedbackPopup.portraitName.Get())
        for (auto* text : name->GetComponentsInChildren<engine::Text>(true))
            _interruptiveFeedbackTitles.emplace_back(text);
}

void RoleplayEntryPresenter::ShowFeedbackTitles(bool failed)
{
    // Position 1 is the ordinary title and position 2 the failure title. A popup with fewer texts
    // skips the missing ones.
    if (_interruptiveFeedbackTitles.size() > 1)
        if (auto* ordinary = _interruptiveFeedbackTitles[1].Get())
            ordinary->gameObject()->SetActive(!failed);
    if (_interruptiveFeedbackTitles.size() > 2)
        if (auto* failure = _interruptiveFeedbackTitles[2].Get())
            failure->gameObject()->SetActive(failed);
}

void RoleplayEntryPresenter::OnDisplayInterruptiveFeeback()
{
    // Each feedback opens in its ordinary look; OnCheckDeathNode turns it into a failure
    // afterwards, once the line is shown.
    ShowFeedbackTitles(false);
    UsePanel(_feedbackPopup);
    // Emptied, which hides it: the titles under it stay visible.
    if (auto* name = _feedbackPopup.portraitName.Get())
        name->SetText("");
    SetActive(_interruptiveFeedbackCached.Get(), true);
    SetFeedbackBackgroundColor(_normalColor);
    _isCustomerActor = false;
}

void RoleplayEntryPresenter::SetFeedbackBackgroundColor(const engine::Color& color)
{
    if (auto* background = _interruptiveFeedbackBackground.Get())
        background->SetColor(color);
}

void RoleplayEntryPresenter::OnDisplayActorPortraitName()
{
    dialogue::SubtitlePanel* panel = currentSubtitlePanel();
    engine::Text* name = panel ? panel->portraitName() : nullptr;
    if (!name)
        return;
    // The feedback popup shows its titles instead of a name.
    if (panel == _feedbackPopup.panel.Get())
        name->SetText("");
    else
        name->SetText(_isCustomerActor ? Upper(_customerDisplayName) + ":" : kHelpfulTip);
}

void RoleplayEntryPresenter::OnCheckDeathNode(const dialogue::Subtitle& subtitle)
{
    const dialogue::DialogueEntry* entry = subtitle.dialogueEntry;
    // Feedback that leads on to another entry leaves _isDeathState and the colours as they are.
    if (!IsLeaf(entry) || !Holds(entry->Title(), "FB"))
        return;
    _isDeathState = entry->LookupBool(roleplay::fields::kDeathState);
    if (!_isDeathState) {
        SetFeedbackBackgroundColor(_normalColor);
        return;
    }
    ShowFeedbackTitles(true);
    SetFeedbackBackgroundColor(_deathStateColor);
    // Recorded on this path alone; a reply that ends in a death state gets the colour and the
    // sound, not this step.
    OnRecordRemainUserScore();
    AudioManager::PlaySFX(_failSimFX, true);
}

void RoleplayEntryPresenter::OnVerifyCustomerResponseLeafEntryNode(const dialogue::Subtitle& subtitle)
{
    const dialogue::DialogueEntry* entry = subtitle.dialogueEntry;
    if (!IsLeaf(entry))
        return;
    const std::string title = entry->Title();
    // Ending feedback is left to OnCheckDeathNode, so the trainee continues it by hand.
    if (!Holds(title, "CR") && !Holds(title, "TR"))
        return;
    _isPassSims = true;
    _isDeathState = entry->LookupBool(roleplay::fields::kDeathState);
    SetFeedbackBackgroundColor(_isDeathState ? _deathStateColor : _normalColor);
    if (_isDeathState)
        AudioManager::PlaySFX(_failSimFX, true);
    // The line continues by itself below, so the button is hidden to keep the trainee from
    // continuing it as well.
    engine::Button* next = _customerReponse.continueButton.Get();
    if (next)
        next->gameObject()->SetActive(false);
    engine::Ref<RoleplayEntryPresenter> self{this};
    engine::Ref<engine::Button> held{next};
    // Waits for _currentSubtitleLenght, then continues and brings the button back for later lines.
    // Screen and button are tested separately, as either may be gone by then.
    engine::rx::Timer(_currentSubtitleLenght)
        .Subscribe([self, held](int64_t) {
            if (auto* screen = self.Get())
                screen->OnContinue();
            if (auto* button = held.Get())
                button->gameObject()->SetActive(true);
        })
        .AddTo(this);
}

void RoleplayEntryPresenter::OnVisitConversation(int conversationId)
{
    _grading.MarkVisited(conversationId);
}

// --- Green zone and hint ---

void RoleplayEntryPresenter::FillGreenZone(const std::string& text)
{
    if (auto* panel = _greenZoneQuestionCached.Get())
        if (auto* question = panel->GetComponent<RoleplayGreenZonePresenter>())
            question->FillContent(text);
}

void RoleplayEntryPresenter::ShowGreenZone(bool show)
{
    if (auto* panel = _greenZoneQuestionCached.Get()) {
        // The presenter, where there is one, decides how to open and close; a bare panel is simply
        // switched.
        if (auto* question = panel->GetComponent<RoleplayGreenZonePresenter>())
            question->Show(show);
        else
            panel->SetActive(show);
    }
}

void RoleplayEntryPresenter::FillHint(const std::string& text)
{
    if (auto* popup = _hintChoiceCached.Get())
        if (auto* hint = popup->GetComponent<RoleplayHintChoicePresenter>())
            hint->FillContent(text);
}

void RoleplayEntryPresenter::ShowHint(bool show)
{
    if (auto* popup = _hintChoiceCached.Get()) {
        if (auto* hint = popup->GetComponent<RoleplayHintChoicePresenter>())
            hint->Show(show);
        else
            popup->SetActive(show);
    }
}

// --- Menus ---

bool RoleplayEntryPresenter::IgnoreResponseRootNode(const std::vector<dialogue::Response>& responses)
{
    // The title must be exactly "START" here, unlike the looser code tests. Two answers, or one
    // that leads elsewhere, get a real menu.
    if (responses.size() != 1 || TitleOf(responses.front().destinationEntry) != "START")
        return false;
    Log("%%%%%%% IGNORE RESPONSE ROOT NODE %%%%%%%%%%%%");
    // The runtime's answers change as it follows the pick: it gets a copy.
    const dialogue::Response only = responses.front();
    // Calls the base directly, so this forced step is neither scored nor held like a trainee's
    // pick.
    DialogueScreenBase::OnClick(only);
    return true;
}

void RoleplayEntryPresenter::UseMenuTemplate(const PCResponse& kind)
{
    if (auto* menu = _menu.Get()) {
        // Template and holder belong together and must be set before the base builds the buttons
        // in ShowResponses.
        menu->SetButtonTemplate(kind.buttonTemplate);
        menu->SetButtonHolder(kind.buttonTemplateHolder.Get());
    }
}

void RoleplayEntryPresenter::FilterResponseEntryNode(const std::vector<dialogue::Response>& responses)
{
    SetActive(_rushMenuCached.Get(), false);
    ShowGreenZone(false);
    // The first answer speaks for the whole menu, so the answers of one menu have to be of one
    // kind.
    const std::string first = responses.empty() ? std::string{} : TitleOf(responses.front().destinationEntry);
    if (Holds(first, "UC") || Holds(first, "TD")) {
        UseMenuTemplate(_userChoice);
        _hasHintPopup = false;
    } else if (Holds(first, "GZC")) {
        // Looks like an ordinary choice but keeps the waiting hint and opens the question filled
        // by the earlier "GZ" entry.
        UseMenuTemplate(_userChoice);
        ShowGreenZone(true);
    } else if (Holds(first, "RC")) {
        SetActive(_rushMenuCached.Get(), true);
        UseMenuTemplate(_rushChoice);
    } else {
        // An unknown kind or an empty list keeps the template of the menu before it.
        engine::Debug::LogWarning(std::string{kTAG} + ": Invalid Response Node !!!", this);
    }
}

void RoleplayEntryPresenter::OnShuffleUserChoices(std::vector<dialogue::Response>& responses)
{
    // Fills the places from the last to the first with a random answer from those not yet placed.
    // The loop ends at n = 1, so the unsigned counter does not wrap, and an empty list is left
    // alone.
    for (size_t n = responses.size(); n >= 1; --n) {
        // With n = 4 a random value of 0.6 gives 2.4, cut to 2, and places 3 and 2 are swapped. A
        // value of exactly 1 would give 4, past the end, which the min below brings back to 3.
        const auto k = static_cast<size_t>(engine::Random::value() * static_cast<float>(n));
        std::swap(responses[n - 1], responses[std::min(k, n - 1)]);
    }
}

void RoleplayEntryPresenter::ShowResponses(const dialogue::Subtitle* subtitle,
                                           std::vector<dialogue::Response>& responses, float timeout)
{
    if (IgnoreResponseRootNode(responses))
        return;
    // The kind is read and the grading informed while the answers are still in the runtime's
    // order; the shuffle comes after both.
    FilterResponseEntryNode(responses);
    OnVerifyUserChoiceNode(responses);
    OnShuffleUserChoices(responses);
    // Unlocks picking just before the new buttons appear; without it OnClick would ignore them
    // after the first pick.
    ReleasePick();
    DialogueScreenBase::ShowResponses(subtitle, responses, timeout);
}

void RoleplayEntryPresenter::OnClick(const dialogue::Response& response)
{
    // The buttons are locked from a pick until the next menu.
    if (PickPending())
        return;
    Log("Response data: " + TitleOf(response.destinationEntry));
    // Scored at the click, not after the hold. HoldPick then marks the pick as pending, so further
    // clicks return above and one menu gives one score.
    OnRecordUserScore(response);
    HoldPick(response);
}

// --- Operations for the scene ---

std::optional<std::string> RoleplayEntryPresenter::FilterAudioFileName(const std::string& audioFiles)
{
    // No value means there is nothing to play, which callers can tell apart from a name.
    if (roleplay::HasNoRecording(audioFiles))
        return std::nullopt;
    return roleplay::CutAudioFileName(audioFiles, 1, 5);
}

void RoleplayEntryPresenter::OnPlayVoiceOverCustomerResponse(const dialogue::Subtitle& subtitle)
{
    const std::string audioFiles = subtitle.dialogueEntry
                                       ? subtitle.dialogueEntry->LookupValue(roleplay::fields::kAudioFiles)
                                       : std::string{};
    const auto name = FilterAudioFileName(audioFiles);
    dialogue::Runtime* r = Runtime();
    if (!name || !r)
        return;
    // A skippable line just plays. Otherwise continuing is switched off first and comes back when
    // the audio's end sends VoiceOverDone; the two message names must match, or the trainee stays
    // locked.
    if (_skipable)
        r->PlaySequence("AudioWait(" + *name + ")");
    else
        r->PlaySequence("SetContinueMode(false); AudioWait(" + *name +
                        ")->Message(VoiceOverDone); SetContinueMode(true)@Message(VoiceOverDone);");
}

void RoleplayEntryPresenter::ReplayPreviousConversation(const std::string& lastConversation)
{
    SetActive(_interruptiveFeedbackCached.Get(), false);
    if (auto* ask = _customerReponse.askTrainerButton.Get())
        ask->gameObject()->SetActive(false);
    dialogue::Runtime* r = Runtime();
    if (r) {
        // With previous 3 and current 5 this looks up conversation 3. The title passed in serves
        // only when no conversation has been left yet.
        const dialogue::Conversation* previous =
            _prevConversationId != -1 ? r->MasterDatabase().GetConversation(_prevConversationId) : nullptr;
        // Stopping tells no end listener, so nothing is submitted by a replay.
        if (previous && r->ConversationHasValidEntry(previous->Title())) {
            // Copied before the stop, so the start does not depend on what the pointer shows
            // afterwards.
            const std::string title = previous->Title();
            r->StopConversation();
            r->StartConversation(title);
        } else if (_prevConversationId == -1 && r->ConversationHasValidEntry(lastConversation)) {
            r->StopConversation();
            r->StartConversation(lastConversation);
        }
    }
    // Cleared even when nothing could be restarted.
    _isDeathState = false;
}

dialogue::DialogueEntry* RoleplayEntryPresenter::GetDialogueEntry(const dialogue::Link& link)
{
    dialogue::Runtime* r = Runtime();
    // The entry belongs to the database, so callers must not delete it; without a runtime the
    // result is null.
    return r ? r->MasterDatabase().GetDialogueEntry(link) : nullptr;
}

dialogue::DialogueEntry* RoleplayEntryPresenter::GetDialogueEntry(int destinationConversationID,
                                                                  int destinationDialogueID)
{
    dialogue::Runtime* r = Runtime();
    return r ? r->MasterDatabase().GetDialogueEntry(destinationConversationID, destinationDialogueID)
             : nullptr;
}

std::vector<std::string> RoleplayEntryPresenter::SplitPhase(const std::string& rawString)
{
    // "a,b,,c" gives "a", "b", "" and "c". Spaces are kept, and an empty text gives one empty
    // part, so the result has at least one element.
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const auto comma = rawString.find(',', start);
        parts.push_back(
            rawString.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        // The last part has no comma behind it and has been added by now, so the loop leaves here.
        if (comma == std::string::npos)
            return parts;
        start = comma + 1;
    }
}

// --- Grading ---

void RoleplayEntryPresenter::OnVerifyUserChoiceNode(const std::vector<dialogue::Response>& responses)
{
    _grading.OnVerifyUserChoiceNode(responses);
}

void RoleplayEntryPresenter::OnRecordUserScore(const dialogue::Response& response)
{
    dialogue::Runtime* r = Runtime();
    // Without a runtime the score is still recorded, with an empty language.
    _grading.OnRecordUserScore(response, r ? r->language() : std::string{});
}

void RoleplayEntryPresenter::OnRecordRemainUserScore()
{
    // Needs the whole database, so without a runtime nothing is recorded.
    if (auto* r = Runtime())
        _grading.OnRecordRemainUserScore(r->MasterDatabase());
}

void RoleplayEntryPresenter::OnRecordUserScoreDebug(const dialogue::Response& response)
{
    _grading.OnRecordUserScoreDebug(response);
}
