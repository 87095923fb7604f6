/*
 * Drives the knowledge base's main screen from load to search. Awake collects the sections once;
 * each OnEnable resets the search and starts a refresh, whose answer is prepared, saved and then
 * handed to the sections. A failed load still shows cached content and offers a retry through the
 * session. Two searches exist side by side: Filter limits rows inside the sections, and FilterV2
 * lists matches of all sections in a separate result view. Callbacks hold a Ref to the screen and
 * check it, since they can outlive it.
 */
#include "progress/knowledge/AskVoxlaPresenter.h"

#include "engine/Debug.h"
#include "model/CoreGameModel.h"
#include "model/RequestFailure.h"
#include "model/knowledge/AskVoxlaModel.h"
#include "progress/knowledge/AskVoxlaGroupPresenter.h"
#include "progress/knowledge/CoachingFiles.h"
#include "progress/knowledge/KnowledgeSearch.h"
#include "progress/knowledge/SearchResultVerticalListPresenter.h"
#include "services/navigation/NavigationController.h"
#include "services/session/PersistentService.h"
#include "training/ClickBinding.h"
#include "webviews/notes/NoteData.h"
#include "webviews/notes/NotesWebview.h"

using engine::Debug;
using GroupType = AskVoxlaGroupModel::AskVoxlaGroupType;

