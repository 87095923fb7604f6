/*
 * Spreads a mission's tasks over rows that already stand in the scene and slides the whole panel
 * sideways. Awake collects the rows and has to run before Construct, which stores the model and
 * the header and lets UpdateLayout give each row its task. SlideMission moves the panel between x
 * = 0, where it covers, and x = its own width, where it is out; each step goes through
 * OnUpdatePositionX, which leaves y alone.
 */
#include "training/missions/MissionDetailPresenter.h"

#include "engine/GameObject.h"
#include "engine/tween/Tween.h"
#include "model/records/MissionItemModel.h"
#include "training/TrainingPresenterV2.h"
#include "training/missions/TaskItemPresenterV2.h"

void MissionDetailPresenter::Awake()
{
    _rectTransform = dynamic_cast<engine::RectTransform*>(transform());
    if (auto* scroll = _scrollRect.Get())
        _scrollContent = scroll->content();
    _tasks.clear();
    // Every task row under the content, in hierarchy order.
    std::vector<engine::Transform*> open{_scrollContent ? _scrollContent.Get() : transform()};
    // The vector serves as a queue, so the walk goes level by level. A child that is a row is not
    // queued, and nothing below it is searched.
    while (!open.empty()) {
        auto* at = open.front();
        open.erase(open.begin());
        for (int i = 0; i < at->childCount(); ++i) {
            auto* child = at->GetChild(i);
            if (auto* row = child->gameObject()->GetComponent<TaskItemPresenterV2>())
                _tasks.emplace_back(row);
            else
                open.push_back(child);
        }
    }
}

void MissionDetailPresenter::Construct(TrainingPresenterV2* owner, std::shared_ptr<MissionItemModel> model,
                                       engine::RectTransform* missionHeader, engine::Text* missionHeaderTitle)
{
    _owner = engine::Ref<TrainingPresenterV2>(owner);
    _model = std::move(model);
    _header = engine::Ref<engine::RectTransform>(missionHeader);
    _headerTitle = engine::Ref<engine::Text>(missionHeaderTitle);
    UpdateLayout();
}

void MissionDetailPresenter::ForceUpdateLayout()
{
    if (_model)
        UpdateLayout();
}

void MissionDetailPresenter::UpdateLayout()
{
    if (!_model)
        return;
    if (auto* title = _headerTitle.Get())
        title->SetText(_model->Name);
    // Turns true at the first task not completed. For tasks done, open, open, `locked` comes out
    // true, false, true, so one row at most is playable. Null tasks are passed over without
    // counting as open.
    bool earlierOpen = false;
    const auto& tasks = _model->tasks;
    for (size_t i = 0; i < _tasks.size(); ++i) {
        auto* row = _tasks[i].Get();
        if (!row)
            continue;
        // A short mission fills only its rows; the others are hidden rather than left showing
        // another mission's tasks.
        row->gameObject()->SetActive(i < tasks.size());
        if (i >= tasks.size() || !tasks[i])
            continue;
        const bool locked = tasks[i]->Completed || earlierOpen;
        row->Construct(this, tasks[i], locked);
        if (!tasks[i]->Completed && !earlierOpen)
            earlierOpen = true;
    }
}

bool MissionDetailPresenter::IsShown() const
{
    auto* rect = _rectTransform.Get();
    // Slid out, the panel rests at x = width. The half unit absorbs rounding at the end of the
    // slide: with a width of 1080, x must be below 1079.5 to count as shown.
    return rect && gameObject()->activeInHierarchy() &&
           rect->anchoredPosition().x < rect->rect().width - 0.5f;
}

void MissionDetailPresenter::SlideMission(SlideTransition slideTransition)
{
    auto* rect = _rectTransform.Get();
    auto* header = _header.Get();
    if (!rect)
        return;
    const float width = rect->rect().width;
    engine::tween::TweenOptions options;
    options.time = 0.5f;
    options.ease = engine::tween::EaseType::OutQuart;
    // The tween calls this over several frames, so it holds a Ref and tests it at each step.
    auto update = [self = engine::Ref<MissionDetailPresenter>(this)](float x) {
        if (auto* detail = self.Get())
            detail->OnUpdatePositionX(x);
    };
    switch (slideTransition) {
    case SlideTransition::None:
        if (header) {
            header->gameObject()->SetActive(true);
            header->SetAsLastSibling();
        }
        OnUpdatePositionX(0);
        break;
    case SlideTransition::In:
        if (header) {
            header->gameObject()->SetActive(true);
            header->SetAsLastSibling();
        }
        // Back to the top before sliding in, or the list would appear where it was last scrolled
        // to.
        if (auto* scroll = _scrollRect.Get())
            scroll->SetVerticalNormalizedPosition(1);
        // A slide still running is stopped first; otherwise two tweens would both write x.
        engine::tween::Tween::Stop(this);
        engine::tween::Tween::Value<float>(this, width, 0, options, update);
        break;
    case SlideTransition::Out:
        // The header changes its place as the slide starts, but is deactivated only by the
        // completion callback.
        if (header)
            header->SetAsFirstSibling();
        engine::tween::Tween::Stop(this);
        // Once slid out, the header's back button goes with the detail.
        engine::tween::Tween::Value<float>(this, 0, width, options, update,
                                           [header = engine::Ref<engine::RectTransform>(header)] {
                                               if (auto* h = header.Get())
                                                   h->gameObject()->SetActive(false);
                                           });
        break;
    case SlideTransition::Fade:
        break;
    }
}

void MissionDetailPresenter::OnUpdatePositionX(float x)
{
    if (auto* rect = _rectTransform.Get()) {
        auto position = rect->anchoredPosition();
        rect->SetAnchoredPosition({x, position.y});
    }
}
