#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/Transform.h"
#include "engine/rx/Subscription.h"
#include "engine/ui/Button.h"
#include "progress/knowledge/AskVoxlaItemPresenter.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class KnowledgeSearch;

// One group's section of the knowledge base: a preview of its rows, the view-all button whose
// press it raises for its screen to open the group in the detail screen, and the hint button.
class AskVoxlaGroupPresenter : public engine::Component {
public:
    // Set in the scene: "Guidelines", "Virtual Coaching" or "Virtual Coach Notes".
    std::string GroupName;
    engine::Ref<engine::Transform> _rowContainer;
    engine::Prefab _rowTemplate;
    engine::Ref<engine::GameObject> _spacingLine;
    engine::Ref<engine::Button> _viewAllButton;
    engine::Ref<engine::Button> _hintButton;

    std::shared_ptr<AskVoxlaGroupModel> Model;
    // Raises viewAllRequested with the group shown; set by Construct.
    std::function<void()> viewAllButtonClickAction;

    void Construct(std::shared_ptr<AskVoxlaGroupModel> model,
                   AskVoxlaItemPresenter::OpenItemCallback callback);
    int Filter(const std::string& keyWord, int limit);
    std::vector<AskVoxlaItemPresenter*> FilterV2(const std::string& keyWord) const;
    std::vector<AskVoxlaItemPresenter*> FilterV2(const KnowledgeSearch& search) const;
    void ClearChildrenInParentRoot();
    void CreateAndParseModelToPresenters(const std::shared_ptr<AskVoxlaItemModel>& item,
                                         const AskVoxlaItemPresenter::OpenItemCallback& callback);
    const std::vector<engine::Ref<AskVoxlaItemPresenter>>& Rows() const { return _rows; }
    // The bindings of the last fill end when the owner screen is disabled.
    void Unbind();
    // The view-all action ran, with the section's group.
    engine::Signal<std::shared_ptr<AskVoxlaGroupModel>>& viewAllRequested() { return _viewAllRequested; }

private:
    std::vector<engine::Ref<AskVoxlaItemPresenter>> _rows;
    std::vector<engine::rx::Subscription> _bindings;
    engine::Signal<std::shared_ptr<AskVoxlaGroupModel>> _viewAllRequested;
};
