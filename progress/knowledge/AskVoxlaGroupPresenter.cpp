/*
 * Fills one group's section with a row per item, wires its two buttons and narrows its rows to a
 * search. Construct has to come first, because it sets the Model that the rows, the button
 * handlers and Filter read. Presses leave the section as a signal or a session event, so it opens
 * no screen itself. Filter changes what is visible, while FilterV2 only reports matches.
 */
#include "progress/knowledge/AskVoxlaGroupPresenter.h"

#include "engine/Lifetime.h"
#include "progress/knowledge/KnowledgeSearch.h"
#include "services/session/PersistentService.h"
#include "services/ui/ChildRows.h"

void AskVoxlaGroupPresenter::Construct(std::shared_ptr<AskVoxlaGroupModel> model,
                                       AskVoxlaItemPresenter::OpenItemCallback callback)
{
    _rows.clear();
    // Model is set before any row is made, since each row is handed it as its owner.
    Model = std::move(model);
    ClearChildrenInParentRoot();
    if (Model)
        for (const auto& item : Model->Items)
            if (item)
                CreateAndParseModelToPresenters(item, callback);
    engine::Ref<AskVoxlaGroupPresenter> self{this};
    viewAllButtonClickAction = [self] {
        if (auto* section = self.Get(); section && section->Model)
            section->_viewAllRequested.Emit(section->Model);
    };
    // Bindings of an earlier fill end first; otherwise a section filled twice would answer one
    // press twice.
    Unbind();
    if (auto* viewAll = _viewAllButton.Get())
        _bindings.push_back(viewAll->OnClickAsObservable().Subscribe([self](const engine::rx::Unit&) {
            if (auto* section = self.Get(); section && section->viewAllButtonClickAction)
                section->viewAllButtonClickAction();
        }));
    if (auto* hint = _hintButton.Get())
        _bindings.push_back(hint->OnClickAsObservable().Subscribe([self](const engine::rx::Unit&) {
            auto* section = self.Get();
            auto* session = PersistentService::Instance();
            if (section && section->Model && session && session->OnShowAskVoxlaHintPopup.HasListeners())
                session->OnShowAskVoxlaHintPopup.Raise(section->Model->GroupType);
        }));
}

void AskVoxlaGroupPresenter::Unbind()
{
    for (auto& binding : _bindings)
        binding.Dispose();
    _bindings.clear();
}

void AskVoxlaGroupPresenter::CreateAndParseModelToPresenters(
    const std::shared_ptr<AskVoxlaItemModel>& item, const AskVoxlaItemPresenter::OpenItemCallback& callback)
{
    auto* row = engine::Instantiate<AskVoxlaItemPresenter>(_rowTemplate, _rowContainer.Get());
    if (!row)
        return;
    row->Construct(item, Model, callback);
    _rows.emplace_back(row);
}

void AskVoxlaGroupPresenter::ClearChildrenInParentRoot()
{
    ChildRows::DestroyChildren(_rowContainer.Get());
}

int AskVoxlaGroupPresenter::Filter(const std::string& keyWord, int limit)
{
    const int count = AskVoxlaItemPresenter::ShowMatching(_rows, KnowledgeSearch{keyWord}, limit);
    // With a limit of 3 and 5 matches, 3 rows show and the spacing line and view-all button
    // appear; with exactly 3 matches both stay hidden.
    const bool more = count > limit;
    if (auto* line = _spacingLine.Get())
        line->SetActive(more);
    if (auto* viewAll = _viewAllButton.Get())
        viewAll->gameObject()->SetActive(more);
    // A notes group keeps its section hidden, yet its count still goes back to the caller.
    const bool listed =
        Model && (Model->GroupType == AskVoxlaGroupModel::AskVoxlaGroupType::VirtualCoaching ||
                  Model->GroupType == AskVoxlaGroupModel::AskVoxlaGroupType::Guidelines);
    gameObject()->SetActive(listed && count > 0);
    return count;
}

std::vector<AskVoxlaItemPresenter*> AskVoxlaGroupPresenter::FilterV2(const std::string& keyWord) const
{
    return FilterV2(KnowledgeSearch{keyWord});
}

// Leaves row visibility alone. The pointers are borrowed: use them before the next Construct
// destroys the rows.
std::vector<AskVoxlaItemPresenter*> AskVoxlaGroupPresenter::FilterV2(const KnowledgeSearch& search) const
{
    std::vector<AskVoxlaItemPresenter*> matches;
    for (const auto& ref : _rows)
        if (auto* row = ref.Get(); row && row->IsMatch(search))
            matches.push_back(row);
    return matches;
}
