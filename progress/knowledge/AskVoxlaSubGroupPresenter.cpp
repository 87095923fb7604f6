/*
 * Builds one titled category of rows and narrows them to a search. Construct stores the group and
 * creates the rows; Filter then works on the rows collected there.
 */
#include "progress/knowledge/AskVoxlaSubGroupPresenter.h"

#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "progress/knowledge/KnowledgeSearch.h"

void AskVoxlaSubGroupPresenter::Construct(std::shared_ptr<AskVoxlaGroupModel> group,
                                          const std::string& skillName,
                                          const std::vector<std::shared_ptr<AskVoxlaItemModel>>& models,
                                          const AskVoxlaItemPresenter::OpenItemCallback& openItemCallback,
                                          engine::Color titleColor)
{
    // Set before the rows are made, as each receives it as owner. Rows are appended without
    // clearing, so call Construct once per instance.
    Group = std::move(group);
    if (auto* title = _title.Get()) {
        title->SetText(skillName);
        title->SetColor(titleColor);
    }
    for (const auto& item : models)
        if (item)
            CreateAndParseModelToPresenters(item, openItemCallback);
}

void AskVoxlaSubGroupPresenter::CreateAndParseModelToPresenters(
    const std::shared_ptr<AskVoxlaItemModel>& item,
    const AskVoxlaItemPresenter::OpenItemCallback& openItemCallback)
{
    auto* row = engine::Instantiate<AskVoxlaItemPresenter>(_rowTemplate, _rowContainer.Get());
    // An item whose row cannot be created is skipped and leaves no entry in _rows.
    if (!row)
        return;
    row->Construct(item, Group, openItemCallback);
    _rows.emplace_back(row);
}

int AskVoxlaSubGroupPresenter::Filter(const KnowledgeSearch& search, int limit)
{
    // With 5 matches and a limit of 3, three rows show and 5 is returned; with none, the title
    // hides along with the rows.
    const int count = AskVoxlaItemPresenter::ShowMatching(_rows, search, limit);
    gameObject()->SetActive(count > 0);
    return count;
}
