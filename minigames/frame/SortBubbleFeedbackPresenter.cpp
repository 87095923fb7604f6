/*
 * Collects answer lines per key and category while a game runs, then builds one block per category
 * on the result screen. Categories must be registered before lines are pushed to them, and
 * OnEnable empties both the records and the list of built blocks. ShowGameFeedback walks keys,
 * categories and lines backwards and inserts at a fixed place, so insertion order and display
 * order are opposite. The blocks it builds are kept so that UpdateLayoutSize can set their heights
 * once their rows exist.
 */
#include "minigames/frame/SortBubbleFeedbackPresenter.h"

#include "engine/Debug.h"
#include "engine/Lifetime.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "model/records/FeedbackModel.h"
#include "platform/culture/Culture.h"
#include "services/localization/LocalizationManager.h"
#include "services/ui/UiLayout.h"

#include <algorithm>

namespace {

// The layout group only positions the children and leaves their sizes alone, so the block's height
// of 100 is just a start value until UpdateLayoutSize replaces it. The heading is created first
// because it must be the first text found in the block.
engine::Prefab StandardBlock()
{
    return engine::Prefab([](engine::Transform* parent) {
        auto* block = engine::GameObject::CreateWith<engine::RectTransform>("Category", parent);
        UiLayout::Rect(block)->SetSizeDelta({1000, 100});
        auto* column = block->AddComponent<engine::VerticalLayoutGroup>();
        column->SetChildControlWidth(false);
        column->SetChildControlHeight(false);
        column->SetChildForceExpandWidth(false);
        column->SetChildForceExpandHeight(false);
        UiLayout::AddText("Heading", block, {}, {1000, 60});
        auto* end = UiLayout::Sized(SortBubbleFeedbackPresenter::kEndOfCategory, block, {1000, 4});
        end->AddComponent<engine::Image>()->SetRaycastTarget(false);
        return block;
    });
}

// Null when the block has no such child, which lets a block do without a separator.
engine::GameObject* ChildNamed(engine::GameObject* block, const char* name)
{
    auto* found = block->transform()->Find(name);
    return found ? found->gameObject() : nullptr;
}

} // namespace

FeedbackPresenter* SortBubbleFeedbackPresenter::AddTo(engine::GameObject* holder)
{
    auto* presenter = holder->AddComponent<SortBubbleFeedbackPresenter>();
    presenter->_bubbleCategory = StandardBlock();
    return presenter;
}

void SortBubbleFeedbackPresenter::OnEnable()
{
    FeedbackPresenter::OnEnable();
    _gameFeedbacks.clear();
    _categories.clear();
}

// Registering a category again changes nothing, so its lines and its place in the order are kept.
void SortBubbleFeedbackPresenter::RegisterCategoryFeedback(int key, const std::string& category)
{
    auto& model = _gameFeedbacks[key];
    if (!model.Find(category))
        model.categories.emplace_back(category, RoundFeedbackModel{});
}

void SortBubbleFeedbackPresenter::PushFeedbackRecord(int, std::shared_ptr<FeedbackModel>)
{
    // Lines without a category have no block to stand in.
}

void SortBubbleFeedbackPresenter::PushFeedbackRecord(int key, const std::string& category,
                                                     std::shared_ptr<FeedbackModel> model)
{
    if (!model)
        return;
    // The lookup uses find, not the index operator: an unknown key must not add an empty entry,
    // because ShowGameFeedback takes its key range from the map's size.
    auto found = _gameFeedbacks.find(key);
    RoundFeedbackModel* lines = found == _gameFeedbacks.end() ? nullptr : found->second.Find(category);
    if (!lines) {
        engine::Debug::LogError(std::string(kLogTag) + ": Category " + category + "is not registered!", this);
        return;
    }
    auto& list = lines->feedbacks;
    // Pointers are compared, so only the same record object counts as a duplicate; two records
    // with equal contents are both kept.
    if (std::find(list.begin(), list.end(), model) != list.end()) {
        engine::Debug::LogWarning(std::string(kLogTag) + ": Feedback record duplicated!", this);
        return;
    }
    list.push_back(std::move(model));
}

void SortBubbleFeedbackPresenter::ShowGameFeedback()
{
    int good = 0;
    int bad = 0;
    auto* list = _gameFeedbackList.Get();
    // This index stays fixed for the whole build. Each new block pushes the earlier ones down, so
    // going backwards leaves the first category on top.
    const int at = _siblingTransform ? _siblingTransform->GetSiblingIndex() : (list ? list->childCount() : 0);
    const platform::Culture culture(LocalizationManager::CurrentLanguageCode());
    // Keys are expected to run from 0 without gaps: with keys 0 and 2 the size is 2, so key 1 is
    // logged as missing and key 2 is not visited.
    for (int key = static_cast<int>(_gameFeedbacks.size()) - 1; key >= 0; --key) {
        auto found = _gameFeedbacks.find(key);
        if (found == _gameFeedbacks.end()) {
            engine::Debug::LogError(
                std::string(kLogTag) + ": Cannot get feedback data of round " + std::to_string(key), this);
            continue;
        }
        auto& categories = found->second.categories;
        // Reset for each key, so the separator is hidden in the final category of each round.
        bool last = true;
        for (auto category = categories.rbegin(); category != categories.rend(); ++category) {
            if (!_bubbleCategory || !list)
                break;
            auto* block = engine::Instantiate(_bubbleCategory, list);
            if (!block)
                continue;
            block->SetActive(true);
            block->transform()->SetLocalScale({1, 1, 1});
            block->transform()->SetLocalPosition({0, 0, 0});
            block->transform()->SetSiblingIndex(at);
            engine::GameObject* end = ChildNamed(block, kEndOfCategory);
            if (last && end)
                end->SetActive(false);
            last = false;
            if (auto* heading = block->GetComponentInChildren<engine::Text>(true))
                heading->SetText(culture.ToUpper(category->first));
            _categories.emplace_back(block);
            auto& lines = category->second.feedbacks;
            for (auto line = lines.rbegin(); line != lines.rend(); ++line)
                if (auto* row = MakeRow(*line, block->transform(), good, bad)) {
                    // A new row takes the separator's index and pushes it down. With the heading
                    // at 0 and the separator at 1, the latest row lands at 1 and the one before it
                    // at 2, leaving the separator at 3.
                    if (end)
                        row->transform()->SetSiblingIndex(end->transform()->GetSiblingIndex());
                    _gameObjects.emplace_back(row);
                }
        }
    }
    ShowTotals(good, bad);
    SizeLater(2);
}

void SortBubbleFeedbackPresenter::UpdateLayoutSize()
{
    FeedbackPresenter::UpdateLayoutSize();
    using Axis = engine::RectTransform::Axis;
    for (auto& ref : _categories) {
        auto* block = ref.Get();
        auto* rect = block ? dynamic_cast<engine::RectTransform*>(block->transform()) : nullptr;
        if (!rect)
            continue;
        float height = 0;
        // Hidden children count too. A standard block without rows gets (60 + 100) + (4 + 100) =
        // 264.
        for (int i = 0; i < rect->childCount(); ++i)
            if (auto* child = dynamic_cast<engine::RectTransform*>(rect->GetChild(i)))
                height += child->rect().height + kBlockGap;
        rect->SetSizeWithCurrentAnchors(Axis::Vertical, height);
    }
}
