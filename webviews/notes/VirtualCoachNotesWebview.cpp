/*
 * Runs the page of one coach note: it starts the page, then acts on the messages the page sends
 * back. An edit message carries JSON whose parts are saved through separate requests, while a
 * closing message fetches the notes again before the page goes away. The mission id given at the
 * start is kept for later edits, as it keys both the knowledge-base entry and the save request.
 */
#include "webviews/notes/VirtualCoachNotesWebview.h"

#include "engine/Debug.h"
#include "model/knowledge/AskVoxlaModel.h"
#include "model/notes/NotesModel.h"
#include "services/session/PersistentService.h"
#include "webviews/notes/NoteData.h"

#include <limits>
#include <memory>

using engine::Debug;

void VirtualCoachNotesWebview::OnInitializeWebview(const std::string& taskUrl,
                                                   const std::string& activationCode,
                                                   engine::RectTransform* webViewTransform, int64_t missionId)
{
    // When Construct returns false, no id is stored and no messages are subscribed.
    if (!Construct(taskUrl, webViewTransform, activationCode))
        return;
    // Set before subscribing, so that the first edit message already finds its id.
    _missionId = missionId;
    SubscribeMessages();
}

void VirtualCoachNotesWebview::OnMessageReceived(platform::WebView&, const PageMessage& message)
{
    if (message.path == "task-close" || message.path == "note-done") {
        RefreshNotesThenClose();
    } else if (message.path == "note-edit") {
        if (DataAccepted(message))
            OnNoteEdit(message.data);
    } else {
        Debug::LogError("E87384783: Invalid case!", this);
    }
}

void VirtualCoachNotesWebview::RefreshNotesThenClose()
{
    auto* session = PersistentService::Instance();
    auto notes = session ? session->GetNotesModel() : nullptr;
    if (!notes) {
        // With no session or no notes model there is nothing to wait for, so the page closes at
        // once.
        CloseWebview();
        return;
    }
    // The fetch may answer after this component is gone, so the callback looks the page up again
    // instead of capturing this.
    engine::Ref<VirtualCoachNotesWebview> self(this);
    auto close = [self] {
        if (auto* page = self.Get())
            page->CloseWebview();
    };
    // The page closes once the notes are fetched again, and also when that fails.
    notes->RefreshNotesData(close, close);
}

void VirtualCoachNotesWebview::OnNoteEdit(const std::optional<std::string>& jsonDataOut)
{
    // Missing or empty data becomes an empty object, which passes the parse below and sends
    // nothing.
    const std::string data = jsonDataOut && !jsonDataOut->empty() ? *jsonDataOut : std::string{"{}"};
    Debug::Log("*****JSON edit: " + std::to_string(data.size()) + " bytes", this);
    auto object = NoteData::ParseObject(data);
    if (!object) {
        Debug::LogError("E39040001: The note edit is not a JSON object; nothing is saved", this);
        return;
    }
    auto* session = PersistentService::Instance();
    struct Pending {
        int left{0};
        bool failed{false};
    };
    auto pending = std::make_shared<Pending>();
    auto answered = [pending](std::exception_ptr error) {
        // After the first failure later answers are ignored, so one edit logs at most one error
        // and no success after it.
        if (pending->failed)
            return;
        if (error) {
            pending->failed = true;
            Debug::LogError("E238974893: Put data error: " + FailureText(error));
            return;
        }
        if (--pending->left == 0)
            Debug::Log("Put data success");
    };
    auto put = [&](engine::rx::Observable<std::string> request) {
        // Counted before listening: an answer arriving during the Listen call would otherwise take
        // left from 0 to -1 and miss the success line.
        ++pending->left;
        Listen<std::string>(
            std::move(request), [answered](const std::string&) { answered(nullptr); },
            [answered](std::exception_ptr error) { answered(error); });
    };
    if (auto missionData = NoteData::MemberText(*object, "missionData")) {
        // The knowledge base opens the edited note next time, whatever the backend answers.
        auto knowledge = session ? session->GetAskVoxlaModel() : nullptr;
        // The map is keyed by 32-bit ids, so the range is checked before the cast; 2147483648, for
        // one, does not fit and leaves the map untouched.
        if (knowledge && _missionId >= std::numeric_limits<int32_t>::min() &&
            _missionId <= std::numeric_limits<int32_t>::max())
            knowledge->UserMissionData[static_cast<int32_t>(_missionId)] = *missionData;
        else
            Debug::LogError("E39040002: The coach note's id " + std::to_string(_missionId) +
                                " names no knowledge-base entry; the edit is only sent",
                            this);
        Debug::Log("User Mission Json: " + std::to_string(missionData->size()) + " bytes", this);
        put(Missions()->PutVirtualCoach(_userId, _missionId, *missionData));
    }
    if (auto profile = NoteData::MemberText(*object, "userProfile")) {
        Debug::Log("User Profile Json: " + std::to_string(profile->size()) + " bytes", this);
        put(Missions()->PutProfile(_userId, *profile, JsonHeaders()));
    }
    if (pending->left == 0)
        Debug::Log("Put data success", this);
}
