/*
 * Builds the programme list the first time the panel is enabled. Enabling starts the full-screen
 * indicator and polls each frame until the core model has its basic info; a progress refresh
 * follows, and its result triggers the build. The build copies programmes and progress from the
 * model and creates one item per programme. The indicator stops after the build or when the panel
 * is disabled, while a failed refresh raises the session's error event with a callback that tries
 * again.
 */
#include "training/ProgramContentPresenter.h"

#include "engine/Debug.h"
#include "engine/Lifetime.h"
#include "engine/rx/FrameStreams.h"
#include "model/CoreGameModel.h"
#include "services/session/PersistentService.h"
#include "training/ProgramItemPresenter.h"

namespace {

std::shared_ptr<model::CoreGameModel> Core()
{
    auto* session = PersistentService::Instance();
    return session ? session->GetCoreGameModel() : nullptr;
}

} // namespace

void ProgramContentPresenter::OnEnable()
{
    if (_isCreatedContent)
        return;
    auto* session = PersistentService::Instance();
    auto core = Core();
    if (!session || !core)
        return;
    session->PlayFullScreenLoadingIndicator();
    core->SetCurrentTrainingModule(nullptr);
    // The per-frame check holds the model weakly, so waiting does not keep it alive; once the
    // model is gone the check stays false.
    std::weak_ptr<model::CoreGameModel> weakCore = core;
    engine::Ref<ProgramContentPresenter> self{this};
    _waitingForData = true;
    // Drops an earlier wait, so that two of them cannot both start a build.
    _createContentObservable.Dispose();
    _createContentObservable = engine::rx::EveryUpdateUntil([weakCore] {
                                   auto c = weakCore.lock();
                                   return c && c->IsBasicInfoDownloadDone();
                               })
                                   .TakeUntilDestroy(this)
                                   .Subscribe([self](const engine::rx::Unit&) {
                                       if (auto* panel = self.Get()) {
                                           panel->_waitingForData = false;
                                           panel->RefreshProgressAndBuild();
                                       }
                                   });
}

void ProgramContentPresenter::RefreshProgressAndBuild()
{
    auto core = Core();
    if (!core)
        return;
    // Set at once: a later entry keeps whatever this refresh builds.
    _isCreatedContent = true;
    engine::Ref<ProgramContentPresenter> self{this};
    core->RefreshTrainingProgress().TakeUntilDestroy(this).Subscribe(
        [self](const UserProgress&) {
            auto* panel = self.Get();
            if (!panel)
                return;
            panel->BuildList();
            engine::Debug::Log("Stop loading indicator after content was created");
            if (auto* session = PersistentService::Instance())
                session->StopLoadingIndicator();
        },
        [self](std::exception_ptr) {
            if (auto* session = PersistentService::Instance())
                session->OnDownloadErrorEvent.Raise([self] {
                    if (auto* panel = self.Get())
                        panel->RefreshProgressAndBuild();
                });
        });
}

void ProgramContentPresenter::BuildList()
{
    auto core = Core();
    if (!core)
        return;
    // A rebuild replaces the old items instead of adding to them.
    for (auto& item : _items)
        if (auto* i = item.Get())
            engine::Destroy(i->gameObject());
    _items.clear();
    _programs = core->Programs();
    // The panel keeps its own copy because constructing an item writes mission lists into the
    // module progress it is given.
    _programsInProgress = core->GetUserProgress().ProgramsInProgress;
    engine::Transform* root = _programParentRoot ? _programParentRoot.Get() : transform();
    for (const auto& program : _programs) {
        if (!program)
            continue;
        ProgramProgress* progress = nullptr;
        for (auto& p : _programsInProgress)
            if (p.Id == program->DatabaseId) {
                progress = &p;
                break;
            }
        auto* item = engine::Instantiate<ProgramItemPresenter>(_programPrefab, root);
        if (!item)
            continue;
        _items.emplace_back(item);
        if (!program->Modules.empty()) {
            // Construct takes a non-const reference, which a temporary cannot bind to, so a
            // programme without progress passes this empty vector. Construct also sorts
            // program->Modules in place.
            std::vector<ModuleProgress> none;
            item->Construct(program, program->Modules, progress ? progress->ModulesInProgress : none);
        }
    }
}

void ProgramContentPresenter::OnDisable()
{
    // Leaving during the wait cancels it. Since _isCreatedContent is still false then, the next
    // enabling starts over.
    if (_waitingForData) {
        _waitingForData = false;
        _createContentObservable.Dispose();
    }
    if (auto* session = PersistentService::Instance()) {
        engine::Debug::Log("Stop loading indicator when disable game object");
        session->StopLoadingIndicator();
    }
}

std::vector<ProgramItemPresenter*> ProgramContentPresenter::ProgramItems() const
{
    std::vector<ProgramItemPresenter*> out;
    for (const auto& item : _items)
        if (auto* i = item.Get())
            out.push_back(i);
    return out;
}
