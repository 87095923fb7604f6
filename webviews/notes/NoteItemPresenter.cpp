/*
 * Fills one row of the notes list and opens its note when tapped. Construct stores the page, the
 * notes answer and the note, then sets the label from Title. A tap looks up the note's saved data
 * in that same answer by mission-data id, and the note's type decides which call of the notes page
 * receives it.
 */
#include "webviews/notes/NoteItemPresenter.h"

#include "engine/Debug.h"
#include "model/notes/NoteItemModelV2.h"
#include "model/notes/NotesModelV2.h"
#include "platform/culture/Culture.h"
#include "webviews/notes/NoteData.h"
#include "webviews/notes/NotesWebview.h"

#include <algorithm>
#include <cctype>

void NoteItemPresenter::Awake()
{
    if (!_noteButton)
        _noteButton = GetComponent<engine::Button>();
    if (auto* button = _noteButton.Get()) {
        engine::Ref<NoteItemPresenter> self{this};
        button->OnClickAsObservable().TakeUntilDestroy(this).Subscribe([self](const engine::rx::Unit&) {
            if (auto* row = self.Get())
                row->OnNoteButtonClick();
        });
    }
}

void NoteItemPresenter::Construct(NotesWebview* notesPage, std::shared_ptr<NotesModelV2> notes,
                                  std::shared_ptr<NoteItemModelV2> model)
{
    _notesPage = notesPage;
    _notes = std::move(notes);
    Model = std::move(model);
    UpdateLayout();
}

std::string NoteItemPresenter::Title(const NoteItemModelV2& note)
{
    // Type "Meeting" looks up "notes_type_meeting_title" and falls back to "Meeting" itself. The
    // cast to unsigned char matters because tolower is undefined for negative values.
    std::string type = note.Type;
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::string text = NoteData::Localized("notes_type_" + type + "_title", note.Type);
    // A fixed culture keeps month and day in the same order whatever language is current.
    static const platform::Culture kEnUs{"en-US"};
    auto date = kEnUs.ParseDate(note.CompletedDate);
    if (!date)
        return text;
    return text + " - " + kEnUs.FormatMonthDayYear(*date);
}

void NoteItemPresenter::UpdateLayout()
{
    if (!Model)
        return;
    if (auto* label = _noteName.Get())
        label->SetText(Title(*Model));
}

void NoteItemPresenter::OnNoteButtonClick()
{
    if (!Model)
        return;
    const std::string taskId = std::to_string(Model->TaskId);
    const std::string missionDataId = std::to_string(Model->UserMissionDataId);
    // Checked for every type, so even a survey note, whose call takes no content, stays closed
    // when its id has no saved data.
    auto content = _notes ? NoteData::MissionDataText(_notes->UserMissionData, missionDataId) : std::nullopt;
    if (!content) {
        engine::Debug::LogError("E39020001: No saved data for the note's mission data " + missionDataId);
        return;
    }
    auto* notes = _notesPage.Get();
    if (!notes) {
        engine::Debug::LogError("E39020002: The notes list has no notes page");
        return;
    }
    // The comparison is case-sensitive, and a tap on any other type opens nothing.
    const std::string& type = Model->Type;
    if (type == "Meeting")
        notes->OpenMeetingNote(taskId, missionDataId, Model->Tag, *content, Model->Url);
    else if (type == "Review")
        notes->OpenReflectionNote(*content);
    else if (type == "Action")
        notes->OpenActionPlanNote(*content);
    else if (type == "Survey")
        notes->OpenSurveyResultNote(taskId, missionDataId, Model->Tag);
}
