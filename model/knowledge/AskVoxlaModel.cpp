/*
 * Fills the knowledge base from a cache file and from the backend's answer. Either source is first
 * read whole into a separate model, so a failed read leaves the live one as it was. A refresh goes
 * through LoadFromCache, the request, ParseAnswer, CopyFrom and SaveData, in that order.
 */
#include "model/knowledge/AskVoxlaModel.h"

#include "engine/Debug.h"
#include "foundation/web/WebRequestHelper.h"
#include "model/UrlText.h"
#include "model/ports/BackendUnavailable.h"
#include "platform/files/Directory.h"
#include "platform/files/File.h"
#include "platform/json/JsonRecord.h"
#include "platform/serialize/ObjectGraphSerializer.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

// The directory name brings its own slashes: "/data" gives "/data/askVoxla/" and
// "/data/askVoxla/askVoxla.zarvo". The file path is built from the directory member, so that one
// must stay declared first.
AskVoxlaModel::AskVoxlaModel(const std::string& persistentDataPath,
                             std::shared_ptr<const model::Backend> backend)
    : AskVoxlaDirPath(persistentDataPath + AskVoxlaDirName),
      AskVoxlaFilePath(AskVoxlaDirPath + AskVoxlaFileName), _backend(std::move(backend))
{}

bool AskVoxlaModel::HasCache() const
{
    return !AskVoxlaDirPath.empty() && !AskVoxlaFilePath.empty() &&
           platform::ObjectGraphSerializer::Exists(AskVoxlaFilePath);
}

bool AskVoxlaModel::LoadFromCache()
{
    if (!HasCache())
        return false;
    // A damaged file (a crash while an older version wrote it) is no cache: the screen fetches anew.
    AskVoxlaModel kept;
    if (!platform::ObjectGraphSerializer::ReadInto(AskVoxlaFilePath, kept))
        return false;
    // The two paths are not taken over, so the model goes on using the folder it was built with.
    VirtualCoaches = kept.VirtualCoaches;
    Guidelines = kept.Guidelines;
    VirtualCoachNotes = kept.VirtualCoachNotes;
    UserMissionData = std::move(kept.UserMissionData);
    CurrentGroup = kept.CurrentGroup;
    return true;
}

bool AskVoxlaModel::SaveData() const
{
    if (auto status = platform::Directory::Create(AskVoxlaDirPath); !status) {
        engine::Debug::LogError("Cannot save the knowledge base: " + status.error());
        return false;
    }
    return platform::ObjectGraphSerializer::Keep(AskVoxlaFilePath, *this, "Cannot save the knowledge base: ")
        .ok();
}

void AskVoxlaModel::CopyFrom(const AskVoxlaModel& askVoxlaModel, bool includeCurrentGroup)
{
    VirtualCoaches = askVoxlaModel.VirtualCoaches;
    Guidelines = askVoxlaModel.Guidelines;
    VirtualCoachNotes = askVoxlaModel.VirtualCoachNotes;
    UserMissionData = askVoxlaModel.UserMissionData;
    // Without this, CurrentGroup still points at the group it had, which may no longer be one of
    // the three just replaced.
    if (includeCurrentGroup)
        CurrentGroup = askVoxlaModel.CurrentGroup;
}

platform::Status AskVoxlaModel::ReadGroup(std::shared_ptr<AskVoxlaGroupModel>& group,
                                          const nlohmann::json& in)
{
    if (in.is_null())
        return platform::Status::Ok();
    // Only Items comes from the answer. GroupType and GroupName keep their defaults, so each group
    // read here is a VirtualCoaching one without a name until its owner sets them.
    auto read = std::make_shared<AskVoxlaGroupModel>();
    if (auto status = platform::json::JsonRecord::ReadValue(in, read->Items); !status)
        return status;
    group = std::move(read);
    return platform::Status::Ok();
}

std::shared_ptr<AskVoxlaModel> AskVoxlaModel::ParseAnswer(const std::string& answer)
{
    auto model = std::make_shared<AskVoxlaModel>();
    if (auto status = platform::json::JsonRecord::Parse(answer, *model); !status)
        throw std::runtime_error("Not a knowledge-base answer: " + status.error());
    return model;
}

engine::rx::Observable<AskVoxlaModel*> AskVoxlaModel::RefreshFromBackend(const std::string& userId)
{
    // Runs before the backend check, so cached groups are in place even when the refresh then
    // fails.
    const bool hadCache = LoadFromCache();
    if (!_backend)
        return engine::rx::Observable<AskVoxlaModel*>::Throw(model::BackendUnavailable());
    auto self = _weakFactory.GetWeakPtr();
    return _backend->Get(_backend->GetAskVoxlaData(model::UrlText::EscapeUserId(userId)))
        .Select([self, hadCache](const std::string& answer) {
            // Parsed before the model is touched: an unreadable answer throws here and neither the
            // groups nor the cache file change.
            auto read = ParseAnswer(answer);
            auto* model = self.Get();
            if (!model)
                throw std::runtime_error("The knowledge base is gone");
            // The trainee's last group stays when the cache had one; the answer's otherwise.
            model->CopyFrom(*read, !hadCache);
            model->SaveData();
            return model;
        });
}
