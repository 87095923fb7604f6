/*
 * Declares a screen that lists one knowledge group's items by category and filters them. The scene
 * supplies the widgets, the icon table and the sub-group template, while the group itself is
 * picked up when the screen is enabled. Reload turns that group into sub-groups, which Filter then
 * works on, so a filter call before the first Reload finds nothing.
 */
#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "model/knowledge/AskVoxlaGroupModel.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class AskVoxlaSubGroupPresenter;
class NotesWebview;

// The knowledge base's detail screen (the AskVoxlaDetail panel): every item of the current
// group, by category, with a search that filters the rows in place.
class AskVoxlaDetailPresenter : public engine::Component {
public:
    // One row of the icon table. LoadIcon compares its name with the group's name, ignoring case,
    // so "Tips" and "tips" match.
    struct Icon {
        std::string name;
        std::shared_ptr<engine::Sprite> sprite;
        engine::Color backgroundColor{engine::Color::white()};
    };

    std::vector<Icon> _icons;
    engine::Ref<engine::Image> _topIcon;
    engine::Ref<engine::Image> _insideCircle;
    engine::Ref<engine::Button> _backButton;
    engine::Ref<engine::Button> _searchButton;
    engine::Ref<engine::Text> _title;
    engine::Ref<engine::GameObject> _searchContainer;
    engine::Ref<engine::InputField> _searchField;
    engine::Ref<engine::Text> _searchPlaceholder;
    engine::Ref<engine::Button> _closeSearchButton;
    engine::Prefab _subGroupTemplate;
    engine::Ref<engine::Transform> _subGroupContainer;
    engine::Ref<engine::GameObject> _noResultPanel;
    engine::Ref<engine::GameObject> _subGroupContent;
    engine::Ref<NotesWebview> _notesWebview;
    // Supplied from outside and empty by default; OpenPDF then logs an error instead of calling
    // it.
    std::function<void(const std::string&)> _showPdf;

    // White until LoadIcon finds a match. Sub-groups receive the value when they are constructed,
    // so set it before Reload creates them.
    engine::Color PatternColor{engine::Color::white()};

    void Reload();
    void LoadIcon(const std::string& iconName);
    int Filter(const std::string& keyWord, int limit);
    void CreateAndParseModelToItemPresenter(const std::string& title,
                                            const std::vector<std::shared_ptr<AskVoxlaItemModel>>& items);
    void OpenPDF(const std::string& path);
    void OpenWebview(const std::string& taskInfo);

    // May be null, and changes when the screen is enabled again. Copy the shared pointer to hold
    // on to a group.
    const std::shared_ptr<AskVoxlaGroupModel>& CurrentGroup() const { return _currentGroup; }
    const std::vector<engine::Ref<AskVoxlaSubGroupPresenter>>& SubGroups() const { return _subGroups; }
    // The categories of the current group in culture order ("" first).
    static std::vector<std::string> OrderedCategories(const AskVoxlaGroupModel& group,
                                                      const std::string& cultureName);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnBack();
    void OnSearch();
    void OnCloseSearch();

    // Shares ownership, so the group on display stays alive even if the model moves on to another.
    std::shared_ptr<AskVoxlaGroupModel> _currentGroup;
    // Reload destroys these objects itself before clearing the list, since dropping a Ref does not
    // remove its object.
    std::vector<engine::Ref<AskVoxlaSubGroupPresenter>> _subGroups;
    // Set when this screen opened the notes page itself (shown alone, without the main screen).
    bool _ownsNotesPage{false};
};
