/*
 * Fills one programme's headline and creates a row for each of its modules in SortOrder. Construct
 * pairs a module with its progress, attaches the missions whose tags belong to it, and listens for
 * the row's tap. A tap loads the module into the session and then opens the Training panel or the
 * loading panel, depending on whether the content is already downloaded. The queries at the end
 * read the sorted modules and the core model's progress.
 */
#include "training/ProgramItemPresenter.h"

#include "engine/ColorUtility.h"
#include "engine/Debug.h"
#include "engine/Lifetime.h"
#include "engine/ui/Text.h"
#include "model/CoreGameModel.h"
#include "model/records/ProgramData.h"
#include "services/navigation/NavigationController.h"
#include "services/scenes/ScenesManager.h"
#include "services/session/PersistentService.h"
#include "training/SeasonItemPresenter.h"

#include <algorithm>

namespace {

std::shared_ptr<model::CoreGameModel> Core()
{
    auto* session = PersistentService::Instance();
    return session ? session->GetCoreGameModel() : nullptr;
}

} // namespace

std::string ProgramItemPresenter::MissionTagPrefix(const std::string& moduleTag)
{
    std::string prefix = moduleTag + "_";
    // The one client programme whose missions carry another code.
    if (prefix == "QJ_")
        prefix = "ZXU_";
    return prefix;
}

// The underscore in the prefix keeps similar tags apart: module "AB" takes "AB_3" but not "ABC_3".
// Null missions are skipped and the input order is kept.
std::vector<std::shared_ptr<MissionItemModel>>
ProgramItemPresenter::MissionsOfModule(const std::string& moduleTag,
                                       const std::vector<std::shared_ptr<MissionItemModel>>& missions)
{
    const std::string prefix = MissionTagPrefix(moduleTag);
    std::vector<std::shared_ptr<MissionItemModel>> out;
    for (const auto& mission : missions)
        if (mission && mission->Tag.starts_with(prefix))
            out.push_back(mission);
    return out;
}

// Changes both of the caller's vectors: the modules are reordered and the MissionProgresses of
// matched entries are overwritten. Without a programme or its image it logs an error and creates
// no rows.
void ProgramItemPresenter::Construct(const std::shared_ptr<ProgramData>& programContent,
                                     std::vector<std::shared_ptr<TrainingModuleData>>& modulesData,
                                     std::vector<ModuleProgress>& modulesProgresses)
{
    if (!programContent || !programContent->ImageData()) {
        engine::Debug::LogError("E489787443: program.image or program.image.file is null ", gameObject());
        return;
    }
    // A null module sorts as 0 and equal orders keep their places, so 2, null, 1 becomes null, 1,
    // 2. The copy into _modules comes after the sort, which DoesFirstModuleIsPlayed relies on.
    std::stable_sort(modulesData.begin(), modulesData.end(), [](const auto& a, const auto& b) {
        return (a ? a->SortOrder : 0) < (b ? b->SortOrder : 0);
    });
    _modules = modulesData;
    FillHeadlineContent(*programContent);

    // The model is held through the loop because missions points into its data.
    auto core = Core();
    const auto* missions = core ? &core->GetUserProgress().MissionsProgress : nullptr;
    for (const auto& module : _modules) {
        if (!module)
            continue;
        ModuleProgress* progress = nullptr;
        for (auto& p : modulesProgresses)
            if (p.ModuleId == module->DatabaseId) {
                progress = &p;
                break;
            }
        if (progress && missions)
            progress->MissionProgresses = MissionsOfModule(module->Tag, *missions);
        auto* row = engine::Instantiate<SeasonItemPresenter>(_seasonItemPrefab, transform());
        if (!row)
            continue;
        auto* theme = _themeBackground.Get();
        // The row's colour is read back from the image that FillHeadlineContent has just coloured,
        // so the headline must be filled first. A module without progress passes null.
        row->Construct(module, progress, theme ? theme->color() : engine::Color::white());
        engine::Ref<ProgramItemPresenter> self{this};
        _seasonTaps.push_back(row->seasonSelected().Connect([self](const auto& moduleData) {
            if (auto* item = self.Get())
                item->OnSelectedSeason(moduleData);
        }));
        _seasons.emplace_back(row);
    }
}

