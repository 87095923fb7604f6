#pragma once

#include "engine/Color.h"
#include "engine/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "platform/dialogue/ResponseMenu.h"
#include "platform/dialogue/SubtitlePanel.h"
#include "roleplay/ResponseIndex.h"
#include "roleplay/RoleplayAnswerGrading.h"
#include "roleplay/RoleplayDialogueScreen.h"
#include "roleplay/RoleplayStaffController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct AudioObject;
struct GameData;
class RolePlayFeedbackPresenter;
class RoleplayConversationControllerV2;
class RoleplayPresenterV2;
class RoleplayScoreSummaryModel;

namespace dialogue {
struct Actor;
struct DialogueEntry;
} // namespace dialogue

namespace roleplay {
class RoleplayCharacterV2;
}

// The dialogue screen of the session role-play. The code in each entry's title decides which panel
// shows a line (or whether it is passed over), which customer is shown and how, how the overlay
// fades and which answer menu comes up; answers appear shuffled, a pick is graded at once and
// holds the screen for a second before the conversation goes on.
class RoleplayEntryPresenterV2 : public RoleplayDialogueScreen {
public:
    using DisplayMode = RoleplayStaffController::DisplayMode;
    static constexpr const char* kTAG = "RoleplayEntryPresenterV2";
    // It finds the staging before the conversation controller places the customers through it.
    static constexpr int kExecutionOrder = -10;
    static constexpr float kAlertSeconds = 5;
    static constexpr float kAvatarColorSeconds = 0.25f;
    static constexpr float kInterviewFadeDelay = 0.25f;
    static constexpr float kInterviewFadeSeconds = 0.5f;
    static constexpr float kConversationStartDelay = 0.5f;

    engine::Color _answerAColor{engine::Color::green()};
    engine::Color _answerBColor{1, 0.75f, 0, 1};
    engine::Color _answerCColor{engine::Color::red()};
    engine::Color _deathColor{0.4f, 0, 0, 0.8f};
    engine::Color _normalColor{0, 0, 0, 0.6f};
    engine::Color _avatarDefaultColor{engine::Color::white()};
    std::shared_ptr<AudioObject> _failSimFX;
    engine::Ref<engine::Text> _textfeedbackTitle;
    engine::Ref<engine::Graphic> _avatar2DHighlight;
    engine::Ref<engine::Graphic> _avatar2DInnerBackground;
    engine::Ref<RoleplayPresenterV2> _roleplayPresenter;
    engine::Ref<RoleplayConversationControllerV2> _conversationController;
    engine::Ref<RolePlayFeedbackPresenter> _feedbackPresenter;
    engine::Ref<engine::Text> _headerGameName;
    engine::Ref<dialogue::SubtitlePanel> _customerExpo;
    engine::Ref<dialogue::SubtitlePanel> _customerResponse;
    engine::Ref<dialogue::SubtitlePanel> _playerChoice;
    engine::Ref<dialogue::SubtitlePanel> _feedback;
    engine::Ref<dialogue::SubtitlePanel> _greenZone;
    engine::Ref<dialogue::ResponseMenu> _defaultResponseMenuControl;
    engine::Ref<dialogue::ResponseMenu> _greenZoneResponseMenuControl;
    engine::Ref<engine::GameObject> _interviewSpace;

    RoleplayEntryPresenterV2();
    ~RoleplayEntryPresenterV2() override;

    int ExecutionOrder() const override { return kExecutionOrder; }

    // Slots of the dialogue UI.
    void ShowSubtitle(dialogue::Subtitle& subtitle) override;
    void ShowResponses(const dialogue::Subtitle* subtitle, std::vector<dialogue::Response>& responses,
                       float timeout) override;
    void OnClick(const dialogue::Response& response) override;

    // Staging, through the staff controller on the same object.
    void SpawnCustomer(const std::vector<dialogue::Actor*>& actors);
    void GetRoleplayAnimationXml();
    // Fades the interview area in, then starts the project's first conversation.
    void OnStartRoleplayConversation();
    std::string GetRoleplayTitle() const;

