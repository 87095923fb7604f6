#pragma once

#include "engine/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/culture/DateTime.h"
#include "platform/dialogue/IConversationEndListener.h"
#include "platform/dialogue/ResponseMenu.h"
#include "platform/dialogue/SubtitlePanel.h"
#include "roleplay/RoleplayDialogueScreen.h"
#include "roleplay/SceneExit.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CustomTextFieldDialogue;
class DataUsersInputManager;
class ExpoAnimationController;
class FlashCardPresenter;
class ResponseMultiChoiceAcceptButton;
struct TaskItemModel;

namespace dialogue {
struct DialogueEntry;
}
namespace platform {
class WebView;
struct WebViewMessage;
} // namespace platform
namespace roleplay {
class IRoleplayMission;
class RoleplayCharacterV2;
} // namespace roleplay

// The dialogue screen of the mission conversation. The prefix of each entry's title says what to
// do with it: a character's line, a message to share, the key for the next input, a typed answer,
// a date, a whiteboard, a flash card or the exposition before choices. Menus come up in the panel
// the first answer's prefix names. Placeholders in texts are filled from the mission data, and
// inputs and choices are stored there; at the end the task is completed and the scene goes back
// to "Main".
class RoleplayEntryPresenterV4 : public RoleplayDialogueScreen, public dialogue::IConversationEndListener {
public:
    static constexpr const char* kTAG = "RoleplayEntryPresenterV4";
    static constexpr float kInputOverlay = 0.75f;
    static constexpr float kAcceptButtonExtraWidth = 50;
    static constexpr float kWebviewFadeSeconds = 0.4f;
    // The page's "data" argument is a small JSON object; anything longer is refused.
    static constexpr size_t kMaxPageDataBytes = 4096;
    static constexpr const char* kOpenDatePickerScript = "window.Kivra.OpenDatepicker()";
    static constexpr const char* kDatePickerObjectName = "DatetimePickerWebview";

    engine::Ref<dialogue::ResponseMenu> _responseYesNoUI;
    engine::Ref<dialogue::ResponseMenu> _responseMultiChoiceUI;
    engine::Ref<dialogue::ResponseMenu> _responseUserChoiceUI;
    // The runtime's default menu, for answers of no special prefix.
    engine::Ref<dialogue::ResponseMenu> _defaultResponseMenuControl;
    engine::Ref<dialogue::SubtitlePanel> _customerResponseUISubtitleControl;
    engine::Ref<dialogue::SubtitlePanel> _customizeBackgroundUISubtitleControl;
    engine::Ref<dialogue::SubtitlePanel> _flashCardUISubtitleControl;
    engine::Ref<dialogue::SubtitlePanel> _customerExpo;
    engine::Ref<CustomTextFieldDialogue> _customTextFieldDialogue;
    engine::Ref<engine::Text> _whiteBoardTitle;
    engine::Ref<ExpoAnimationController> _expoAnimationController;
    engine::Ref<FlashCardPresenter> _flashCardController;
    engine::Ref<ResponseMultiChoiceAcceptButton> _responseMultiChoiceAcceptButton;
    engine::Ref<DataUsersInputManager> _dataUserInputManager;
    engine::Ref<engine::RectTransform> _webviewReferenceTransform;
    engine::Ref<roleplay::RoleplayCharacterV2> _character;
    // The packaged date-picker page as a "file" URL; the only page the picker loads.
    std::string _datePickerUrl;

    // The conversation controller hands over the mission controller and the task.
    void SetMissionController(roleplay::IRoleplayMission* controller);
    void SetTask(std::shared_ptr<TaskItemModel> task) { _taskData = std::move(task); }

    // Slots of the runtime's dialogue UI.
    void ShowSubtitle(dialogue::Subtitle& subtitle) override;
    void ShowResponses(const dialogue::Subtitle* prompt, std::vector<dialogue::Response>& responses,
                       float timeout) override;
    void OnClick(const dialogue::Response& response) override;
    void OnConversationEnd(engine::Transform* actor) override;

    void GetRoleplayAnimationXml();
    void AttachRoleplayMission(roleplay::IRoleplayMission* roleplayMission,
                               std::shared_ptr<TaskItemModel> taskData, std::function<void()> callback);
    std::string DoAutoCompleteText(std::string_view contentShouldBeCompleted);
    void OnAcceptTextInput();
    void OnAcceptMultiChoiceInput();

    dialogue::SubtitlePanel* GetUISubtitleControls(dialogue::Subtitle& subtitle);
    dialogue::ResponseMenu* GetUIResponseMenuControls(const std::vector<dialogue::Response>& responses);
    dialogue::DialogueEntry* GetDialogueEntry(const dialogue::DialogueEntry& from, size_t link = 0);
    void ShareMessage(const std::string& content);
    void ContinueAfter10milliseconds() { PassOver(); }

    // The date picker.
    void DoLoadDatetimePickerWebview();
    void DoOpenDatetimePickerWebview();
    void DoHandleWebviewMessageReceived(platform::WebView& webview, const platform::WebViewMessage& message);
    void DoCloseDatetimePickerWebview();
    platform::WebView* DatePicker() const;

    const std::string& KeySubmit() const { return _keySubmit; }
    const std::string& SharedMessageTemplate() const { return _sharedMessageTemplate; }
    const std::optional<platform::DateTime>& MeetingDateTime() const { return _meetingDateTime; }
    roleplay::IRoleplayMission* MissionController() const;

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    engine::Ref<roleplay::IRoleplayMission> _roleplayMissionController;
    std::shared_ptr<TaskItemModel> _taskData;
    void Initialize();
    void DoLoadSharedMessageTemplate();
    void CharacterResponse(const dialogue::Subtitle& subtitle);
    void HandleUserChoice(const dialogue::Response& response);
    void SubmitUserChoice(const dialogue::DialogueEntry& entry);
    void ConfirmedSendMessage();
    void ShowFlashCard(const dialogue::DialogueEntry& entry, const std::string& description);
    void RefreshYesNoLayout();
    void CompleteTask();
    void OnTaskCompleted(const std::vector<std::string>& answers);
    void LeaveForMain();
    std::string EntryText(const dialogue::DialogueEntry& entry) const;

    std::string _keySubmit;
    std::optional<platform::DateTime> _meetingDateTime;
    std::string _sharedMessageTemplate;
    bool _isDirtyUpdateAcceptButtonSize{false};
    int _resizeInFrames{-1};
    bool _ended{false};
    roleplay::SceneExit _exit;
    engine::Ref<platform::WebView> _webview;
    std::vector<engine::Connection> _connections;
};
