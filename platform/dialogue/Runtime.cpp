/*
 * Moves a conversation through its entries as a state machine: StartConversation enters the root,
 * Enter works out the next steps and shows a line, EndSubtitle leaves it, and Proceed takes the
 * next entry, opens a menu that SelectResponse answers, or ends. In between, the runtime waits for
 * a tap, a pick, the sequencer or the timeout checked in Update. UI calls can re-enter the
 * runtime, so the flag a call concerns changes before it, and _generation, raised as lines, menus
 * and conversations begin or end, shows the caller afterwards whether its step is still current.
 */
#include "platform/dialogue/Runtime.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "platform/dialogue/DialogueScreenBase.h"
#include "platform/dialogue/IConversationEndListener.h"
#include "platform/dialogue/LinkRouter.h"
#include "platform/dialogue/Trim.h"

#include <algorithm>
#include <cctype>

namespace dialogue {

Runtime::Runtime() = default;
Runtime::~Runtime() = default;

Runtime* Runtime::Instance()
{
    return engine::FindObjectOfType<Runtime>(true);
}

void Runtime::Awake()
{
    _audio = gameObject()->GetComponent<engine::AudioSource>();
    if (!_audio)
        _audio = gameObject()->AddComponent<engine::AudioSource>();
}

engine::AudioSource* Runtime::audioSource()
{
    return _audio.Get();
}

void Runtime::OnDestroy()
{
    _sequencer.StopAll();
}

void Runtime::AddDatabase(const Database& database)
{
    _master.Merge(database);
}

void Runtime::SetDialogueUI(DialogueScreenBase* ui)
{
    _ui = ui;
    if (ui)
        ui->_runtime = this;
}

DialogueScreenBase* Runtime::dialogueUI() const
{
    return _ui.Get();
}

// A condition the router can read decides by itself. For other text the insert succeeds just the
// first time an entry is seen, which keeps the warning from repeating each time the entry is
// considered.
bool Runtime::ConditionHolds(const DialogueEntry& entry)
{
    if (auto reading = LinkRouter::ReadCondition(entry.conditionsString))
        return *reading;
    if (_loggedConditions.insert({entry.conversationID, entry.id}).second)
        engine::Debug::LogWarning("Dialogue: condition of entry " + std::to_string(entry.conversationID) +
                                  ":" + std::to_string(entry.id) + " is not evaluated and holds: " +
                                  std::string(Trim(entry.conditionsString)));
    return true;
}

// Tests the root's own condition and not whether a line can be reached below it. StartConversation
// does not make this test.
bool Runtime::ConversationHasValidEntry(std::string_view title)
{
    Conversation* c = _master.GetConversation(title);
    const DialogueEntry* root = c ? c->Root() : nullptr;
    return root && ConditionHolds(*root);
}

bool Runtime::StartConversation(std::string_view title)
{
    if (_active) {
        engine::Debug::LogWarning("Dialogue: a conversation is already running; not starting \"" +
                                  std::string(title) + "\"");
        return false;
    }
    Conversation* c = _master.GetConversation(title);
    DialogueEntry* root = c ? c->Root() : nullptr;
    if (!root) {
        engine::Debug::LogWarning("Dialogue: no conversation \"" + std::string(title) + "\" to start");
        return false;
    }
    // Set before the UI opens, so that code called from Open sees a running conversation; if it
    // stops it, Enter returns at once.
    _active = true;
    _continueTapsAllowed = true;
    ++_generation;
    if (auto* ui = _ui.Get())
        ui->Open();
    Enter(root);
    return true;
}

void Runtime::StopConversation()
{
    if (!_active)
        return;
    // Makes a step that is still waiting on a UI call further up the stack give up when control
    // returns to it.
    ++_generation;
    _sequencer.StopSubtitleSequences();
    _active = false;
    _menuTimeoutAt.reset();
    auto* ui = _ui.Get();
    if (_subtitleActive) {
        _subtitleActive = false;
        if (ui)
            ui->HideSubtitle(_state.subtitle);
    }
    if (_menuActive) {
        _menuActive = false;
        if (ui)
            ui->HideResponses();
    }
    if (ui)
        ui->Close();
    // Cleared last, because HideSubtitle above still reads the subtitle from it.
    _state = {};
}

CharacterInfo Runtime::Character(int actorId)
{
    // An id the database does not hold yields info with just the id filled in.
    CharacterInfo info;
    info.id = actorId;
    if (const Actor* a = _master.GetActor(actorId)) {
        info.nameInDatabase = a->Name();
        info.name = a->DisplayName();
        info.isPlayer = a->IsPlayer();
    }
    return info;
}

Subtitle Runtime::MakeSubtitle(DialogueEntry& entry)
{
    Subtitle s;
    s.speakerInfo = Character(entry.ActorID());
    s.listenerInfo = Character(entry.ConversantID());
    s.formattedText.text = entry.fields.LookupLocalized("Dialogue Text", _language);
    s.sequence = entry.fields.LookupLocalized("Sequence", _language);
    s.dialogueEntry = &entry;
    return s;
}

Response Runtime::MakeResponse(DialogueEntry& entry) const
{
    Response r;
    r.destinationEntry = &entry;
    r.formattedText.text = entry.fields.LookupLocalized("Menu Text", _language);
    // Falls back to the spoken line, so an entry without menu text still gets a readable button.
    if (r.formattedText.text.empty())
        r.formattedText.text = entry.fields.LookupLocalized("Dialogue Text", _language);
    return r;
}

std::vector<DialogueEntry*> Runtime::ValidDestinations(const DialogueEntry& from)
{
    auto routing = LinkRouter::Route(_master, from,
                                     [this](const DialogueEntry& entry) { return ConditionHolds(entry); });
    for (const Link& link : routing.missingLinks)
        engine::Debug::LogWarning("Dialogue: link to missing entry " +
                                  std::to_string(link.destinationConversationID) + ":" +
                                  std::to_string(link.destinationDialogueID));
    for (const LinkRouter::Cycle& cycle : routing.cycles)
        if (_loggedCycles.insert({cycle.to->conversationID, cycle.to->id}).second)
            engine::Debug::LogWarning(
                "Dialogue: links of entry " + std::to_string(cycle.from->conversationID) + ":" +
                std::to_string(cycle.from->id) + " lead back to entry " +
                std::to_string(cycle.to->conversationID) + ":" + std::to_string(cycle.to->id) +
                " through groups; that link leads nowhere");
    // The move is needed to avoid a copy, since a member of a local is not moved implicitly on
    // return.
    return std::move(routing.destinations);
}

void Runtime::Split(const std::vector<DialogueEntry*>& destinations, ConversationState& state)
{
    for (DialogueEntry* d : destinations) {
        const Actor* a = _master.GetActor(d->ActorID());
        // An entry whose actor is not in the database counts as a non-player line.
        if (a && a->IsPlayer())
            state.pcResponses.push_back(MakeResponse(*d));
        else
            state.npcResponses.push_back(MakeResponse(*d));
    }
    // One player answer and no other line gives true; one of each gives false, as the non-player
    // line goes first; two player answers give false and lead to a menu.
    state.hasPCAutoResponse =
        state.npcResponses.empty() && state.pcResponses.size() == 1 && !_options.alwaysForceResponseMenu;
}

void Runtime::Enter(DialogueEntry* entry)
{
    if (!_active)
        return;
    if (!entry) {
        End();
        return;
    }
    if (!entry->userScript.empty() && _loggedScripts.insert({entry->conversationID, entry->id}).second)
        engine::Debug::LogWarning("Dialogue: user script of entry " + std::to_string(entry->conversationID) +
                                  ":" + std::to_string(entry->id) + " is not run");
    _state = {};
    _state.subtitle = MakeSubtitle(*entry);
    // The destinations are settled before the line is shown, so conditions are read on entering
    // the entry and not again at the continue.
    Split(ValidDestinations(*entry), _state);
    if (entry->isGroup) {
        Proceed();
        return;
    }
    _subtitleActive = true;
    // Remembers this line across the UI call. If it is generation 5 and the screen continues at
    // once, EndSubtitle raises the count to 6 and the check below returns, so no sequence starts
    // for a line already gone.
    const int64_t generation = ++_generation;
    if (auto* ui = _ui.Get())
        ui->ShowSubtitle(_state.subtitle);
    if (generation != _generation || !_subtitleActive)
        return;
    // An entry without a sequence of its own plays the default one. The local string also keeps
    // the text for the signal, should _state change while the sequence starts.
    std::string sequence =
        _state.subtitle.sequence.empty() ? _options.defaultSequence : _state.subtitle.sequence;
    _subtitleSequence = _sequencer.Play(sequence, true);
    _sequencePlayed.Emit(sequence);
}

void Runtime::EndSubtitle()
{
    if (!_active || !_subtitleActive)
        return;
    // Cleared before the sequencer and the UI are called, so a second continue arriving from
    // either finds no line to end.
    _subtitleActive = false;
    const int64_t generation = ++_generation;
    _sequencer.StopSubtitleSequences();
    if (auto* ui = _ui.Get())
        ui->HideSubtitle(_state.subtitle);
    // The screen may have stopped the conversation meanwhile.
    if (_active && generation == _generation)
        Proceed();
}

// Chooses by the lists Split filled on entry: a non-player line wins over player answers, and the
// first in the list is taken.
void Runtime::Proceed()
{
    if (!_state.npcResponses.empty()) {
        Enter(_state.npcResponses.front().destinationEntry);
        return;
    }
    if (_state.hasPCAutoResponse) {
        Enter(_state.pcResponses.front().destinationEntry);
        return;
    }
    if (_state.pcResponses.empty()) {
        End();
        return;
    }
    _menuActive = true;
    ++_generation;
    // Set before the menu is shown, so a pick made inside ShowResponses clears it again. With a
    // time of 12 and a timeout of 5 the deadline is 17; a timeout of zero or less sets none.
    if (_options.responseTimeout > 0)
        _menuTimeoutAt = engine::Time::timeAsDouble() + _options.responseTimeout;
    // The screen may reorder or rewrite the answers; what it shows is what can be picked.
    if (auto* ui = _ui.Get())
        ui->ShowResponses(_state.subtitle.dialogueEntry && !_state.subtitle.dialogueEntry->isGroup
                              ? &_state.subtitle
                              : nullptr,
                          _state.pcResponses, _options.responseTimeout);
}

void Runtime::SelectResponse(const Response& response)
{
    if (!_active || !_menuActive || !response.destinationEntry)
        return;
    _menuActive = false;
    _menuTimeoutAt.reset();
    const int64_t generation = ++_generation;
    // Copied out first, because the answer may live in _state.pcResponses, as it does on a
    // timeout, and that list can be emptied during HideResponses.
    DialogueEntry* destination = response.destinationEntry;
    if (auto* ui = _ui.Get())
        ui->HideResponses();
    if (_active && generation == _generation)
        Enter(destination);
}

// Everything is reset before the UI closes and the listeners are told, so they find no
// conversation running and can start the next one.
void Runtime::End()
{
    _active = false;
    _subtitleActive = false;
    _menuActive = false;
    _menuTimeoutAt.reset();
    ++_generation;
    _sequencer.StopSubtitleSequences();
    _state = {};
    if (auto* ui = _ui.Get())
        ui->Close();
    BroadcastConversationEnd(nullptr);
}

void Runtime::BroadcastConversationEnd(engine::GameObject* actor)
{
    engine::Transform* transform = actor ? actor->transform() : nullptr;
    // Iterates over a copy, so a listener may add or remove listeners while being told. One
    // removed during the loop is still called if its reference resolves.
    auto listeners = _endListeners;
    for (auto& l : listeners)
        if (auto* listener = l.Get())
            listener->OnConversationEnd(transform);
    _conversationEnded.Emit();
}

void Runtime::AddEndListener(IConversationEndListener* listener)
{
    if (!listener)
        return;
    // Drops references that no longer resolve, then ignores a listener already present, so each is
    // told once.
    std::erase_if(_endListeners, [](auto& l) { return !l; });
    for (auto& l : _endListeners)
        if (l.Get() == listener)
            return;
    _endListeners.emplace_back(listener);
}

void Runtime::RemoveEndListener(IConversationEndListener* listener)
{
    std::erase_if(_endListeners, [&](auto& l) { return !l || l.Get() == listener; });
}

int Runtime::PlaySequence(const std::string& sequence)
{
    int id = _sequencer.Play(sequence, false);
    _sequencePlayed.Emit(sequence);
    return id;
}

void Runtime::ShowAlert(const std::string& message, float seconds)
{
    if (auto* ui = _ui.Get())
        ui->ShowAlert(message, seconds);
    _alertShown.Emit(message, seconds);
}

void Runtime::OnContinue()
{
    // The flag holds back taps alone; a continue from the sequencer goes through
    // ContinueFromSequence and is not affected.
    if (_continueTapsAllowed)
        EndSubtitle();
}

void Runtime::ContinueFromSequence()
{
    EndSubtitle();
}

void Runtime::OnSubtitleSequenceEnded()
{
    // In the other modes the line stays up after its sequence has ended, until a continue arrives.
    if (_options.continueMode == ContinueMode::Never)
        EndSubtitle();
}

bool Runtime::IsWaitingForContinue() const
{
    // False while the sequencer has a continue scheduled, since the line will then end without a
    // tap.
    return _active && _subtitleActive && !_sequencer.HasPendingContinue();
}

void Runtime::Update()
{
    _sequencer.Tick();
    // At the deadline the first answer is picked, in the order the screen left the list.
    if (_menuActive && _menuTimeoutAt && engine::Time::timeAsDouble() >= *_menuTimeoutAt &&
        !_state.pcResponses.empty())
        SelectResponse(_state.pcResponses.front());
}

} // namespace dialogue
