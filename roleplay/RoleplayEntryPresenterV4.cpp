/*
 * Runs a mission conversation on screen: the letters that open an entry's title choose the panel,
 * the answer menu or an action such as asking for text, picking a date or sharing a message. Lines
 * and answers get their {key} placeholders filled from the mission controller, and what the
 * trainee enters goes back to that controller under _keySubmit, the key set by the latest input
 * entry or pick. The key must therefore be set before an input is accepted, and the value stored
 * before the conversation moves on. When the conversation ends, the date picker is destroyed, the
 * task is completed, collected messages are posted, and the screen leaves for main.
 */
#include "roleplay/RoleplayEntryPresenterV4.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "model/records/TaskItemModel.h"
#include "platform/culture/Culture.h"
#include "platform/dialogue/DialogueEntry.h"
#include "platform/dialogue/Runtime.h"
#include "platform/files/Path.h"
#include "platform/intents/ShareSheet.h"
#include "platform/webview/WebView.h"
#include "roleplay/CustomTextFieldDialogue.h"
#include "roleplay/DataUsersInputManager.h"
#include "roleplay/ExpoAnimationController.h"
#include "roleplay/FlashCardPresenter.h"
#include "roleplay/ResponseMultiChoiceAcceptButton.h"
#include "roleplay/RolePlayFields.h"
#include "roleplay/character/RoleplayCharacterV2.h"
#include "roleplay/mission/IRoleplayMission.h"
#include "services/session/PersistentService.h"
#include "services/ui/widgets/ResizeByReferencedRectTransform.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <nlohmann/json.hpp>

