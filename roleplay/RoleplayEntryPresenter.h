#pragma once

#include "engine/Color.h"
#include "engine/Ref.h"
#include "engine/rx/Subscription.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/dialogue/Link.h"
#include "platform/dialogue/ResponseMenu.h"
#include "platform/dialogue/SubtitlePanel.h"
#include "platform/dialogue/Typewriter.h"
#include "roleplay/NPCDialogue.h"
#include "roleplay/PCResponse.h"
#include "roleplay/RoleplayBackgroundAssets.h"
#include "roleplay/RoleplayDialogueScreen.h"
#include "roleplay/SingleCustomerGrading.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct AudioObject;
struct GameData;
class RolePlayFeedbackPresenter;
class RolePlayPresenter;
class RoleplayScoreSummaryModel;

namespace dialogue {
struct Actor;
struct DialogueEntry;
} // namespace dialogue

namespace roleplay {
class ICharacter;
}

// The dialogue screen of the single-customer role-play and of the simulator. The code in each
// entry's title routes it: the introduction prompt, a customer line, the coach's feedback popup, a
// green-zone question or a hint kept for the next customer line (both passed over as lines), or an
// answer menu of user, green-zone or rush choices. It places the one customer, tracks the
// conversations reached, grades the picks and detects the failing and the passing leaf.
class RoleplayEntryPresenter : public RoleplayDialogueScreen {
public:
    static constexpr const char* kTAG = "RoleplayEntry";
    // After the conversation controller, whose start registers the project this screen's start
    // reads (the background package of conversation 1).
    static constexpr int kExecutionOrder = 10;
    // The sequence that keeps a line up until it is continued.
    static constexpr const char* kEndlessDelay = "Delay(3.402823E+38)";
    static constexpr const char* kNoneSequence = "None();";
    static constexpr const char* kHelpfulTip = "Helpful Tip";

    // Line panels and answer templates.
    NPCDialogue _introductoryPrompt;
    NPCDialogue _customerReponse;
    NPCDialogue _feedbackPopup;
    // Where the trainee's own lines show.
    engine::Ref<dialogue::SubtitlePanel> _playerLine;
    PCResponse _userChoice;
    PCResponse _rushChoice;
    engine::Ref<engine::GameObject> _introductoryPromptCached;
    engine::Ref<engine::GameObject> _interruptiveFeedbackCached;
    engine::Ref<engine::GameObject> _greenZoneQuestionCached;
    engine::Ref<engine::GameObject> _rushMenuCached;
    engine::Ref<engine::GameObject> _hintChoiceCached;
    engine::Ref<dialogue::Typewriter> _customerResponseTypeWriterEffect;
    engine::Ref<engine::Graphic> _interruptiveFeedbackBackground;
    engine::Color _normalColor{0.13f, 0.45f, 0.75f, 1};
    engine::Color _deathStateColor{0.7f, 0.1f, 0.1f, 1};
    std::shared_ptr<AudioObject> _failSimFX;
    bool _skipable{true};
    engine::Ref<RolePlayPresenter> _roleplayPresenter;
    engine::Ref<RolePlayFeedbackPresenter> _feedbackPresenter;
    engine::Ref<engine::Text> _headerGameName;
    engine::Ref<engine::Image> _greenZoneBackground;
    engine::Ref<engine::Image> _roleplayBackground;
    engine::Ref<engine::Image> _feedbackPopupBackground;
    engine::Ref<engine::Image> _hintPopupBackground;
    std::shared_ptr<AudioObject> _bikeShopThemeSong;
    // The background packages the conversation picks from by its order name.
    RoleplayBackgroundAssets _roleplayBackgroundAssetsManager;
    // Where the customer is placed; at the scene's root when unset.
    engine::Ref<engine::Transform> _customerParent;

    RoleplayEntryPresenter();
    ~RoleplayEntryPresenter() override;

    int ExecutionOrder() const override { return kExecutionOrder; }

    // Slots of the dialogue UI.
    void ShowSubtitle(dialogue::Subtitle& subtitle) override;
    void ShowResponses(const dialogue::Subtitle* subtitle, std::vector<dialogue::Response>& responses,
                       float timeout) override;
    void OnClick(const dialogue::Response& response) override;

    // Called by the conversation controller.
    void SpawnCustomer(const dialogue::Actor& actor);
    void GetRoleplayAnimtionXml();

    // For the scene to bind.
    void OnPlayVoiceOverCustomerResponse(const dialogue::Subtitle& subtitle);
    void OnVerifyCustomerResponseLeafEntryNode(const dialogue::Subtitle& subtitle);
    void ReplayPreviousConversation(const std::string& lastConversation);
    dialogue::DialogueEntry* GetDialogueEntry(const dialogue::Link& link);
    dialogue::DialogueEntry* GetDialogueEntry(int destinationConversationID, int destinationDialogueID);
    static std::vector<std::string> SplitPhase(const std::string& rawString);

