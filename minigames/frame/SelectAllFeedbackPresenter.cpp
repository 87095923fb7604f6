/*
 * Collects select-all answers by round key and question, then lays them out as blocks on the
 * result screen. A question must be registered before its answers are pushed, because the push
 * only looks up existing entries. ShowGameFeedback walks the stored data backwards and inserts
 * each block at one fixed place, which brings the blocks into forward order. The blocks are
 * remembered in _bundles so that UpdateLayoutSize can fit their heights to their contents.
 */
#include "minigames/frame/SelectAllFeedbackPresenter.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "minigames/frame/FeedbackItem.h"
#include "model/records/FeedbackModel.h"

#include <algorithm>

namespace {

// Accepts a null block, and callers test the result, so a template that lacks one of the named
// parts still gives a usable block.
engine::Transform* ChildOf(engine::GameObject* block, const char* name)
{
    return block ? block->transform()->Find(name) : nullptr;
}

} // namespace

void SelectAllFeedbackPresenter::OnEnable()
{
    FeedbackPresenter::OnEnable();
    _selectFeedbacks.clear();
    _bundles.clear();
}

void SelectAllFeedbackPresenter::RegisterCategoryFeedback(int key,
                                                          const SelectFeedbackModel::Question& question)
{
    // Checked before the map is indexed, since indexing would create an entry for the key even
    // without a question.
    if (!question)
        return;
    auto& questions = _selectFeedbacks[key];
    // Registering the same question again keeps the answers already stored for it.
    if (questions.Find(question))
        return;
    questions.questions.emplace_back(question, SelectRoundFeedbackModel{});
}

void SelectAllFeedbackPresenter::PushFeedbackRecord(int key, const SelectFeedbackModel::Question& question,
                                                    bool selected, std::shared_ptr<FeedbackModel> model)
{
    if (!model)
        return;
    // Uses find rather than indexing, so a push for an unknown key does not add an empty round
    // that ShowGameFeedback would then count.
    auto found = _selectFeedbacks.find(key);
    SelectRoundFeedbackModel* lines =
        found != _selectFeedbacks.end() ? found->second.Find(question) : nullptr;
    if (!lines) {
        engine::Debug::LogError(std::string(kLogTag) + ": Question " +
                                    (question ? question->Value() : std::string()) + "is not registered!",
                                this);
        return;
    }
    auto& list = selected ? lines->selectedFeedbacks : lines->unselectFeedbacks;
    // Compares pointers, not contents: two separate models with the same text are both kept.
    if (std::find(list.begin(), list.end(), model) != list.end()) {
        engine::Debug::LogWarning(std::string(kLogTag) + (selected
                                                              ? ": Selected feedback record duplicated!"
                                                              : ": Unselect feedback record duplicated!"),
                                  this);
        return;
    }
    list.push_back(std::move(model));
}

void SelectAllFeedbackPresenter::ShowGameFeedback()
{
    int good = 0;
    int bad = 0;
    auto* list = _gameFeedbackList.Get();
    // Blocks go in at the marker's place, or at the end of the list without one. The index is read
    // once, before any block is added, and reused for all of them.
    const int at = _siblingTransform ? _siblingTransform->GetSiblingIndex() : (list ? list->childCount() : 0);
    // Each row goes in at a noted place, so the rows of one heading read latest first.
    auto rows = [&](engine::GameObject* block, const std::vector<std::shared_ptr<FeedbackModel>>& lines,
                    int place) {
        for (const auto& line : lines)
            if (auto* row = MakeRow(line, block->transform(), good, bad)) {
                // Inserting at the same place pushes earlier rows down: lines A, B, C end up as C,
                // B, A.
                row->transform()->SetSiblingIndex(place);
                _gameObjects.emplace_back(row);
            }
    };
    // Keys are expected to run from 0 without gaps, as the count of entries sets the range. With
    // keys 0 and 1 and place 2, the block of key 1 goes in at 2 and is pushed to 3 by that of key
    // 0.
    for (int key = static_cast<int>(_selectFeedbacks.size()) - 1; key >= 0; --key) {
        auto found = _selectFeedbacks.find(key);
        if (found == _selectFeedbacks.end()) {
            engine::Debug::LogError(
                std::string(kLogTag) + ": Cannot get feedback data of round " + std::to_string(key), this);
            continue;
        }
        auto& questions = found->second.questions;
        for (auto it = questions.rbegin(); it != questions.rend(); ++it) {
            // Without a template or a list no blocks are made, but the totals below are still
            // shown.
            if (!_selectAllBundle || !list)
                break;
            auto* block = engine::Instantiate(_selectAllBundle, list);
            if (!block)
                continue;
            block->SetActive(true);
            block->transform()->SetLocalScale({1, 1, 1});
            block->transform()->SetLocalPosition({0, 0, 0});
            block->transform()->SetSiblingIndex(at);
            // The block made first for a key is shown last: no separator under it.
            if (it == questions.rbegin())
                if (auto* end = ChildOf(block, "EndOfCategory"))
                    end->gameObject()->SetActive(false);
            if (auto* title = ChildOf(block, "FeedbackTittle"))
                if (auto* text = title->gameObject()->GetComponent<engine::Text>())
                    text->SetText(it->first ? it->first->Value() : std::string());
            _bundles.emplace_back(block);

            const auto& lines = it->second;
            auto* selectedHeading = ChildOf(block, "SelectedItems");
            auto* unselectHeading = ChildOf(block, "UnselectItems");
            if (lines.selectedFeedbacks.empty()) {
                if (selectedHeading)
                    engine::Destroy(selectedHeading->gameObject());
            } else {
                // The place of the second heading puts the selected rows between the two headings,
                // or at the block's end if that heading is missing.
                rows(block, lines.selectedFeedbacks,
                     unselectHeading ? unselectHeading->GetSiblingIndex() : block->transform()->childCount());
            }
            // Looked up only now, because the selected rows have shifted it. With the title, both
            // headings and the separator at 0 to 3, two selected rows move the separator from 3 to
            // 5, and the remaining rows go in there.
            auto* end = ChildOf(block, "EndOfCategory");
            if (lines.unselectFeedbacks.empty()) {
                if (unselectHeading)
                    engine::Destroy(unselectHeading->gameObject());
            } else {
                rows(block, lines.unselectFeedbacks,
                     end ? end->GetSiblingIndex() : block->transform()->childCount());
            }
        }
    }
    ShowTotals(good, bad);
    SizeLater(2);
}

void SelectAllFeedbackPresenter::UpdateLayoutSize()
{
    FeedbackPresenter::UpdateLayoutSize();
    for (auto& ref : _bundles) {
        auto* block = ref.Get();
        auto* rect = block ? dynamic_cast<engine::RectTransform*>(block->transform()) : nullptr;
        if (!rect)
            continue;
        // Adds the gap once per child, the last included: heights of 100, 60 and 60 give 220 + 3 *
        // 50 = 370. The width is left as it was.
        float height = 0;
        for (int i = 0; i < rect->childCount(); ++i)
            if (auto* child = dynamic_cast<engine::RectTransform*>(rect->GetChild(i)))
                height += child->rect().height + kBlockGap;
        rect->SetSizeDelta({rect->sizeDelta().x, height});
    }
}
