/*
 * Loads and lists the guidelines of the current module, then opens the chosen PDF. OnEnable hides
 * the list and starts a chain: thumbnails if they are still missing, then the view statuses, then
 * Construct, which shows the panel and fills the rows. A failed step still ends in Construct, so
 * the way back appears in the end. The header and its rows are kept and reused between visits,
 * while the records belong to sets shared with the core model, so a status written there is seen
 * by the rows too. The viewer reports back through two signals, which are passed on to the model.
 */
#include "training/guidelines/GuidelinesContentPresenter.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/Transform.h"
#include "engine/rx/Errors.h"
#include "engine/ui/Button.h"
#include "model/CoreGameModel.h"
#include "model/content/ContentfulAsset.h"
#include "model/records/EpisodeGuidelineData.h"
#include "model/records/GuidelineStatusesData.h"
#include "model/records/ModuleGuidelineData.h"
#include "platform/json/JsonRecord.h"
#include "services/navigation/NavigationController.h"
#include "services/session/PersistentService.h"
#include "training/guidelines/EpisodeGuidelineItemPresenter.h"
#include "training/guidelines/ModuleGuidelineItemPresenter.h"
#include "webviews/CustomPDFViewer.h"

#include <nlohmann/json.hpp>

namespace {

void StopIndicator()
{
    if (auto* session = PersistentService::Instance())
        session->StopLoadingIndicator();
}

} // namespace

void GuidelinesContentPresenter::Awake()
{
    engine::Ref<GuidelinesContentPresenter> self{this};
    // The listener outlasts a single visit, so it checks at tap time that the panel is there and
    // enabled.
    if (auto* back = _backButton.Get())
        back->onClick().AddListener([self] {
            auto* panel = self.Get();
            if (!panel || !panel->isActiveAndEnabled())
                return;
            if (auto* nav = NavigationController::Instance())
                nav->OpenPanel(Category::Training, false);
        });
}

std::shared_ptr<model::CoreGameModel> GuidelinesContentPresenter::Core()
{
    // The session is asked until it has a model; from then on the same one is returned. The result
    // can still be null, which callers check.
    if (!_coreGameModel)
        if (auto* session = PersistentService::Instance())
            _coreGameModel = session->GetCoreGameModel();
    return _coreGameModel;
}

std::shared_ptr<ModuleGuidelineData> GuidelinesContentPresenter::CurrentSet()
{
    auto core = Core();
    auto module = core ? core->CurrentTrainingModule() : nullptr;
    if (!module)
        return nullptr;
    const auto& sets = core->GetGuidelines();
    // Sets are keyed by the module's database id. A module without an entry gives null, just as
    // having no module does, and OnEnable treats both as nothing to list.
    auto found = sets.find(module->DatabaseId);
    return found == sets.end() ? nullptr : found->second;
}

void GuidelinesContentPresenter::ShowBackButton(bool shown)
{
    if (auto* back = _backButton.Get())
        back->gameObject()->SetActive(shown);
}

void GuidelinesContentPresenter::OnEnable()
{
    // List and back button stay hidden until Construct shows them; otherwise the rows of the
    // previous module would be visible while the answers are awaited.
    if (auto* panel = _guidelinesContentPanel.Get())
        panel->SetActive(false);
    ShowBackButton(false);
    auto core = Core();
    auto module = core ? core->CurrentTrainingModule() : nullptr;
    auto set = CurrentSet();
    if (!set) {
        // Nothing to list, but never a panel without a way back.
        engine::Debug::LogWarning("E3701: no guidelines for the module " +
                                  (module ? std::to_string(module->DatabaseId) : std::string{"(none)"}));
        Construct();
        return;
    }
    // Both branches lead to the statuses: the second one fetches the thumbnails first and goes on
    // from there.
    if (set->HasDownloadedThumbnail)
        DownloadGuidelinesStateData();
    else
        DownloadThumbnailsGuidelines();
    // Tells OnDisable that an indicator is still running for this panel. The ends of the status
    // request lower it again.
    _waiting = true;
    if (auto* session = PersistentService::Instance())
        session->PlayLoadingIndicator();
}

void GuidelinesContentPresenter::OnDisable()
{
    // Dropping both requests first keeps a late answer from filling a panel that has been left.
    _thumbnails.Dispose();
    _statuses.Dispose();
    // Leaving before the answers came: their indicator goes with the panel.
    if (_waiting) {
        _waiting = false;
        StopIndicator();
    }
}