    // Steps, as the screen takes them. `FilterSubtitleEntryNode` is true when the line is passed over.
    bool FilterSubtitleEntryNode(dialogue::Subtitle& subtitle);
    void OnDisplayIntroductionPrompt();
    void OnRefreshScrollableContent();
    void OnDisplayCustomerResponse();
    void OnForceNPCNameUpperCase();
    void OnShowAskTrainerButton();
    void OnDisplayHintChoicePopup();
    void OnFillContentHintChoicePopup(const dialogue::Subtitle& subtitle);
    void OnFillContentGreenZoneEntry(const dialogue::Subtitle& subtitle);
    void OnDisplayFeedback();
    void OnDisplayInterruptiveFeeback();
    void OnCheckDeathNode(const dialogue::Subtitle& subtitle);
    void OnDisplayActorPortraitName();
    void OnVisitConversation(int conversationId);
    bool IgnoreResponseRootNode(const std::vector<dialogue::Response>& responses);
    void FilterResponseEntryNode(const std::vector<dialogue::Response>& responses);
    void OnShuffleUserChoices(std::vector<dialogue::Response>& responses);
    // The clip name of an "Audio Files" text ("[greeting.wav]": "greeting"); none without one.
    static std::optional<std::string> FilterAudioFileName(const std::string& audioFiles);
    std::string GetRoleplayTitle() const;
    void GetRoleplaySkills();
    void SetBackgroundAssetByTrainingDay();
    // The order name of the background package chosen at start; empty without one.
    const std::string& BackgroundOrderName() const { return _backgroundOrderName; }

    // Grading, by the shared record.
    void OnVerifyUserChoiceNode(const std::vector<dialogue::Response>& responses);
    void OnRecordUserScore(const dialogue::Response& response);
    void OnRecordRemainUserScore();
    void OnRecordUserScoreDebug(const dialogue::Response& response);
    roleplay::SingleCustomerGrading& Grading() { return _grading; }

    bool DeathState() const { return _isDeathState; }
    bool IsPassSims() const { return _isPassSims; }
    void SetIsPassSims(bool value) { _isPassSims = value; }
    RoleplayScoreSummaryModel& ScoreSummaryModel() { return _grading.ScoreSummary(); }
    RolePlayPresenter* RoleplayPresenter() const { return _roleplayPresenter.Get(); }
    RolePlayFeedbackPresenter* FeedbackPresenter() const { return _feedbackPresenter.Get(); }
    roleplay::ICharacter* CustomerCharacter() const;
    engine::GameObject* Customer() const { return _customer.Get(); }
    const std::string& CustomerDisplayName() const { return _customerDisplayName; }
    bool HasHintPopup() const { return _hasHintPopup; }
    bool IsCustomerActor() const { return _isCustomerActor; }
    int CurrentConversationId() const { return _currentConversationId; }
    int PrevConversationId() const { return _prevConversationId; }
    const std::vector<int>& ConversationsVisited() const { return _grading.ConversationsVisited(); }
    const dialogue::DialogueEntry* CurrentEntryNode() const { return _currentEntryNode; }
    // The line panel the runtime shows customer and coach lines on.
    dialogue::SubtitlePanel* NpcPanel() const { return _npcPanel.Get(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    roleplay::ICharacter* SkippedCharacter() const override { return CustomerCharacter(); }

private:
    void UsePanel(const NPCDialogue& panel);
    void SetFeedbackBackgroundColor(const engine::Color& color);
    void FindFeedbackTitles();
    void ShowFeedbackTitles(bool failed);
    void FillGreenZone(const std::string& text);
    void ShowGreenZone(bool show);
    void FillHint(const std::string& text);
    void ShowHint(bool show);
    void UseMenuTemplate(const PCResponse& kind);

    std::shared_ptr<GameData> _gameData;
    std::string _backgroundOrderName;
    roleplay::SingleCustomerGrading _grading;
    std::string _charactersPath{"RolePlay/Characters/"};
    engine::Ref<engine::GameObject> _customer;
    // The component on the customer that plays its lines.
    engine::Ref<engine::Component> _customerComponent;
    std::string _customerDisplayName;
    dialogue::DialogueEntry* _currentEntryNode{nullptr};
    int _currentConversationId{-1};
    int _prevConversationId{-1};
    bool _isCustomerActor{false};
    bool _hasHintPopup{false};
    bool _isDeathState{false};
    bool _isPassSims{false};
    float _currentSubtitleLenght{0};
    std::vector<engine::Ref<engine::Text>> _interruptiveFeedbackTitles;
    engine::Ref<dialogue::SubtitlePanel> _npcPanel;
    engine::Ref<dialogue::ResponseMenu> _menu;
    engine::rx::Subscription _typewriterResume;
    std::vector<engine::Connection> _buttons;
};
