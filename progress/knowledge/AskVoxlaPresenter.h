#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/Transform.h"
#include "engine/rx/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "model/knowledge/AskVoxlaGroupModel.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class AskVoxlaGroupPresenter;
class AskVoxlaModel;
class NotesWebview;
class SearchResultVerticalListPresenter;

// The knowledge base's main screen (the AskVoxla panel): the three groups' sections with a
// three-row preview, a search over all groups into one result list, and a notes button. Each
// entry loads the knowledge base (from the cache, refreshed; or fetched) and prepares the
// coaching tasks' files before it fills the sections.
class AskVoxlaPresenter : public engine::Component {
public:
    static constexpr const char* kGuidelines = "Guidelines";
    static constexpr const char* kVirtualCoaching = "Virtual Coaching";
    static constexpr const char* kVirtualCoachNotes = "Virtual Coach Notes";

    engine::Ref<engine::Button> _searchButton;
    engine::Ref<engine::Button> _notesButton;
    engine::Ref<engine::GameObject> _searchContainer;
    engine::Ref<engine::InputField> _searchField;
    engine::Ref<engine::Button> _closeSearchButton;
    engine::Ref<engine::Transform> _sectionContainer;
    engine::Ref<engine::GameObject> _noResultPanel;
    engine::Ref<engine::CanvasGroup> _groupListFade;
    engine::Ref<SearchResultVerticalListPresenter> _searchResult;
    // Shown only while a search lists results, so it never lies over the groups.
    engine::Ref<engine::GameObject> _searchResultView;
    engine::Ref<NotesWebview> _notesWebview;
    // Shows a PDF file; the scene sets it to the shared viewer.
    std::function<void(const std::string&)> _showPdf;

    std::shared_ptr<AskVoxlaModel> Model;

    void RefreshDataAskVoxla(std::function<void()> callback);
    void PreprocessingVirtualCoaching();
    void CreateAskVoxlaContent(const std::function<void()>& callback);
    int Filter(const std::string& keyWord);
    void FilterV2(const std::string& keyWord);
    void OpenPDF(const std::string& path);
    void OpenWebview(const std::string& taskInfo);

    // Reads a coach-note open string and opens the note in the notes page (shared with the
    // detail screen).
    static void OpenCoachNote(const std::string& taskInfo, const AskVoxlaModel* model, NotesWebview* notes);

    AskVoxlaGroupPresenter* Section(const std::string& groupName) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnSearch();
    void OnCloseSearch();
    void OnNotes();
    void LoadFailed(std::exception_ptr error);

    // A section's view-all: the group becomes the knowledge base's current one, which the detail
    // screen opened here shows.
    void OpenGroup(const std::shared_ptr<AskVoxlaGroupModel>& group);

    std::vector<std::pair<std::string, engine::Ref<AskVoxlaGroupPresenter>>> _dictItemPresenter;
    std::vector<engine::Connection> _sectionEvents;
    engine::rx::Subscription _load;
};
