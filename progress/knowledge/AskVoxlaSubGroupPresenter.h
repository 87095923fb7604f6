/*
 * Declares a detail-screen category that is filled once through Construct and then narrowed
 * through Filter, both working on the same row list.
 */
#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/ui/Text.h"
#include "progress/knowledge/AskVoxlaItemPresenter.h"

#include <memory>
#include <string>
#include <vector>

class KnowledgeSearch;

// One category of the knowledge base's detail screen: its title and its rows, which open their
// items through the callback the screen hands down.
class AskVoxlaSubGroupPresenter : public engine::Component {
public:
    // May be unset: the rows are still built without a title.
    engine::Ref<engine::Text> _title;
    engine::Prefab _rowTemplate;
    engine::Ref<engine::Transform> _rowContainer;

    // Handed to each row as its owner, so it has to be set before rows are created.
    std::shared_ptr<AskVoxlaGroupModel> Group;

    void Construct(std::shared_ptr<AskVoxlaGroupModel> group, const std::string& skillName,
                   const std::vector<std::shared_ptr<AskVoxlaItemModel>>& models,
                   const AskVoxlaItemPresenter::OpenItemCallback& openItemCallback, engine::Color titleColor);
    // Appends a single row; Construct calls it for each non-null item.
    void CreateAndParseModelToPresenters(const std::shared_ptr<AskVoxlaItemModel>& item,
                                         const AskVoxlaItemPresenter::OpenItemCallback& openItemCallback);
    // Returns the number of matches, which can exceed the limit.
    int Filter(const KnowledgeSearch& search, int limit);
    const std::vector<engine::Ref<AskVoxlaItemPresenter>>& Rows() const { return _rows; }

private:
    // In the order of the models given, which decides the rows a limit keeps.
    std::vector<engine::Ref<AskVoxlaItemPresenter>> _rows;
};