void GuidelinesContentPresenter::DownloadThumbnailsGuidelines()
{
    auto core = Core();
    if (!core)
        return;
    engine::Ref<GuidelinesContentPresenter> self{this};
    // Only one thumbnail request is kept at a time; an earlier one is dropped before the new one
    // starts.
    _thumbnails.Dispose();
    _thumbnails = core->OnDownloadCurrentModuleThumbnailGuidelineData().TakeUntilDisable(this).Subscribe(
        [self](const std::vector<model::GuidelineFiles::Request>&) {
            auto* panel = self.Get();
            if (!panel)
                return;
            // The files themselves are not used here; their arrival is just the sign to go on to
            // the statuses.
            panel->DownloadGuidelinesStateData();
        },
        [self](std::exception_ptr error) {
            engine::Debug::LogError("Error Download guidelines thumbnails: " +
                                    engine::rx::ErrorMessage(error));
            // The rows still come, without pictures.
            if (auto* panel = self.Get())
                panel->DownloadGuidelinesStateData();
        });
}

void GuidelinesContentPresenter::DownloadGuidelinesStateData()
{
    auto core = Core();
    if (!core)
        return;
    auto module = core->CurrentTrainingModule();
    // The id is taken as text now and copied into the failure handler, so the log names the module
    // that was asked for even if the current one has changed by then.
    const std::string moduleId = module ? std::to_string(module->DatabaseId) : std::string{};
    engine::Ref<GuidelinesContentPresenter> self{this};
    // Shared by both ways to fail, a request error and an answer that cannot be read. The
    // indicator stops even if the panel is gone; the rest needs the panel.
    auto failed = [self, moduleId](const std::string& reason) {
        StopIndicator();
        if (auto* panel = self.Get())
            panel->_waiting = false;
        engine::Debug::LogError("Error Download guidelines state data: " + moduleId + " " + reason);
        // The local view marks are still worth showing, with the way back.
        if (auto* panel = self.Get())
            panel->Construct();
    };
    _statuses.Dispose();
    _statuses = core->GetGuidelineStatusesData().TakeUntilDisable(this).Subscribe(
        [self, failed](const std::string& text) {
            auto* panel = self.Get();
            if (!panel)
                return;
            std::vector<GuidelineStatusesData> statuses;
            // With the last argument false the parser throws nothing: bad text gives a discarded
            // value, which is tested below. An empty array is a valid answer and changes no
            // record.
            nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
            if (json.is_discarded() || !json.is_array() ||
                !platform::json::JsonRecord::ReadValue(json, statuses)) {
                failed("(the answer is not a list of statuses)");
                return;
            }
            // The records are updated before the rows are built, so the list opens with the marks
            // from the answer.
            panel->UpdateGuidelineStatuses(statuses);
            panel->Construct();
            panel->_waiting = false;
            StopIndicator();
        },
        [failed](std::exception_ptr error) { failed(engine::rx::ErrorMessage(error)); });
}

void GuidelinesContentPresenter::UpdateGuidelineStatuses(const std::vector<GuidelineStatusesData>& statuses)
{
    auto core = Core();
    if (!core)
        return;
    // The map is read-only, but its sets are held by pointer, so the writes below reach the
    // model's own records.
    const auto& sets = core->GetGuidelines();
    for (const auto& status : statuses) {
        auto found = sets.find(status.moduleId);
        // The statuses cover every module; only parsed modules have a set.
        if (found == sets.end() || !found->second)
            continue;
        // A guideline that no status names keeps its values. If two statuses name the same
        // guideline, the later one decides.
        for (const auto& guideline : found->second->EpisodeGuidelines)
            if (guideline && guideline->RichPdfContentfulId == status.guideLineExternalId) {
                guideline->HasCreatedOnDashboard = true;
                guideline->IsView = status.isView;
            }
    }
}

void GuidelinesContentPresenter::Construct()
{
    if (auto* panel = _guidelinesContentPanel.Get())
        panel->SetActive(true);
    ShowBackButton(true);
    CreateElementsForGuideline();
    ResetScrollRectPosition();
}

void GuidelinesContentPresenter::ResetScrollRectPosition()
{
    if (auto* parent = _modulesGuidelinesParent.Get()) {
        // Only the vertical offset returns to 0; x and z keep the layout of the scene. Without
        // this a list scrolled down earlier would open at the old place.
        auto p = parent->localPosition();
        parent->SetLocalPosition({p.x, 0, p.z});
    }
}

ModuleGuidelineItemPresenter* GuidelinesContentPresenter::CreateModuleGuidelineItem()
{
    // One header serves all visits. It is created on first use, and again only if the old one is
    // gone.
    if (auto* header = _moduleGuideItem.Get())
        return header;
    // Without a parent set by the scene the header goes under the panel itself.
    auto* parent = _modulesGuidelinesParent ? _modulesGuidelinesParent.Get() : transform();
    auto* header = engine::Instantiate<ModuleGuidelineItemPresenter>(_modulesGuidelineItemPrefab, parent);
    _moduleGuideItem = engine::Ref<ModuleGuidelineItemPresenter>{header};
    return header;
}