void ProgramItemPresenter::FillHeadlineContent(const ProgramData& program)
{
    auto image = const_cast<ProgramData&>(program).ImageData();
    if (auto* icon = _iconImage.Get(); icon && image) {
        icon->SetSprite(image->Sprite());
        icon->SetNativeSize();
    }
    const auto color = engine::ColorUtility::ParseHtml(program.BackgroundColor);
    if (auto* name = _nameLabel.Get()) {
        name->SetText(program.Name);
        // The name lies on the programme's own colour: light on a dark one.
        const bool dark =
            color && color->a > 0.5f && 0.2126f * color->r + 0.7152f * color->g + 0.0722f * color->b < 0.5f;
        // The weighted sum is the colour's luminance. At alpha 1, pure blue (0, 0, 1) gives 0.0722
        // and a white name, while pure green gives 0.7152 and the default colour. A colour that
        // did not parse, or one with alpha 0.5 or less, also takes the default.
        name->SetColor(dark ? engine::Color::white() : engine::Text::kDefaultColor);
    }
    if (auto* theme = _themeBackground.Get())
        theme->SetColor(color ? *color : engine::Color{0, 0, 0, 0});
}

void ProgramItemPresenter::OnSelectedSeason(const std::shared_ptr<TrainingModuleData>& moduleData)
{
    LoadingModule(moduleData);
}

void ProgramItemPresenter::LoadingModule(const std::shared_ptr<TrainingModuleData>& moduleData)
{
    auto* session = PersistentService::Instance();
    auto core = Core();
    if (!session || !core || !moduleData)
        return;
    // Loading comes before the download check below, which asks about the current module.
    session->LoadTrainingModule(moduleData);
    if (auto* scenes = ScenesManager::Instance())
        scenes->SetLastestEpisodeCarouselIndex(0);
    auto* navigation = NavigationController::Instance();
    if (!navigation)
        return;
    if (core->IsDownloadCurrentModuleDone())
        navigation->OpenPanel(Category::Training, true);
    else
        navigation->OpenPanel(Category::LoadingModule, false);
}

// With a season index of -1 there is no season to go back to, and the press does nothing.
void ProgramItemPresenter::OnCloseButtonClicked()
{
    auto* scenes = ScenesManager::Instance();
    if (scenes && scenes->GetCurrentSeasonIndex() != -1)
        if (auto* navigation = NavigationController::Instance())
            navigation->OpenPanel(Category::Training, false);
}

std::vector<SeasonItemPresenter*> ProgramItemPresenter::SeasonItems() const
{
    std::vector<SeasonItemPresenter*> out;
    for (const auto& row : _seasons)
        if (auto* r = row.Get())
            out.push_back(r);
    return out;
}

// Also stores the first module and its id as a side effect. After Construct, the first is the one
// with the lowest SortOrder; one played game in one of its sessions is enough for true.
bool ProgramItemPresenter::DoesFirstModuleIsPlayed(const std::vector<ModuleProgress>& modulesProgresses)
{
    _firstModuleData = _modules.empty() ? nullptr : _modules.front();
    _firstModuleId = _firstModuleData ? _firstModuleData->DatabaseId : -1;
    for (const auto& progress : modulesProgresses) {
        if (progress.ModuleId != _firstModuleId)
            continue;
        for (const auto& session : progress.SessionProgresses)
            for (const auto& game : session.GameProgresses)
                if (game.IsPlayed())
                    return true;
    }
    return false;
}

// A module without a progress record is left out, not counted as incomplete. The pointers come
// from the core model and follow the order of the input.
std::vector<ModuleProgress*>
ProgramItemPresenter::GetInCompletedModule(const std::vector<std::shared_ptr<TrainingModuleData>>& modules)
{
    std::vector<ModuleProgress*> out;
    auto core = Core();
    if (!core)
        return out;
    for (const auto& module : modules)
        if (module)
            if (auto* progress = core->FindModuleProgressById(module->DatabaseId);
                progress && !progress->IsCompleted())
                out.push_back(progress);
    return out;
}

std::shared_ptr<TrainingModuleData>
ProgramItemPresenter::GetNextIncompletedModule(const TrainingModuleData& module)
{
    auto core = Core();
    auto program = core ? core->FindProgramById(module.ProgramId) : nullptr;
    if (!program)
        return nullptr;
    // Sorts a copy, leaving the programme's own list as it was. The given module supplies just the
    // programme id, so the result may come before it: with order 1 completed, 2 without a record
    // and 3 incomplete, the third is returned.
    auto modules = program->Modules;
    std::stable_sort(modules.begin(), modules.end(), [](const auto& a, const auto& b) {
        return (a ? a->SortOrder : 0) < (b ? b->SortOrder : 0);
    });
    for (auto* progress : GetInCompletedModule(modules))
        for (const auto& m : modules)
            if (m && m->DatabaseId == progress->ModuleId)
                return m;
    return nullptr;
}
