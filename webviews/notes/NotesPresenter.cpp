/*
 * Loads the current module's notes and lays them out as rows under mission sections. Enabling the
 * panel starts the notes page hidden, sets the title and requests the notes; the answer is parsed
 * into a new Model, from which UpdateLayout rebuilds the sections. A failed request or unreadable
 * answer goes through Failed, which shows an empty list and offers a retry. Disabling drops the
 * request and closes the page, so each visit starts afresh.
 */
#include "webviews/notes/NotesPresenter.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "model/CoreGameModel.h"
#include "model/RequestFailure.h"
#include "model/notes/NotesModel.h"
#include "model/notes/NotesModelV2.h"
#include "model/records/TrainingModuleData.h"
#include "platform/json/JsonRecord.h"
#include "services/navigation/NavigationController.h"
#include "services/session/PersistentService.h"
#include "services/ui/ChildRows.h"
#include "webviews/notes/NoteData.h"
#include "webviews/notes/NoteItemPresenter.h"
#include "webviews/notes/NotesWebview.h"

void NotesPresenter::Awake()
{
    _noteWebviewController = GetComponent<NotesWebview>();
    if (auto* back = _backButton.Get()) {
        engine::Ref<NotesPresenter> self{this};
        back->OnClickAsObservable().TakeUntilDestroy(this).Subscribe([self](const engine::rx::Unit&) {
            if (auto* list = self.Get())
                list->OnBack();
        });
    }
}

void NotesPresenter::OnBack()
{
    if (auto* navigation = NavigationController::Instance())
        navigation->OpenPanel(Category::Training, false);
}

void NotesPresenter::OnEnable()
{
    // The page is started before the notes are requested, because the rows built from the answer
    // open their notes through it.
    if (auto* notes = _noteWebviewController.Get())
        notes->Construct(false);
    auto* session = PersistentService::Instance();
    auto core = session ? session->GetCoreGameModel() : nullptr;
    auto module = core ? core->CurrentTrainingModule() : nullptr;
    if (auto* title = _notesTitle.Get())
        title->SetText(module ? module->Name : std::string{});
    RefreshNotes();
}

void NotesPresenter::OnDisable()
{
    // Disposing the subscription keeps a late answer from rebuilding the list after the panel has
    // been disabled.
    _request.Dispose();
    if (auto* notes = _noteWebviewController.Get())
        notes->CloseWebview();
}

void NotesPresenter::RefreshNotes()
{
    auto* session = PersistentService::Instance();
    auto notes = session ? session->GetNotesModel() : nullptr;
    auto core = session ? session->GetCoreGameModel() : nullptr;
    auto module = core ? core->CurrentTrainingModule() : nullptr;
    auto profile = core ? core->GetUserProfile() : nullptr;
    // This exit comes before the loading indicator starts, so it has none to stop; it only has to
    // make the content visible again.
    if (!session || !notes || !module || !profile) {
        // Without a current module there are no notes to ask for: the list is empty.
        engine::Debug::Log("No current module: the notes list is empty");
        Model = std::make_shared<NotesModelV2>();
        UpdateLayout();
        SetContentAlpha(1);
        return;
    }
    session->PlayFullScreenLoadingIndicator();
    // Hides the previous rows while loading. Both the success path and Failed must set the alpha
    // back to 1 and stop the indicator.
    SetContentAlpha(0);
    engine::Ref<NotesPresenter> self{this};
    // A retry can arrive while an earlier request is pending; dropping that one first keeps its
    // answer from overwriting the newer one.
    _request.Dispose();
    _request = notes->GetModuleNotes(profile->EscapeUserId(), module->DatabaseId)
                   .Subscribe(
                       [self](const std::string& answer) {
                           auto* list = self.Get();
                           if (!list)
                               return;
                           // Parsing goes into a separate object, so a half-read answer never
                           // becomes Model.
                           auto model = std::make_shared<NotesModelV2>();
                           if (auto status = platform::json::JsonRecord::Parse(answer, *model); !status) {
                               list->Failed(std::make_exception_ptr(
                                   std::runtime_error("the notes answer cannot be read: " + status.error())));
                               return;
                           }
                           list->Model = std::move(model);
                           list->UpdateLayout();
                           list->SetContentAlpha(1);
                           if (auto* s = PersistentService::Instance())
                               s->StopLoadingIndicator();
                       },
                       [self](std::exception_ptr error) {
                           if (auto* list = self.Get())
                               list->Failed(error);
                       });
}

