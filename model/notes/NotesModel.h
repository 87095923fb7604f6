#pragma once

#include "engine/WeakFactory.h"
#include "engine/rx/Rx.h"
#include "model/notes/NoteItemModel.h"
#include "model/ports/Backend.h"
#include "model/ports/NotesSession.h"

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

// The session's copy of the trainee's notes across all missions. Not cached. Every refresh
// installs a new model as the session's, so holders of an earlier one keep the earlier notes.
// Main loop only; answers reach it through a weak handle.
class NotesModel {
public:
    using Callback = std::function<void()>;
    using Notes_t = std::vector<std::shared_ptr<NoteItemModel>>;

    NotesModel() = default;
    // The data folder is not used: the notes keep no file.
    NotesModel(const std::string& dataPath, std::weak_ptr<model::NotesSession> session,
               std::shared_ptr<const model::Backend> backend);

    Notes_t Meetings;
    Notes_t Reviews;
    Notes_t Actions;
    Notes_t Survey;
    // The answer's "userMissionData" object, keyed by user-mission-data id; an empty object when
    // the answer has none.
    nlohmann::json MissionData = nlohmann::json::object();
    bool DownloadDone{false};

    void LoadOrDownloadData() { RefreshNotesData(); }
    // `failed` runs after a failed refresh has been reported (the retry popup offered).
    void RefreshNotesData(Callback callback = nullptr, Callback failed = nullptr);
    engine::rx::Observable<std::string> GetNotes() const;
    // The notes of one module, the notes list's road: "{0}v4//User/{1}/Notes/{2}" with the token.
    engine::rx::Observable<std::string> GetModuleNotes(std::string_view escapedUserId,
                                                       int32_t moduleId) const;
    // The notes page: the hosted page, and its package for a session whose content base is
    // `baseAssetUrl`; empty without a backend client.
    std::string HostedPageUrl() const;
    std::string PackageUrl(std::string_view baseAssetUrl) const;
    // Parses the answer into a new model and installs it as the session's; the new model, or
    // none (logged) for an answer that is not a notes object.
    std::shared_ptr<NotesModel> ParseNotesResponse(const std::string& response);

    VOXLA_RECORD(NotesModel, VOXLA_FIELD(Meetings), VOXLA_FIELD(Reviews), VOXLA_FIELD(Actions),
                 VOXLA_FIELD(Survey), VOXLA_FIELD_F(MissionData, platform::json::NoJsonRead),
                 VOXLA_FIELD_F(DownloadDone, platform::json::NoJsonRead))

private:
    std::weak_ptr<model::NotesSession> _session;
    std::shared_ptr<const model::Backend> _backend;
    engine::WeakFactory<NotesModel> _weakFactory{this};
};