EpisodeGuidelineItemPresenter*
GuidelinesContentPresenter::CreateEpisodeGuidelineItem(engine::GameObject* parent,
                                                       ModuleGuidelineItemPresenter& header)
{
    auto* row =
        engine::Instantiate<EpisodeGuidelineItemPresenter>(_episodeGuidelineItemPrefab, parent->transform());
    // The header's list owns the row order that CreateElementsForGuideline indexes, so a new row
    // must be added to it or it would be created again on the next visit.
    if (row)
        header.episodeGuidelines.emplace_back(row);
    return row;
}

void GuidelinesContentPresenter::CreateElementsForGuideline()
{
    auto set = CurrentSet();
    auto* header = CreateModuleGuidelineItem();
    if (!header)
        return;
    // Also runs with a null set, so the header does not keep the previous module's data; the count
    // below is then 0 and the rows are hidden.
    header->Construct(set);
    auto* items = header->contextItems.Get();
    if (!items)
        return;
    const size_t count = set ? set->EpisodeGuidelines.size() : 0;
    engine::Ref<GuidelinesContentPresenter> self{this};
    auto open = [self](const std::string& path, EpisodeGuidelineItemPresenter& row) {
        if (auto* panel = self.Get())
            panel->OpenPDF(path, row);
    };
    // Rows are matched to guidelines by index. After a module with 3 guidelines, one with 5 reuses
    // rows 0 to 2 and creates 3 and 4; a following one with 2 fills rows 0 and 1, and the second
    // loop hides 2 to 4.
    for (size_t i = 0; i < count; ++i) {
        EpisodeGuidelineItemPresenter* row =
            i < header->episodeGuidelines.size() ? header->episodeGuidelines[i].Get() : nullptr;
        if (!row)
            row = CreateEpisodeGuidelineItem(items, *header);
        if (!row)
            continue;
        // A reused row may have been hidden by a shorter list, so it is switched on again.
        row->gameObject()->SetActive(true);
        row->Construct(set->EpisodeGuidelines[i], open);
    }
    // Rows past this module's count stay for a later module with more.
    for (size_t i = count; i < header->episodeGuidelines.size(); ++i)
        if (auto* row = header->episodeGuidelines[i].Get())
            row->gameObject()->SetActive(false);
}

void GuidelinesContentPresenter::OpenPDF(const std::string& path, EpisodeGuidelineItemPresenter& guideline)
{
    StopIndicator();
    auto* viewer = _pdfViewer.Get();
    if (!viewer) {
        engine::Debug::LogError("The Guidelines panel has no PDF viewer");
        return;
    }
    if (path.empty()) {
        // The row found what came is no PDF: the viewer says it cannot be opened.
        const auto& data = guideline.GetGuidelinesData();
        // The conditional yields a temporary, which the const reference keeps alive to the end of
        // the block. A row without a record or asset gives an empty title.
        const auto& pdf = data ? data->PDFContentData : nullptr;
        viewer->gameObject()->SetActive(true);
        viewer->ShowCannotBeOpened(pdf ? pdf->title : std::string{}, "not a PDF");
        return;
    }
    engine::Ref<GuidelinesContentPresenter> self{this};
    // Both signals are connected before ShowPdf, so an answer raised during that call is not
    // missed.
    _viewerShown = viewer->guidelineShown().Connect([self](std::shared_ptr<EpisodeGuidelineData> shown) {
        if (auto* panel = self.Get())
            panel->OnGuidelineShown(shown);
    });
    _viewerRefused =
        viewer->guidelineRefused().Connect([self](std::shared_ptr<EpisodeGuidelineData> refused) {
            if (auto* panel = self.Get())
                panel->OnGuidelineRefused(refused);
        });
    viewer->gameObject()->SetActive(true);
    // The record goes along with the path, so that the viewer can name the guideline it showed or
    // refused.
    viewer->ShowPdf(path, guideline.GetGuidelinesData());
}

void GuidelinesContentPresenter::OnGuidelineShown(const std::shared_ptr<EpisodeGuidelineData>& guideline)
{
    // A guideline counts as viewed here, on the viewer's report, and not at the tap.
    if (auto core = Core())
        core->MarkGuidelineViewed(guideline);
}

void GuidelinesContentPresenter::OnGuidelineRefused(const std::shared_ptr<EpisodeGuidelineData>& guideline)
{
    if (auto core = Core())
        core->ForgetGuidelinePdf(guideline);
}
