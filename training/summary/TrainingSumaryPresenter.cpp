/*
 * Rebuilds the summary model on start and puts one chart instance under the content object for
 * each game, handing every chart presenter it finds the model's total score; without content or
 * prefab nothing is built.
 */
#include "training/summary/TrainingSumaryPresenter.h"

#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "training/summary/GameChartItemPresenter.h"

void TrainingSumaryPresenter::Start()
{
    model = SumaryModel{};
    model.GetData();
    auto* content = _content.Get();
    if (!content || !_chartPrefab)
        return;
    for (const auto& game : model.GameCharts)
        if (auto* item = engine::Instantiate(_chartPrefab, content->transform()))
            if (auto* chart = item->GetComponentInChildren<GameChartItemPresenter>())
                chart->Construct(game, model.TotalScore);
}
