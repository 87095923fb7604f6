#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "platform/dialogue/ConversationState.h"
#include "platform/dialogue/Database.h"
#include "platform/dialogue/RuntimeOptions.h"
#include "platform/dialogue/Sequencer.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class AudioSource;
class GameObject;
class Transform;
} // namespace engine

namespace dialogue {

class DialogueScreenBase;
class IConversationEndListener;

// The dialogue-tree runtime of one scene: its master database, the running conversation, the
// sequencer and the scene's dialogue UI. Living with the scene, every scene starts with an empty
// master database.
//
// A conversation runs entry by entry. A group entry is never shown; every other entry (the START
// root and the player's picked line included) becomes a subtitle for the UI, ending on a continue.
// Its links then lead, in project order and at the highest condition priority that has a valid
// destination, to the first non-player entry; else to the player's entries, one of which is
// entered at once when it is the only one and menus are not forced, otherwise offered as a menu;
// else the conversation ends. `LinkRouter` routes the links in linear time; a cycle of groups is
// logged once per entry it returns to and leads nowhere.
//
// Conditions: an empty one holds; "true"/"false" are read as such; any other text is logged once
// per entry and holds (no script interpreter). User scripts are logged once and not run.
class Runtime : public engine::Component {
public:
    Runtime();
    ~Runtime() override;

    // The active scene's runtime, none when it has none.
    static Runtime* Instance();

    RuntimeOptions& options() { return _options; }

    // Merges the database's actors and conversations not yet held; adding it again changes nothing.
    void AddDatabase(const Database&);
    Database& MasterDatabase() { return _master; }

    void SetDialogueUI(DialogueScreenBase*);
    DialogueScreenBase* dialogueUI() const;
    // Localised text fields are read in this language first ("Dialogue Text <code>").
    void SetLanguage(std::string code) { _language = std::move(code); }
    const std::string& language() const { return _language; }

    bool ConversationHasValidEntry(std::string_view title);
    // Refused with a warning while a conversation runs or when no such conversation exists.
    bool StartConversation(std::string_view title);
    // Ends the running conversation without telling the end listeners.
    void StopConversation();
    bool IsConversationActive() const { return _active; }
    const ConversationState* CurrentState() const { return _active ? &_state : nullptr; }

    // A sequence not bound to a line: it runs on when the line ends. Returns its id.
    int PlaySequence(const std::string& sequence);
    void ShowAlert(const std::string& message, float seconds);
    bool IsInputDisabled() const { return _inputDisabled; }
    void SetInputDisabled(bool v) { _inputDisabled = v; }

    void AddEndListener(IConversationEndListener*);
    void RemoveEndListener(IConversationEndListener*);
    // Tells every end listener that a conversation ended, with that object standing for its actor.
    void BroadcastConversationEnd(engine::GameObject* actor);

    // From the UI: a continue tap (ignored while SetContinueMode(false) holds), and a pick.
    void OnContinue();
    void SelectResponse(const Response&);

    bool IsSubtitleActive() const { return _subtitleActive; }
    bool IsResponseMenuActive() const { return _menuActive; }
    bool continueTapsAllowed() const { return _continueTapsAllowed; }
    // Test hooks: a Continue() is scheduled; a line is shown and waits for a continue.
    bool HasPendingContinue() const { return _sequencer.HasPendingContinue(); }
    bool IsWaitingForContinue() const;

    Sequencer& sequencer() { return _sequencer; }
    // The current line's sequence; 0 before the first line.
    int subtitleSequenceId() const { return _subtitleSequence; }
    engine::AudioSource* audioSource();

    // For recorders: raised after the UI was called.
    engine::Signal<const std::string&, float>& alertShown() { return _alertShown; }
    engine::Signal<const std::string&>& sequencePlayed() { return _sequencePlayed; }
    engine::Signal<>& conversationEnded() { return _conversationEnded; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    friend class Sequencer;

    void ContinueFromSequence();
    void SetContinueTapsAllowed(bool v) { _continueTapsAllowed = v; }
    void OnSubtitleSequenceEnded();

    void Enter(DialogueEntry* entry);
    void EndSubtitle();
    void Proceed();
    void End();
    std::vector<DialogueEntry*> ValidDestinations(const DialogueEntry& from);
    bool ConditionHolds(const DialogueEntry&);
    void Split(const std::vector<DialogueEntry*>&, ConversationState&);
    Subtitle MakeSubtitle(DialogueEntry& entry);
    CharacterInfo Character(int actorId);
    Response MakeResponse(DialogueEntry& entry) const;

    RuntimeOptions _options;
    Database _master;
    engine::Ref<DialogueScreenBase> _ui;
    std::string _language;
    bool _active{false};
    bool _subtitleActive{false};
    bool _menuActive{false};
    bool _inputDisabled{false};
    bool _continueTapsAllowed{true};
    int64_t _generation{0};
    int _subtitleSequence{0};
    std::optional<double> _menuTimeoutAt;
    ConversationState _state;
    std::vector<engine::Ref<IConversationEndListener>> _endListeners;
    std::set<std::pair<int, int>> _loggedConditions;
    std::set<std::pair<int, int>> _loggedScripts;
    std::set<std::pair<int, int>> _loggedCycles;
    engine::Ref<engine::AudioSource> _audio;
    engine::Signal<const std::string&, float> _alertShown;
    engine::Signal<const std::string&> _sequencePlayed;
    engine::Signal<> _conversationEnded;
    Sequencer _sequencer{*this};
};

} // namespace dialogue