void NotesPresenter::Failed(std::exception_ptr error)
{
    engine::Debug::LogError("E39020003: The module's notes could not be loaded: " +
                            model::FailureText(error));
    // The list shows what it has (nothing on a first visit) and the trainee may try again.
    Model = std::make_shared<NotesModelV2>();
    UpdateLayout();
    SetContentAlpha(1);
    auto* session = PersistentService::Instance();
    if (!session)
        return;
    session->StopLoadingIndicator();
    engine::Ref<NotesPresenter> self{this};
    // The retry may be chosen long after the failure, so it runs only if this list still exists
    // and its panel is active.
    session->OnDownloadErrorEvent.Raise([self] {
        if (auto* list = self.Get(); list && list->isActiveAndEnabled())
            list->RefreshNotes();
    });
}

void NotesPresenter::UpdateLayout()
{
    const std::string missionTitle = NoteData::Localized("mission_title", "Mission");
    static const std::vector<std::shared_ptr<NoteItemModelV2>> kNone;
    // Rows are removed before new ones are added, so repeated calls do not pile up duplicates.
    for (size_t i = 0; i < _missions.size(); ++i) {
        auto& mission = _missions[i];
        if (auto* title = mission.title.Get())
            title->SetText(missionTitle + " " + std::to_string(i + 1));
        RemoveAllChildren(mission.contentRoot.Get());
        // Model has five mission lists. With seven sections, those at index 5 and 6 get the titles
        // "Mission 6" and "Mission 7" but no rows, and their visibility is left alone.
        if (i >= 5)
            continue;
        const std::vector<std::shared_ptr<NoteItemModelV2>>* lists[] = {
            Model ? &Model->Mission1 : &kNone, Model ? &Model->Mission2 : &kNone,
            Model ? &Model->Mission3 : &kNone, Model ? &Model->Mission4 : &kNone,
            Model ? &Model->Mission5 : &kNone};
        CreateNoteContent(*lists[i], mission.contentRoot.Get());
    }
}

void NotesPresenter::CreateNoteContent(const std::vector<std::shared_ptr<NoteItemModelV2>>& noteItemModels,
                                       engine::Transform* parentRoot)
{
    if (!parentRoot)
        return;
    // The container's parent is switched, not the container, so the section's heading disappears
    // along with its empty list.
    if (auto* section = parentRoot->parent())
        section->gameObject()->SetActive(!noteItemModels.empty());
    for (const auto& note : noteItemModels) {
        if (!note)
            continue;
        auto* row = engine::Instantiate<NoteItemPresenter>(_noteItemTemplate, parentRoot);
        if (!row)
            continue;
        // The row shares ownership of the current Model, so its saved data stays available even
        // after a refresh replaces Model here.
        row->Construct(NoteController(), Model, note);
    }
}

void NotesPresenter::RemoveAllChildren(engine::Transform* parent)
{
    ChildRows::DestroyChildren(parent);
}

std::vector<NoteItemPresenter*> NotesPresenter::Rows(size_t section) const
{
    std::vector<NoteItemPresenter*> rows;
    if (section >= _missions.size())
        return rows;
    // Children without a row component are skipped, so a position in the result need not equal the
    // child index.
    if (auto* root = _missions[section].contentRoot.Get())
        for (int i = 0; i < root->childCount(); ++i)
            if (auto* row = root->GetChild(i)->gameObject()->GetComponent<NoteItemPresenter>())
                rows.push_back(row);
    return rows;
}

void NotesPresenter::SetContentAlpha(float alpha)
{
    if (auto* group = _contentFadeGroup.Get())
        group->SetAlpha(alpha);
}