namespace {

// The characters of the text once blanks around it are trimmed (UTF-8 code points).
size_t TrimmedLength(const std::string& text)
{
    // Blanks inside the text still count: " a b " gives 3.
    size_t begin = text.find_first_not_of(" \t\r\n\v\f");
    if (begin == std::string::npos)
        return 0;
    size_t end = text.find_last_not_of(" \t\r\n\v\f");
    size_t count = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so "é" (C3 A9) counts once:
    // C3 masks to C0 and is counted, A9 masks to 80 and is not.
    for (size_t i = begin; i <= end; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            ++count;
    return count;
}

// Alpha, interaction and raycasts change together, so groups that are faded out take no presses
// meant for the results above them. The objects stay active and keep their row state.
void SetListed(engine::CanvasGroup* group, bool listed)
{
    if (!group)
        return;
    group->SetAlpha(listed ? 1.0f : 0.0f);
    group->SetInteractable(listed);
    group->SetBlocksRaycasts(listed);
}

} // namespace

void AskVoxlaPresenter::Awake()
{
    if (!_notesWebview)
        _notesWebview = GetComponent<NotesWebview>();
    // Only children active at this moment become sections. The GroupName set in the scene is the
    // key that Section looks up, so it has to equal one of the three name constants for the group
    // to be filled.
    if (auto* container = _sectionContainer.Get())
        for (int i = 0; i < container->childCount(); ++i) {
            auto* child = container->GetChild(i)->gameObject();
            if (!child->activeSelf())
                continue;
            if (auto* section = child->GetComponent<AskVoxlaGroupPresenter>()) {
                _dictItemPresenter.emplace_back(section->GroupName,
                                                engine::Ref<AskVoxlaGroupPresenter>{section});
                engine::Ref<AskVoxlaPresenter> self{this};
                _sectionEvents.push_back(section->viewAllRequested().Connect(
                    [self](const std::shared_ptr<AskVoxlaGroupModel>& group) {
                        if (auto* screen = self.Get())
                            screen->OpenGroup(group);
                    }));
            }
        }
    BindClick(_searchButton.Get(), this, &AskVoxlaPresenter::OnSearch);
    BindClick(_notesButton.Get(), this, &AskVoxlaPresenter::OnNotes);
    BindClick(_closeSearchButton.Get(), this, &AskVoxlaPresenter::OnCloseSearch);
    if (auto* field = _searchField.Get()) {
        engine::Ref<AskVoxlaPresenter> self{this};
        // Each edit of the field runs the search, which is why OnCloseSearch only needs to empty
        // the text.
        field->OnValueChangedAsObservable().TakeUntilDestroy(this).Subscribe([self](const std::string& text) {
            if (auto* screen = self.Get())
                screen->FilterV2(text);
        });
    }
    if (auto* group = _groupListFade.Get())
        group->SetAlpha(0);
    if (auto* panel = _noResultPanel.Get())
        panel->SetActive(false);
}

void AskVoxlaPresenter::OnEnable()
{
    if (auto* container = _searchContainer.Get())
        container->SetActive(true);
    // The text is reset silently and the search run by hand below, so the view returns to the
    // group list whatever was typed on the last visit.
    if (auto* field = _searchField.Get())
        field->SetTextWithoutNotify("");
    FilterV2("");
    if (auto* notes = _notesWebview.Get())
        notes->Construct(false);
    auto* session = PersistentService::Instance();
    Model = session ? session->GetAskVoxlaModel() : nullptr;
    if (!session || !Model)
        return;
    // The indicator starts before the request. It is stopped by this callback after the sections
    // are filled, or by LoadFailed when the load does not succeed.
    session->PlayLoadingIndicator();
    RefreshDataAskVoxla([] {
        if (auto* s = PersistentService::Instance())
            s->StopLoadingIndicator();
    });
}

void AskVoxlaPresenter::OnDisable()
{
    // Ending the load here keeps a late answer from filling sections whose bindings are released
    // below.
    _load.Dispose();
    if (auto* notes = _notesWebview.Get())
        notes->CloseWebview();
    for (auto& [name, section] : _dictItemPresenter)
        if (auto* s = section.Get())
            s->Unbind();
}

// The callback runs only after a successful fill; failures go to LoadFailed, which stops the
// indicator on its own. A missing model or user profile counts as a failure too.
void AskVoxlaPresenter::RefreshDataAskVoxla(std::function<void()> callback)
{
    auto* session = PersistentService::Instance();
    auto core = session ? session->GetCoreGameModel() : nullptr;
    auto profile = core ? core->GetUserProfile() : nullptr;
    if (!Model || !profile) {
        LoadFailed(std::make_exception_ptr(std::runtime_error("no signed-in trainee")));
        return;
    }
    engine::Ref<AskVoxlaPresenter> self{this};
    // A retry replaces the running request, so two answers cannot both fill the sections.
    _load.Dispose();
    // With a cache the trainee's current group stays; without one the answer's becomes current.
    _load = Model->RefreshFromBackend(profile->ExtUserId)
                .TakeUntilDisable(this)
                .Subscribe(
                    [self, callback](AskVoxlaModel*) {
                        auto* screen = self.Get();
                        if (!screen || !screen->Model)
                            return;
                        // The order matters: preparing sets item names and may drop the coaching
                        // group, and both the saved cache and the rows must reflect that.
                        screen->PreprocessingVirtualCoaching();
                        screen->Model->SaveData();
                        screen->CreateAskVoxlaContent(callback);
                    },
                    [self](std::exception_ptr error) {
                        if (auto* screen = self.Get())
                            screen->LoadFailed(error);
                    });
}

void AskVoxlaPresenter::LoadFailed(std::exception_ptr error)
{
    Debug::LogError("E39030005: The knowledge base could not be loaded: " + model::FailureText(error));
    // No callback is passed here, because the indicator is stopped below in any case.
    auto* session = PersistentService::Instance();
    // What the cache held stays usable while the trainee decides to try again.
    if (Model && Model->Guidelines)
        CreateAskVoxlaContent(nullptr);
    if (!session)
        return;
    session->StopLoadingIndicator();
    engine::Ref<AskVoxlaPresenter> self{this};
    // The retry closure may run much later, so it checks that the screen still exists and is
    // enabled. It restarts the indicator stopped above and goes through the full refresh again;
    // another failure leads back here.
    session->OnDownloadErrorEvent.Raise([self] {
        auto* screen = self.Get();
        auto* s = PersistentService::Instance();
        if (!screen || !screen->isActiveAndEnabled() || !s)
            return;
        s->PlayLoadingIndicator();
        screen->RefreshDataAskVoxla([] {
            if (auto* again = PersistentService::Instance())
                again->StopLoadingIndicator();
        });
    });
}

void AskVoxlaPresenter::PreprocessingVirtualCoaching()
{
    auto* session = PersistentService::Instance();
    auto core = session ? session->GetCoreGameModel() : nullptr;
    if (!Model)
        return;
    // Coaching is withheld until Task0 is completed. When the core model or Task0 is absent, the
    // group stays.
    if (core && core->Task0() && !core->Task0()->Completed)
        Model->VirtualCoaches = nullptr;
    if (!Model->VirtualCoaches)
        return;
    const std::string protocol = session ? session->AssetProtocol() : std::string{"https:"};
    for (auto& item : Model->VirtualCoaches->Items) {
        if (!item || !item->Task)
            continue;
        item->Name = item->Task->TaskName;
        // A failed preparation is only logged: the item stays in the group and the remaining items
        // are still prepared.
        if (!CoachingFiles::Prepare(*item->Task, Model->AskVoxlaDirPath, protocol))
            Debug::LogError("E39030006: The coaching task of \"" + item->Name +
                            "\" names no usable mission folder; it cannot be played");
    }
}

void AskVoxlaPresenter::OpenGroup(const std::shared_ptr<AskVoxlaGroupModel>& group)
{
    if (!Model)
        return;
    // The current group is set and saved before the panel opens, since the detail screen takes its
    // content from it.
    Model->CurrentGroup = group;
    Model->SaveData();
    if (auto* navigation = NavigationController::Instance())
        navigation->OpenPanel(Category::AskVoxlaDetail, false);
}

// Gives null both for an unknown name and for a section that has been destroyed, so callers check
// the result.
AskVoxlaGroupPresenter* AskVoxlaPresenter::Section(const std::string& groupName) const
{
    for (const auto& [name, section] : _dictItemPresenter)
        if (name == groupName)
            return section.Get();
    return nullptr;
}

void AskVoxlaPresenter::CreateAskVoxlaContent(const std::function<void()>& callback)
{
    engine::Ref<AskVoxlaPresenter> self{this};
    auto fill = [&](const std::shared_ptr<AskVoxlaGroupModel>& group, const char* name, GroupType type,
                    AskVoxlaItemPresenter::OpenItemCallback open) {
        // Name and type are written before Construct because the section's Filter and hint button
        // depend on GroupType.
        group->GroupName = name;
        group->GroupType = type;
        if (auto* section = Section(name))
            section->Construct(group, std::move(open));
    };
    if (Model && Model->Guidelines)
        fill(Model->Guidelines, kGuidelines, GroupType::Guidelines, [self](const std::string& path) {
            if (auto* screen = self.Get())
                screen->OpenPDF(path);
        });
    // Coaching rows get no open callback, as they start their conversation themselves.
    if (Model && Model->VirtualCoaches)
        fill(Model->VirtualCoaches, kVirtualCoaching, GroupType::VirtualCoaching, nullptr);
    // An empty notes group is not handed to its section. If that section was never filled, OnNotes
    // finds no Model there and raises the warning popup instead.
    if (Model && Model->VirtualCoachNotes && !Model->VirtualCoachNotes->Items.empty())
        fill(Model->VirtualCoachNotes, kVirtualCoachNotes, GroupType::VirtualCoachNotes,
             [self](const std::string& taskInfo) {
                 if (auto* screen = self.Get())
                     screen->OpenWebview(taskInfo);
             });
    if (auto* group = _groupListFade.Get())
        group->SetAlpha(1);
    // Runs once all sections are filled, so the three-row preview and the no-result panel follow
    // the new rows.
    Filter("");
    if (callback)
        callback();
}

int AskVoxlaPresenter::Filter(const std::string& keyWord)
{
    // An empty keyword gives the preview of 3 rows per section. Any other keyword uses the largest
    // 32-bit int, which no count can exceed, so the view-all buttons hide.
    const int limit = keyWord.empty() ? 3 : 2147483647;
    int total = 0;
    for (auto& [name, section] : _dictItemPresenter)
        if (auto* s = section.Get())
            total += s->Filter(keyWord, limit);
    if (auto* panel = _noResultPanel.Get())
        panel->SetActive(total == 0);
    return total;
}

// Typing "a" shows the close button but keeps the groups, as one character is below the minimum of
// 2; "ab" switches to the results. Three blanks also show the close button, yet their trimmed
// length is 0 and no search starts.
void AskVoxlaPresenter::FilterV2(const std::string& keyWord)
{
    auto* results = _searchResult.Get();
    if (results)
        results->ClearResults();
    if (auto* close = _closeSearchButton.Get())
        close->gameObject()->SetActive(!keyWord.empty());
    const bool searching = TrimmedLength(keyWord) >= 2;
    if (auto* view = _searchResultView.Get())
        view->SetActive(searching);
    SetListed(_groupListFade.Get(), !searching);
    if (!searching)
        return;
    // Built once and shared by all sections, so the keyword is not processed again for each.
    const KnowledgeSearch search{keyWord};
    bool any = false;
    for (auto& [name, section] : _dictItemPresenter) {
        auto* s = section.Get();
        if (!s)
            continue;
        for (auto* row : s->FilterV2(search)) {
            any = true;
            // The result keeps a Ref instead of the raw pointer, because a refill can destroy the
            // row before its result is pressed.
            engine::Ref<AskVoxlaItemPresenter> ref{row};
            if (results)
                results->AddResult(row->ModuleName(), s->GroupName, [ref] {
                    if (auto* r = ref.Get())
                        r->OnClickItem();
                });
        }
    }
    // The placeholder has no action, which sets it apart from results that open something.
    if (!any && results)
        results->AddResult("Result Not Found", "", nullptr);
}

void AskVoxlaPresenter::OnSearch()
{
    if (auto* container = _searchContainer.Get(); container && !container->activeSelf())
        container->SetActive(true);
}

void AskVoxlaPresenter::OnCloseSearch()
{
    // SetText is used rather than the silent variant, so the change handler bound in Awake runs
    // FilterV2 with an empty keyword and brings the groups back.
    if (auto* field = _searchField.Get())
        field->SetText("");
}

void AskVoxlaPresenter::OnNotes()
{
    auto* notes = Section(kVirtualCoachNotes);
    // Takes the same path as the section's view-all press, and works even though Filter keeps the
    // notes section hidden.
    if (notes && notes->Model && notes->viewAllButtonClickAction) {
        notes->viewAllButtonClickAction();
        return;
    }
    auto* session = PersistentService::Instance();
    if (session && session->OnShowVirtualCoachWarningPopup.HasListeners())
        session->OnShowVirtualCoachWarningPopup.Raise();
}

void AskVoxlaPresenter::OpenPDF(const std::string& path)
{
    if (_showPdf) {
        _showPdf(path);
        return;
    }
    // With no viewer to take over, the indicator is stopped here so that it does not stay up.
    Debug::LogError("E39030007: No PDF viewer to show " + path);
    if (auto* session = PersistentService::Instance())
        session->StopLoadingIndicator();
}

void AskVoxlaPresenter::OpenWebview(const std::string& taskInfo)
{
    OpenCoachNote(taskInfo, Model.get(), _notesWebview.Get());
}

// For "VirtualCoachNotes;T1;42;tag;url" the fields are the kind, task id T1, mission data id 42,
// tag and URL. The id looks up the note's content in the model; the tag is not used. Too few
// fields or an id that does not fit 32 bits ends the call before anything opens.
void AskVoxlaPresenter::OpenCoachNote(const std::string& taskInfo, const AskVoxlaModel* model,
                                      NotesWebview* notes)
{
    auto fields = NoteData::Split(taskInfo, ';');
    if (fields.size() < 5) {
        Debug::LogError("E39030008: A coach-note open string of " + std::to_string(fields.size()) +
                        " fields");
        return;
    }
    auto id = NoteData::Id32(fields[2]);
    if (!id) {
        // The knowledge base keys its notes by 32-bit ids: one that does not fit names none of them.
        Debug::LogError("E39030009: The coach note's mission data id is no 32-bit number: " + fields[2]);
        return;
    }
    std::string content;
    // Without a model the iterator is a placeholder, and the model test in the condition keeps it
    // from being compared. An id that is not found is logged, and the page then opens with empty
    // content.
    if (auto it = model ? model->UserMissionData.find(*id) : decltype(model->UserMissionData.end()){};
        model && it != model->UserMissionData.end())
        content = it->second;
    else
        Debug::LogError("Invalid mission data id: " + fields[2]);
    Debug::Log("---Note COntent: " + std::to_string(content.size()) + " bytes");
    if (fields[0] != "VirtualCoachNotes")
        return;
    if (!notes) {
        Debug::LogError("E39030010: No notes page to open the coach note in");
        return;
    }
    notes->OpenVirtualCoachNote(fields[1], content, fields[4], fields[2]);
}
