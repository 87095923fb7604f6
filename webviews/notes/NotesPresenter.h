#pragma once

#include "engine/Component.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/rx/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>
#include <vector>

class NoteItemPresenter;
class NotesWebview;
struct NoteItemModelV2;
struct NotesModelV2;

// The Notes panel: the current module's notes, one section per mission and one row per note.
// Each entry starts the notes page hidden and fetches the notes; a row opens its note through it.
class NotesPresenter : public engine::Component {
public:
    struct MissionItem {
        std::string name;
        engine::Ref<engine::Text> title;
        // The rows' container; its parent is the section that shows or hides.
        engine::Ref<engine::Transform> contentRoot;
    };

    engine::Ref<engine::Text> _notesTitle;
    std::vector<MissionItem> _missions;
    engine::Ref<engine::CanvasGroup> _contentFadeGroup;
    engine::Prefab _noteItemTemplate;
    engine::Ref<engine::Button> _backButton;
    std::shared_ptr<NotesModelV2> Model;

    NotesWebview* NoteController() const { return _noteWebviewController.Get(); }
    void RefreshNotes();
    void UpdateLayout();
    void CreateNoteContent(const std::vector<std::shared_ptr<NoteItemModelV2>>& noteItemModels,
                           engine::Transform* parentRoot);
    static void RemoveAllChildren(engine::Transform* parent);

    // The rows of the section, for the console and tests.
    std::vector<NoteItemPresenter*> Rows(size_t section) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetContentAlpha(float alpha);
    void OnBack();
    void Failed(std::exception_ptr error);

    engine::Ref<NotesWebview> _noteWebviewController;
    engine::rx::Subscription _request;
};
