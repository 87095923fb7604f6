#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>

struct NotesModelV2;
class NotesWebview;
struct NoteItemModelV2;

// One row of the notes list: the note's type and completion date; a tap opens the note, with the
// saved data of the notes answer it came from, through the notes page the list gives it.
class NoteItemPresenter : public engine::Component {
public:
    engine::Ref<engine::Button> _noteButton;
    engine::Ref<engine::Text> _noteName;
    std::shared_ptr<NoteItemModelV2> Model;

    void Construct(NotesWebview* notesPage, std::shared_ptr<NotesModelV2> notes,
                   std::shared_ptr<NoteItemModelV2> model);
    void UpdateLayout();
    void OnNoteButtonClick();

    // "{type text} - MM/dd/yyyy" of the completion date read month first; the type text alone
    // when the date does not read.
    static std::string Title(const NoteItemModelV2& note);

protected:
    void Awake() override;

private:
    engine::Ref<NotesWebview> _notesPage;
    std::shared_ptr<NotesModelV2> _notes;
};
