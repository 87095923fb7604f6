#pragma once

#include "engine/Component.h"
#include "engine/Prefab.h"

#include <functional>
#include <string>

class AskVoxlaSearchResultItemPresenter;

// The flat list of knowledge-base search results, in the order added.
class SearchResultVerticalListPresenter : public engine::Component {
public:
    engine::Prefab _resultTemplate;

    void ClearResults();
    AskVoxlaSearchResultItemPresenter* AddResult(const std::string& title, const std::string& type,
                                                 std::function<void()> onClick);
    int ResultCount() const;
};
