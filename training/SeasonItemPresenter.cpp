/*
 * Fills one module row from the module and its progress: Construct may run again for another
 * module, redrawing the name and bars each time, while the button is subscribed once and reports
 * whichever module the row holds when tapped.
 */
#include "training/SeasonItemPresenter.h"

#include "engine/GameObject.h"
#include "model/records/ModuleProgress.h"
#include "model/records/TrainingModuleData.h"

#include <algorithm>

namespace {

// The casts come before the division, since whole-number division would drop the fraction: 3 of 4
// gives 0.75 rather than 0.
float Share(size_t part, size_t whole)
{
    // A module without sessions shows an empty bar.
    return whole == 0 ? 0.0f : static_cast<float>(part) / static_cast<float>(whole);
}

} // namespace

void SeasonItemPresenter::Construct(const std::shared_ptr<TrainingModuleData>& moduleData,
                                    const ModuleProgress* moduleProgress, const engine::Color& themeColor)
{
    _moduleData = moduleData;
    if (auto* name = _seasonNameLabel.Get())
        name->SetText(moduleData ? moduleData->Name : std::string{});
    const engine::Color fill = themeColor;

    size_t sessions = 0, completed = 0;
    if (moduleProgress) {
        sessions = moduleProgress->SessionProgresses.size();
        completed = static_cast<size_t>(std::count_if(moduleProgress->SessionProgresses.begin(),
                                                      moduleProgress->SessionProgresses.end(),
                                                      [](const auto& s) { return s.IsCompleted; }));
    }
    if (auto* bar = _seasonProgress.Get()) {
        bar->SetFillAmount(Share(completed, sessions));
        bar->SetColor(fill);
    }
    const bool hasMissions = moduleProgress && !moduleProgress->MissionProgresses.empty();
    if (auto* bar = _missionProgress.Get()) {
        bar->gameObject()->SetActive(hasMissions);
        if (hasMissions) {
            const auto& missions = moduleProgress->MissionProgresses;
            // A null entry counts as not done but stays in the total, so one completed mission
            // beside one null gives 0.5.
            auto done = static_cast<size_t>(std::count_if(missions.begin(), missions.end(),
                                                          [](const auto& m) { return m && m->Completed; }));
            bar->SetFillAmount(Share(done, missions.size()));
            bar->SetColor(fill);
        }
    }

    if (!_seasonButton)
        _seasonButton = GetComponentInChildren<engine::Button>(true);
    auto* button = _seasonButton.Get();
    // Without a button _bound stays false, so a later Construct can still wire one. Once it is
    // set, a second subscription would raise each tap twice.
    if (!button || _bound)
        return;
    _bound = true;
    engine::Ref<SeasonItemPresenter> self{this};
    button->OnClickAsObservable().TakeUntilDestroy(this).Subscribe([self](const engine::rx::Unit&) {
        // The module is read at the tap, not captured, so a refilled row raises its newest module.
        if (auto* row = self.Get())
            row->_seasonSelected.Emit(row->_moduleData);
    });
}
