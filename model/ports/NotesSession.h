#pragma once

#include "model/ports/DownloadErrorRoute.h"

#include <memory>
#include <string>

class NotesModel;

namespace model {

// What the notes model asks of the session object: who the trainee is, and the slot of the
// session's notes model, which every refresh replaces. A failed refresh goes to the
// download-error route with a retry action.
class NotesSession : public DownloadErrorRoute {
public:
    // The trainee's external user id, as stored.
    virtual std::string UserId() const = 0;
    virtual std::shared_ptr<NotesModel> SessionNotesModel() const = 0;
    virtual void SetSessionNotesModel(std::shared_ptr<NotesModel> model) = 0;
};

} // namespace model