    // Lines: true when the line is passed over.
    bool FilterSubtitleEntryNode(const dialogue::Subtitle& subtitle);
    void GetActor(const dialogue::Subtitle& subtitle);
    void OnDisplayActorPortraitName();
    void CharacterResponse(const dialogue::Subtitle& subtitle);
    void ShowCustomer(bool isShow);
    void SetDisplayMode(DisplayMode mode);
    void SetDisplayMode(const dialogue::Subtitle& subtitle);
    void SetDisplayMode(const dialogue::Response& response);
    void OnVisitConversation(int conversationId);

    // Panel selectors.
    void OnDisplayExpoNode();
    void OnDisplayCustomerResponseNode();
    void UpdateCustomerResponseDialogueColor();
    void SetDialogueColor(const engine::Color& color);
    void OnDisplayPlayerChoiceNode();
    void OnDisplayFeedbackNode(const dialogue::Subtitle& subtitle);
    void OnCheckDeathNode(const dialogue::Subtitle& subtitle);
    void OnDisplayGreenZoneQuestion();
    void OnDisplayGreenZoneResponsesMenu(const dialogue::Subtitle& subtitle);
    void OnDisplayDefaultResponsesMenu();
    void OnDisplayNotificationNode(const dialogue::Subtitle& subtitle);

    // Menus: true when the menu is a green zone.
    static std::string TrimEndLine(const std::string& text);
    void TrimEndLine(std::vector<dialogue::Response>& responses);
    bool FilterResponseEntryNode(const dialogue::Subtitle* subtitle,
                                 const std::vector<dialogue::Response>& responses);
    void GetConversant(const dialogue::Response& response);
    void OnShuffleUserChoices(std::vector<dialogue::Response>& responses);
    void OnUpdateAvatarColorByUserChoice(const engine::Color& color);
    void OnResetAvatarColor();

    // Grading.
    void GetRoleplaySkills();
    void OnRecordUserChoice(const dialogue::Response& response, bool isGreenZone);
    void OnRecordRemainUserChoice(bool isDead);

    RoleplayPresenterV2* RoleplayPresenter() const;
    RoleplayConversationControllerV2* ConversationController() const;
    RolePlayFeedbackPresenter* FeedbackPresenter() const;
    RoleplayScoreSummaryModel& ScoreSummaryModel();
    roleplay::RoleplayAnswerGrading& Grading() { return *_grading; }
    roleplay::RoleplayCharacterV2* CustomerCharacter() const;
    RoleplayStaffController* StaffController() const { return _staffController.Get(); }
    bool DeathState() const { return _isDeathState; }
    roleplay::ResponseIndex ChoiceType() const { return _grading->ChoiceType(); }
    const std::vector<int>& ConversationsVisited() const { return _grading->ConversationsVisited(); }

protected:
    void Awake() override;
    void Start() override;
    roleplay::ICharacter* SkippedCharacter() const override;

private:
    void Initialize();
    // From the entry's "Description": empty is a single view.
    void SetDisplayModeOf(const dialogue::DialogueEntry* entry);
    engine::Color ColorOf(roleplay::ResponseIndex index) const;

    std::shared_ptr<GameData> _roleplayGameData;
    std::unique_ptr<roleplay::RoleplayAnswerGrading> _grading;
    engine::Ref<roleplay::RoleplayCharacterV2> _customerCharacter;
    engine::Ref<RoleplayStaffController> _staffController;
    engine::Ref<engine::CanvasGroup> _interviewSpaceCanvasGroup;
    engine::Ref<engine::CanvasGroup> _avatar2DHighlightCanvasGroup;
    bool _isDeathState{false};
    std::optional<dialogue::Subtitle> _greenZoneSubtitle;
    std::optional<std::string> _prevSubtitleTitle;
};