namespace {

constexpr const char* kDialogueText = "Dialogue Text";
// Played by PI entries to bring up the text field. The sequence knows nothing of the mission key;
// the typed text is stored by OnAcceptTextInput.
constexpr const char* kTextInputSequence = "TextInput(Text Field UI, labelText, textInput, 0, clear)";

// A text shorter than the prefix simply doesn't match, so the empty title of a missing entry
// matches none of the codes and falls to the defaults.
bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

std::string Lower(std::string text)
{
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string TitleOf(const dialogue::DialogueEntry* entry)
{
    return entry ? entry->Title() : std::string{};
}

// "{key}" and nothing else: the field names one stored value to edit.
bool IsSinglePlaceholder(const std::string& text)
{
    // The first closing bracket must also be the last character. "{phone}" passes, with the
    // bracket at 6 and a size of 7; "{a} {b}" fails, because its first closing bracket is at 2; a
    // lone "{" fails as well.
    if (text.empty() || text.front() != DataUsersInputManager::OpeningBracket)
        return false;
    return text.find(DataUsersInputManager::ClosingBracket) == text.size() - 1;
}

// D6: the stored mission data's id, as a JSON number or a numeric string.
std::optional<int64_t> ReadMissionId(const std::string& answer)
{
    // With exceptions switched off, malformed text gives a discarded value, which is not an
    // object, so bad JSON ends in nullopt just like a missing id.
    auto json = nlohmann::json::parse(answer, nullptr, false);
    if (!json.is_object() || !json.contains("mission_id"))
        return std::nullopt;
    const auto& id = json["mission_id"];
    if (id.is_number_integer())
        return id.get<int64_t>();
    if (id.is_string()) {
        const std::string text = id.get<std::string>();
        int64_t value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole string has to be the number: "42" gives 42, while "42a" stops before the end
        // and an out-of-range number sets an error, and both give nullopt.
        if (error == std::errc{} && end == text.data() + text.size() && !text.empty())
            return value;
    }
    return std::nullopt;
}

void StopIndicator()
{
    if (auto* session = PersistentService::Instance())
        session->StopLoadingIndicator();
}

} // namespace

// Can be null, before a mission is attached for instance, so check the result before calling into
// it.
roleplay::IRoleplayMission* RoleplayEntryPresenterV4::MissionController() const
{
    return _roleplayMissionController.Get();
}

// --- Creation and start ---

void RoleplayEntryPresenterV4::Awake()
{
    UseDefaults(_customerResponseUISubtitleControl.Get(), _defaultResponseMenuControl.Get());
    DialogueScreenBase::Awake();
}

void RoleplayEntryPresenterV4::Start()
{
    DialogueScreenBase::Start();
    HideUntilOpen({_customerResponseUISubtitleControl.Get(), _customizeBackgroundUISubtitleControl.Get(),
                   _flashCardUISubtitleControl.Get(), _customerExpo.Get()},
                  {_responseYesNoUI.Get(), _responseMultiChoiceUI.Get(), _responseUserChoiceUI.Get(),
                   _defaultResponseMenuControl.Get()});
    // The connections below capture this without a guard and the runtime keeps a pointer to this
    // listener, so whatever is registered here must be undone in OnDestroy.
    Initialize();
    if (auto* field = _customTextFieldDialogue.Get())
        _connections.push_back(field->onAccept.Connect([this] { OnAcceptTextInput(); }));
    if (auto* accept = _responseMultiChoiceAcceptButton.Get())
        _connections.push_back(accept->onAccept.Connect([this] { OnAcceptMultiChoiceInput(); }));
    if (auto* runtime = Runtime())
        runtime->AddEndListener(this);
}

void RoleplayEntryPresenterV4::Initialize()
{
    // The language comes first because the message template is looked up once, in the runtime's
    // language at that moment, and then kept.
    UseTraineeLanguage();
    DoLoadDatetimePickerWebview();
    DoLoadSharedMessageTemplate();
}

void RoleplayEntryPresenterV4::OnDestroy()
{
    _connections.clear();
    if (auto* runtime = Runtime())
        runtime->RemoveEndListener(this);
}

// Keeps the text of the first SM entry in database order and ignores later ones. The placeholders
// stay unfilled here, since the trainee has not given the values yet; ConfirmedSendMessage fills
// them when the message is wanted.
void RoleplayEntryPresenterV4::DoLoadSharedMessageTemplate()
{
    auto* runtime = Runtime();
    if (!runtime)
        return;
    for (auto& conversation : runtime->MasterDatabase().conversations())
        for (auto& entry : conversation.dialogueEntries)
            if (StartsWith(entry.Title(), "SM")) {
                _sharedMessageTemplate = EntryText(entry);
                return;
            }
}

void RoleplayEntryPresenterV4::SetMissionController(roleplay::IRoleplayMission* controller)
{
    _roleplayMissionController = controller;
}

// Needs the task data, so a call before AttachRoleplayMission has stored it loads nothing.
void RoleplayEntryPresenterV4::GetRoleplayAnimationXml()
{
    if (auto* character = _character.Get(); character && _taskData)
        character->LoadAllAssets(*_taskData);
}

// Binds the controller and the task to this screen. The callback is handed on to the controller,
// so with a null mission it is dropped without being run.
void RoleplayEntryPresenterV4::AttachRoleplayMission(roleplay::IRoleplayMission* roleplayMission,
                                                     std::shared_ptr<TaskItemModel> taskData,
                                                     std::function<void()> callback)
{
    _roleplayMissionController = roleplayMission;
    if (roleplayMission)
        roleplayMission->DoInitializeTask(taskData, std::move(callback));
    // Moved last, because DoInitializeTask above still needs the pointer.
    _taskData = std::move(taskData);
}

// Reads the text from the entry's own fields in the runtime's language, with placeholders still in
// it. Callers that show it pass it through DoAutoCompleteText.
std::string RoleplayEntryPresenterV4::EntryText(const dialogue::DialogueEntry& entry) const
{
    auto* runtime = Runtime();
    return entry.fields.LookupLocalized(kDialogueText, runtime ? runtime->language() : std::string{});
}

// --- Placeholders ---

std::string RoleplayEntryPresenterV4::DoAutoCompleteText(std::string_view contentShouldBeCompleted)
{
    // Text without either bracket is returned as it is, which spares plain lines the placeholder
    // pass.
    if (contentShouldBeCompleted.find(DataUsersInputManager::OpeningBracket) == std::string_view::npos &&
        contentShouldBeCompleted.find(DataUsersInputManager::ClosingBracket) == std::string_view::npos)
        return std::string{contentShouldBeCompleted};
    auto* controller = MissionController();
    return DataUsersInputManager::FillPlaceholders(
        contentShouldBeCompleted, [controller](std::string_view key) {
            // Without a controller each key resolves to empty text, so the rest of the line can
            // still be shown.
            return controller ? controller->DoRetrieveData(key) : std::string{};
        });
}

// --- Lines ---

void RoleplayEntryPresenterV4::ShowSubtitle(dialogue::Subtitle& subtitle)
{
    // Choosing the panel also carries out the entry's action, such as sharing, opening the picker
    // or setting the key. It must run even for the titles that return just below, and once per
    // line, or the action would be repeated.
    dialogue::SubtitlePanel* panel = GetUISubtitleControls(subtitle);
    const std::string title = TitleOf(subtitle.dialogueEntry);
    // These entries stand for their action; they are never shown as lines.
    if (StartsWith(title, "PI") || StartsWith(title, "SM") || StartsWith(title, "OR"))
        return;
    SetCurrentSubtitlePanel(panel);
    // Filled in place before the base class shows the subtitle. The panel choice above therefore
    // still saw the raw text and fills it itself where it needs the result.
    subtitle.formattedText.text = DoAutoCompleteText(subtitle.formattedText.text);
    CharacterResponse(subtitle);
    DialogueScreenBase::ShowSubtitle(subtitle);
}

// Picks the panel for a line and performs what its title code stands for. SM, OR, DTP and PI don't
// return from their own branch: they act, fail the later tests and end at the customer response
// panel. ShowSubtitle discards that panel for SM, OR and PI, but a DTP line really is shown there
// while the picker opens.
dialogue::SubtitlePanel* RoleplayEntryPresenterV4::GetUISubtitleControls(dialogue::Subtitle& subtitle)
{
    const dialogue::DialogueEntry* entry = subtitle.dialogueEntry;
    const std::string title = TitleOf(entry);
    auto field = [entry](const char* name) { return entry ? entry->LookupValue(name) : std::string{}; };
    auto* controller = MissionController();
    if (StartsWith(title, "SM")) {
        const std::string message = DoAutoCompleteText(subtitle.formattedText.text);
        engine::Debug::Log("Meeting datetime: " + message);
        ShareMessage(message);
        // Nothing is displayed for this entry, so there is nothing for the trainee to press and
        // the conversation has to be moved on from here.
        ContinueAfter10milliseconds();
    }
    if (StartsWith(title, "CR")) {
        FadeOut();
        return _customerResponseUISubtitleControl.Get();
    }
    if (StartsWith(title, "OR")) {
        FadeOut();
        ContinueAfter10milliseconds();
        // An OR entry shows no line; it leaves its key behind for the input that follows, such as
        // a multiple choice accepted in OnAcceptMultiChoiceInput.
        _keySubmit = field(roleplay::fields::kKeySubmit);
    }
    if (StartsWith(title, "DTP")) {
        FadeIn(kInputOverlay);
        // Set before the picker opens, because its answer arrives later as a page message and is
        // stored under whatever key is current then.
        _keySubmit = field(roleplay::fields::kKeySubmit);
        DoOpenDatetimePickerWebview();
    }
    if (StartsWith(title, "PI")) {
        const std::string labelText = DoAutoCompleteText(subtitle.formattedText.text);
        _keySubmit = field(roleplay::fields::kKeySubmit);
        auto* textField = _customTextFieldDialogue.Get();
        const std::string placeholder = field(roleplay::fields::kPlaceholder);
        if (textField && !placeholder.empty()) {
            // A placeholder that is just "{phone}" is passed on unfilled, so that the field can
            // edit the value stored under that key. Something like "Call {name}" is filled first
            // and serves as a plain hint. An empty one leaves the field's mode untouched.
            if (IsSinglePlaceholder(placeholder))
                textField->SetTextInputToEditMode(placeholder, controller);
            else
                textField->SetPlaceholder(DoAutoCompleteText(placeholder), controller);
        }
        if (textField)
            textField->SetLabelText(labelText);
        FadeIn(kInputOverlay);
        if (auto* runtime = Runtime())
            runtime->PlaySequence(kTextInputSequence);
    }
    if (StartsWith(title, "CBD")) {
        std::string board = field(roleplay::fields::kMenuText);
        if (board.empty()) {
            board = "Example";
            engine::Debug::LogWarning("Missing field 'Menu Text'", this);
        }
        if (auto* text = _whiteBoardTitle.Get())
            text->SetText(DoAutoCompleteText(board));
        FadeIn(kInputOverlay);
        return _customizeBackgroundUISubtitleControl.Get();
    }
    if (StartsWith(title, "FC")) {
        if (entry)
            ShowFlashCard(*entry, subtitle.formattedText.text);
        FadeIn(1);
        return _flashCardUISubtitleControl.Get();
    }
    // The one-letter code is tested after the longer ones. Any title not recognised, including an
    // empty one, is treated as a customer's line.
    if (!StartsWith(title, "E"))
        return _customerResponseUISubtitleControl.Get();
    // An exposition: the panel grows or shrinks to the menu its first link leads to.
    if (entry && !entry->outgoingLinks.empty()) {
        // Can be null when the link leads to no entry; TitleOf then gives the animation an empty
        // title. The number of links serves as the number of answers to make room for.
        const dialogue::DialogueEntry* next = GetDialogueEntry(*entry);
        if (auto* expo = _expoAnimationController.Get())
            expo->UpdateInfo(static_cast<int>(entry->outgoingLinks.size()), TitleOf(next));
    } else {
        engine::Debug::LogWarning("The exposition entry \"" + title + "\" leads nowhere", this);
    }
    return _customerExpo.Get();
}

// Fills the flash card with a picture and text, or with the text alone when the task has no
// archive or the file name is refused.
void RoleplayEntryPresenterV4::ShowFlashCard(const dialogue::DialogueEntry& entry,
                                             const std::string& description)
{
    auto* card = _flashCardController.Get();
    std::string fileName = entry.LookupValue(roleplay::fields::kAudioFiles);
    // The field holds its file name in square brackets: "[card.png]" becomes "card.png". A list of
    // several names would not be split and would be taken as one name.
    std::erase_if(fileName, [](char c) { return c == '[' || c == ']'; });
    if (!_taskData || _taskData->FlashCardArchiveUrl.empty()) {
        if (card)
            card->Construct(description);
        return;
    }
    const std::string folder = _taskData->FlashCardArchive()->filePath;
    // D2: a plain file name inside the unpacked archive, nothing else.
    std::optional<std::string> path;
    // The name comes from conversation content, so it has to be a single path component before it
    // is joined. Something like "../card.png" must not lead out of the archive folder.
    if (!folder.empty() && platform::Path::IsSafeComponent(fileName))
        path = platform::Path::JoinComponent(folder, fileName);
    if (!path) {
        engine::Debug::LogWarning("The flash card's picture \"" + fileName + "\" is no file of its archive",
                                  this);
        if (card)
            card->Construct(description);
    } else if (card) {
        card->Construct(*path, description);
    }
    // A card with a blank text is not waited on; the conversation goes on by itself.
    if (description.empty()) {
        engine::Debug::LogWarning("Empty FC missing [] in 'Dialogue Text' ", this);
        ContinueAfter10milliseconds();
    }
}

void RoleplayEntryPresenterV4::CharacterResponse(const dialogue::Subtitle& subtitle)
{
    if (auto* character = _character.Get(); character && subtitle.dialogueEntry)
        character->LoadResponse(*subtitle.dialogueEntry);
}

// Follows one outgoing link. The result is null without a runtime or when the index is past the
// last link, so an entry at the end of a conversation is handled too.
dialogue::DialogueEntry* RoleplayEntryPresenterV4::GetDialogueEntry(const dialogue::DialogueEntry& from,
                                                                    size_t link)
{
    auto* runtime = Runtime();
    if (!runtime || link >= from.outgoingLinks.size())
        return nullptr;
    return runtime->MasterDatabase().GetDialogueEntry(from.outgoingLinks[link]);
}

void RoleplayEntryPresenterV4::ShareMessage(const std::string& content)
{
    if (content.empty())
        return;
    if (auto* sheet = platform::ShareSheet::Current())
        sheet->Share(content);
    else
        engine::Debug::LogWarning("No share sheet to share the message with", this);
}

// --- Menus ---

dialogue::ResponseMenu*
RoleplayEntryPresenterV4::GetUIResponseMenuControls(const std::vector<dialogue::Response>& responses)
{
    // The first answer's title decides for the whole menu, so answers offered together should
    // share one code. With no answers the title is empty and the default menu is used, or the
    // current one if no default is set.
    const std::string first = responses.empty() ? std::string{} : TitleOf(responses.front().destinationEntry);
    if (StartsWith(first, "PMC"))
        return _responseMultiChoiceUI.Get();
    if (StartsWith(first, "NCR") || StartsWith(first, "YCR"))
        return _responseYesNoUI.Get();
    if (StartsWith(first, "UC"))
        return _responseUserChoiceUI.Get();
    return _defaultResponseMenuControl ? _defaultResponseMenuControl.Get() : currentResponseMenu();
}

void RoleplayEntryPresenterV4::ShowResponses(const dialogue::Subtitle* prompt,
                                             std::vector<dialogue::Response>& responses, float timeout)
{
    // The menu has to be current before the base class shows the answers, or they would appear in
    // the previous one.
    if (auto* menu = GetUIResponseMenuControls(responses))
        SetCurrentResponseMenu(menu);
    // Each answer's text is read again from its destination entry and filled, replacing the text
    // the response arrived with. Answers without an entry keep theirs.
    for (auto& response : responses)
        if (response.destinationEntry)
            response.formattedText.text = DoAutoCompleteText(EntryText(*response.destinationEntry));
    DialogueScreenBase::ShowResponses(prompt, responses, timeout);
    RefreshYesNoLayout();
}

void RoleplayEntryPresenterV4::RefreshYesNoLayout()
{
    auto* menu = _responseYesNoUI.Get();
    auto* holder = menu ? menu->buttonHolder() : nullptr;
    auto* layout = holder ? holder->gameObject()->GetComponent<engine::VerticalLayoutGroup>() : nullptr;
    if (!layout)
        return;
    // Pending canvas work is flushed first, then switching the layout group off and on makes it
    // arrange the buttons again with their new texts. This runs after every menu but touches only
    // the yes/no holder.
    engine::Canvas::ForceUpdateCanvases();
    layout->SetEnabled(false);
    layout->SetEnabled(true);
}

void RoleplayEntryPresenterV4::OnClick(const dialogue::Response& response)
{
    // The value is stored before the base class gets the click, so that later lines can already
    // fill their placeholders with it.
    HandleUserChoice(response);
    DialogueScreenBase::OnClick(response);
}

void RoleplayEntryPresenterV4::HandleUserChoice(const dialogue::Response& response)
{
    const dialogue::DialogueEntry* entry = response.destinationEntry;
    if (!entry)
        return;
    const std::string description = entry->LookupValue(roleplay::fields::kDescription);
    // Every pick sets the key, also to nothing: a key set before lasts until the next pick.
    _keySubmit = entry->LookupValue(roleplay::fields::kKeySubmit);
    // Compared in lower case and anywhere in the key, so "MissionData.phone" counts as a key to
    // store under. A key of this kind takes precedence: the entry is then not looked at for
    // "sendmessage".
    const std::string key = Lower(_keySubmit);
    if (key.find("missiondata") != std::string::npos || key.find("userprofile") != std::string::npos)
        SubmitUserChoice(*entry);
    else if (Lower(description) == "sendmessage")
        ConfirmedSendMessage();
}

void RoleplayEntryPresenterV4::SubmitUserChoice(const dialogue::DialogueEntry& entry)
{
    auto* controller = MissionController();
    // The raw text is needed here, because the brackets tell a reference from a literal value;
    // filling it first would lose that difference.
    std::string text = EntryText(entry);
    if (text.empty() || !controller)
        return;
    std::string value;
    if (text.find_first_of("{}") != std::string::npos) {
        // Bracketed text names a stored value to copy: "{city}" becomes the key "city", and its
        // value is saved under _keySubmit. Text without brackets, such as "Yes", is saved as it
        // stands.
        std::erase_if(text, [](char c) { return c == '{' || c == '}'; });
        value = controller->DoRetrieveData(text);
    } else {
        engine::Debug::Log("UC key-value submit: " + _keySubmit + ":" + text);
        value = text;
    }
    controller->DoUpdateData(_keySubmit, value);
}

void RoleplayEntryPresenterV4::ConfirmedSendMessage()
{
    if (auto* controller = MissionController())
        controller->DoCollectSharedMessage(DoAutoCompleteText(_sharedMessageTemplate));
}

// --- Accepted inputs ---

void RoleplayEntryPresenterV4::OnAcceptTextInput()
{
    auto* field = _customTextFieldDialogue.Get();
    auto* controller = MissionController();
    // Stored under the key that the PI entry set when it opened the field. An empty text is stored
    // too.
    if (field && controller && field->TextInput())
        controller->DoUpdateData(_keySubmit, field->TextInput()->text());
}

void RoleplayEntryPresenterV4::OnAcceptMultiChoiceInput()
{
    auto* accept = _responseMultiChoiceAcceptButton.Get();
    if (!accept)
        return;
    // A reference to the button's own list, so the placeholders are filled in place and the button
    // holds the filled texts afterwards.
    std::vector<std::string>& texts = accept->Responses();
    for (auto& text : texts)
        text = DoAutoCompleteText(text);
    if (auto* controller = MissionController())
        controller->DoUpdateData(_keySubmit, texts);
    // Comes after the update, so the next line already finds the chosen answers.
    ContinueAfter10milliseconds();
}

// Resizes the accept button one frame after it first becomes visible. In the frame where it is
// found active, the flag is set and the counter goes to 1; in the next LateUpdate the counter
// drops to 0 and the size is forced, when the layout has had a frame to take shape.
void RoleplayEntryPresenterV4::LateUpdate()
{
    auto* accept = _responseMultiChoiceAcceptButton.Get();
    if (!accept)
        return;
    if (_resizeInFrames > 0 && --_resizeInFrames == 0) {
        if (auto* resize = accept->GetComponent<ResizeByReferencedRectTransform>())
            resize->ForceUpdateSize(kAcceptButtonExtraWidth);
        return;
    }
    // Despite its name, the flag being true means the resize has already been scheduled, which
    // keeps it from being scheduled again every frame.
    if (!_isDirtyUpdateAcceptButtonSize && accept->gameObject()->activeInHierarchy() && accept->enabled()) {
        _isDirtyUpdateAcceptButtonSize = true;
        _resizeInFrames = 1;
    }
}

// --- Date picker ---

platform::WebView* RoleplayEntryPresenterV4::DatePicker() const
{
    return _webview.Get();
}

void RoleplayEntryPresenterV4::DoLoadDatetimePickerWebview()
{
    // Only a local page is accepted. Without one, no web view is created, and a DTP entry later
    // logs a warning instead of opening the picker.
    if (!_datePickerUrl.starts_with("file://")) {
        engine::Debug::LogWarning("No date-picker page to load", this);
        return;
    }
    auto* go = engine::GameObject::Create(kDatePickerObjectName);
    auto* view = go->AddComponent<platform::WebView>();
    _webview = view;
    engine::Debug::Log("datePicker Path Url" + _datePickerUrl);
    view->CleanCache();
    view->SetReferenceRect(_webviewReferenceTransform.Get());
    view->SetOverscrollBounce(false);
    view->SetSwipeNavigation(false);
    // The page may load its own folder's files and nothing else; universal access from file pages
    // is not asked for.
    const std::string page = _datePickerUrl.substr(std::string_view("file://").size());
    view->SetFileRoot(platform::Path::GetDirectoryName(page));
    view->Load(_datePickerUrl);
    _connections.push_back(view->OnMessageReceived.Connect(
        [this](platform::WebView& from, const platform::WebViewMessage& message) {
            DoHandleWebviewMessageReceived(from, message);
        }));
}

void RoleplayEntryPresenterV4::DoOpenDatetimePickerWebview()
{
    auto* view = _webview.Get();
    if (!view) {
        engine::Debug::LogWarning("Open Datatime picker fail", this);
        return;
    }
    // The script answers later, and OnConversationEnd may have destroyed the view by then. The
    // callback therefore holds a Ref and checks it again, and does not capture this.
    engine::Ref<platform::WebView> picker{view};
    view->EvaluateJavaScript(kOpenDatePickerScript, [picker](const platform::WebView::ScriptResult& result) {
        auto* shown = picker.Get();
        // The view is shown only once the page's script has reported success, so a page that
        // failed to open its picker stays hidden.
        if (shown && result.resultCode == "0") {
            shown->Show(true, platform::WebView::Edge::None, kWebviewFadeSeconds);
            engine::Debug::Log("Open Datatime picker success");
        } else {
            engine::Debug::LogWarning("Open Datatime picker fail");
        }
    });
}

// Takes the date from the page's "done" message. The checks run from cheap to costly, and each
// refusal returns before anything is stored, leaving the picker and the conversation where they
// are so that the trainee can choose again.
void RoleplayEntryPresenterV4::DoHandleWebviewMessageReceived(platform::WebView& webview,
                                                              const platform::WebViewMessage& message)
{
    // Only the picker's own page speaks here.
    if (&webview != _webview.Get())
        return;
    const std::string data = message.Arg("data");
    if (message.Has("data"))
        engine::Debug::Log("Data value: " + data);
    if (message.Path != "done" || data.empty())
        return;
    // The length is checked before parsing, so an oversized answer costs no parsing work.
    if (data.size() > kMaxPageDataBytes) {
        engine::Debug::LogWarning("The date picker's answer is too long (" + std::to_string(data.size()) +
                                      " bytes); it is ignored",
                                  this);
        return;
    }
    auto json = nlohmann::json::parse(data, nullptr, false);
    if (!json.is_object() || !json.contains("date") || !json["date"].is_string()) {
        engine::Debug::LogWarning("The date picker's answer holds no date; the picker stays open", this);
        return;
    }
    const std::string date = json["date"].get<std::string>();
    // Parsing proves that the date is readable and gives _meetingDateTime; the mission data
    // receives the page's original string, not a reformatted one.
    auto parsed = platform::DateTime::ParseEnUs(date);
    if (!parsed) {
        engine::Debug::LogWarning("The date picker's date cannot be read; the picker stays open", this);
        return;
    }
    _meetingDateTime = parsed;
    engine::Debug::Log("Meeting time: " +
                       platform::Culture{"en-US"}.FormatDateTime(*parsed, "dddd, dd MMMM yyyy HH:mm:ss"));
    if (auto* controller = MissionController())
        controller->DoUpdateData(_keySubmit, date);
    ContinueAfter10milliseconds();
    DoCloseDatetimePickerWebview();
}

void RoleplayEntryPresenterV4::DoCloseDatetimePickerWebview()
{
    if (auto* view = _webview.Get())
        view->Hide(false, platform::WebView::Edge::None, kWebviewFadeSeconds);
}

// --- End ---

void RoleplayEntryPresenterV4::OnConversationEnd(engine::Transform*)
{
    // The end is handled once, so the task isn't completed twice. A retry after a failed request
    // calls CompleteTask directly and is not held back by this flag.
    if (_ended)
        return;
    _ended = true;
    // This screen created the picker's object itself, so it also has to destroy it. Clearing the
    // Ref makes any late page message fail the sender check.
    if (auto* view = _webview.Get())
        engine::Destroy(view->gameObject());
    _webview = nullptr;
    CompleteTask();
}

// Asks the controller to finish the task and continues in OnTaskCompleted. It may run more than
// once, since the connection error handler offers it again as the retry.
void RoleplayEntryPresenterV4::CompleteTask()
{
    auto* controller = MissionController();
    if (!controller) {
        engine::Debug::LogWarning("The mission conversation ended without a mission controller", this);
        LeaveForMain();
        return;
    }
    // The request can outlast the screen, so the callbacks reach it through a Ref that they check
    // first; AddTo also ties the subscription to this object.
    engine::Ref<RoleplayEntryPresenterV4> self{this};
    try {
        controller->DoCompleteTask()
            .Subscribe(
                [self](const std::vector<std::string>& answers) {
                    if (auto* screen = self.Get())
                        screen->OnTaskCompleted(answers);
                },
                [self](std::exception_ptr) {
                    // The controller's requests log their own failure; the trainee may try again.
                    StopIndicator();
                    auto* screen = self.Get();
                    auto* session = PersistentService::Instance();
                    if (!screen || !session)
                        return;
                    engine::Debug::LogError("The mission could not be completed", screen);
                    session->OnConnectionErrorEvent.Raise([self] {
                        if (auto* s = self.Get())
                            s->CompleteTask();
                    });
                })
            .AddTo(this);
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(e.what(), this);
        LeaveForMain();
    }
}

void RoleplayEntryPresenterV4::OnTaskCompleted(const std::vector<std::string>& answers)
{
    if (_taskData && _taskData->Tag == "TASK_0")
        _taskData->Completed = true;
    auto* controller = MissionController();
    // The second answer is the stored mission data, which is needed only for posting messages.
    // With fewer than two answers, or no message collected, the screen can leave at once.
    if (answers.size() < 2 || !controller || controller->ShareMessages().empty()) {
        LeaveForMain();
        return;
    }
    auto missionId = ReadMissionId(answers[1]);
    // Messages are posted under the mission's id, so without one they are given up and the trainee
    // still gets back to main.
    if (!missionId) {
        engine::Debug::LogError("The stored mission data came back without a readable \"mission_id\"; " +
                                    std::to_string(controller->ShareMessages().size()) +
                                    " messages are not sent",
                                this);
        LeaveForMain();
        return;
    }
    engine::Ref<RoleplayEntryPresenterV4> self{this};
    // Counted before posting, so the failure message doesn't depend on what the controller still
    // holds by then.
    const size_t count = controller->ShareMessages().size();
    controller->PostSharedMessagesToBackend(
        *missionId,
        [self] {
            if (auto* screen = self.Get())
                screen->LeaveForMain();
        },
        [self, count] {
            // A failed post does not keep the trainee here: the loss is logged and the screen
            // leaves just as on success.
            if (auto* screen = self.Get()) {
                engine::Debug::LogWarning(
                    std::to_string(count) + " messages could not be sent and are dropped", screen);
                screen->LeaveForMain();
            }
        });
}

void RoleplayEntryPresenterV4::LeaveForMain()
{
    // The loading indicator belongs to the session, not to this screen, so it is stopped before
    // leaving and does not stay up over the next one.
    StopIndicator();
    _exit.ToMain();
}
