#pragma once

#include "engine/Component.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>
#include <vector>

class SeasonItemPresenter;
struct MissionItemModel;
struct ModuleProgress;
struct ProgramData;
struct TrainingModuleData;

// One programme of the Program panel: its picture, name and theme colour, and a row per module,
// whose taps it takes to load that module.
class ProgramItemPresenter : public engine::Component {
public:
    engine::Ref<engine::Image> _iconImage;
    engine::Ref<engine::Text> _nameLabel;
    engine::Ref<engine::Image> _themeBackground;
    engine::Prefab _seasonItemPrefab;

    void Construct(const std::shared_ptr<ProgramData>& programContent,
                   std::vector<std::shared_ptr<TrainingModuleData>>& modulesData,
                   std::vector<ModuleProgress>& modulesProgresses);
    void FillHeadlineContent(const ProgramData& program);
    void OnSelectedSeason(const std::shared_ptr<TrainingModuleData>& moduleData);
    void LoadingModule(const std::shared_ptr<TrainingModuleData>& moduleData);
    void OnCloseButtonClicked();
    engine::Image* ThemeBackgound() const { return _themeBackground.Get(); }
    std::vector<SeasonItemPresenter*> SeasonItems() const;

    // Queries no screen uses.
    bool DoesFirstModuleIsPlayed(const std::vector<ModuleProgress>& modulesProgresses);
    std::vector<ModuleProgress*>
    GetInCompletedModule(const std::vector<std::shared_ptr<TrainingModuleData>>& modules);
    // Null when the model does not know the module's programme or finds no incomplete module in
    // it.
    std::shared_ptr<TrainingModuleData> GetNextIncompletedModule(const TrainingModuleData& module);

    // The mission tag prefix of a module: its tag and "_", with the one mapped client code.
    static std::string MissionTagPrefix(const std::string& moduleTag);
    static std::vector<std::shared_ptr<MissionItemModel>>
    MissionsOfModule(const std::string& moduleTag,
                     const std::vector<std::shared_ptr<MissionItemModel>>& missions);

private:
    std::vector<std::shared_ptr<TrainingModuleData>> _modules;
    std::vector<engine::Ref<SeasonItemPresenter>> _seasons;
    std::vector<engine::Connection> _seasonTaps;
    // Null, with the id at -1, until DoesFirstModuleIsPlayed sets both.
    std::shared_ptr<TrainingModuleData> _firstModuleData;
    int64_t _firstModuleId{-1};
};
