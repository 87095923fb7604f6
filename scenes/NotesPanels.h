#pragma once

class AskVoxlaDetailPresenter;
class AskVoxlaPresenter;
class NavigationController;
class NotesPresenter;
class NotesWebview;
namespace engine {
class GameObject;
}

// Builds the notes list (the Notes panel), the knowledge base (AskVoxla and AskVoxlaDetail) with
// the notes page they share, and their popups in Main.
class NotesPanels {
public:
    struct Built {
        NotesPresenter* notes{nullptr};
        AskVoxlaPresenter* knowledgeBase{nullptr};
        AskVoxlaDetailPresenter* detail{nullptr};
        NotesWebview* knowledgeNotes{nullptr};
    };
    static Built Build(NavigationController* navigation);
    // A notes page on a holder that a screen opens it from (the carousel, the Missions panel);
    // added before the holder is first activated.
    static NotesWebview* AddNotesPage(engine::GameObject* holder);
};
