/*
 * Keeps the results as children of its own transform with no list beside it, so adding, clearing
 * and counting all work on those children.
 */
#include "progress/knowledge/SearchResultVerticalListPresenter.h"

#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/Transform.h"
#include "progress/knowledge/AskVoxlaSearchResultItemPresenter.h"
#include "services/ui/ChildRows.h"

void SearchResultVerticalListPresenter::ClearResults()
{
    ChildRows::DestroyChildren(transform());
}

// Returns null when the template yields no row; the title and handler are then dropped.
AskVoxlaSearchResultItemPresenter* SearchResultVerticalListPresenter::AddResult(const std::string& title,
                                                                                const std::string& type,
                                                                                std::function<void()> onClick)
{
    auto* row = engine::Instantiate<AskVoxlaSearchResultItemPresenter>(_resultTemplate, transform());
    if (row)
        row->Construct(title, type, std::move(onClick));
    return row;
}

// Counts direct children, so anything else placed under this transform would count as a result.
int SearchResultVerticalListPresenter::ResultCount() const
{
    return transform()->childCount();
}
