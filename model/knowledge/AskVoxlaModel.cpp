#include "model/knowledge/AskVoxlaModel.h"

#include "engine/Debug.h"
#include "foundation/web/WebRequestHelper.h"
#include "platform/files/Directory.h"
#include "platform/files/File.h"
#include "platform/json/JsonRecord.h"
#include "platform/serialize/ObjectGraphSerializer.h"
#include "services/ApiService.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

AskVoxlaModel::AskVoxlaModel(const std::string& persistentDataPath)
    : AskVoxlaDirPath(persistentDataPath + AskVoxlaDirName), AskVoxlaFilePath(AskVoxlaDirPath + AskVoxlaFileName)
{
}

bool AskVoxlaModel::HasCache() const
{
    return !AskVoxlaDirPath.empty() && !AskVoxlaFilePath.empty() && platform::File::Exists(AskVoxlaFilePath);
}

bool AskVoxlaModel::LoadFromCache()
{
    if (!HasCache())
        return false;
    // A damaged file (a crash while an older version wrote it) is no cache: the screen fetches anew.
    auto kept = platform::ObjectGraphSerializer::Read<AskVoxlaModel>(AskVoxlaFilePath);
    if (!kept)
        return false;
    VirtualCoaches = kept->VirtualCoaches;
    Guidelines = kept->Guidelines;
    VirtualCoachNotes = kept->VirtualCoachNotes;
    UserMissionData = std::move(kept->UserMissionData);
    CurrentGroup = kept->CurrentGroup;
    return true;
}

bool AskVoxlaModel::SaveData() const
{
    if (auto status = platform::Directory::Create(AskVoxlaDirPath); !status) {
        engine::Debug::LogError("Cannot save the knowledge base: " + status.error());
        return false;
    }
    if (auto status = platform::ObjectGraphSerializer::Write(AskVoxlaFilePath, *this); !status) {
        engine::Debug::LogError("Cannot save the knowledge base: " + status.error());
        return false;
    }
    return true;
}

void AskVoxlaModel::CopyFrom(const AskVoxlaModel& askVoxlaModel, bool includeCurrentGroup)
{
    VirtualCoaches = askVoxlaModel.VirtualCoaches;
    Guidelines = askVoxlaModel.Guidelines;
    VirtualCoachNotes = askVoxlaModel.VirtualCoachNotes;
    UserMissionData = askVoxlaModel.UserMissionData;
    if (includeCurrentGroup)
        CurrentGroup = askVoxlaModel.CurrentGroup;
}

platform::Status AskVoxlaModel::ReadGroup(std::shared_ptr<AskVoxlaGroupModel>& group, const nlohmann::json& in)
{
    if (in.is_null())
        return platform::Status::Ok();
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

engine::rx::Observable<std::shared_ptr<AskVoxlaModel>> AskVoxlaModel::RefreshFromBackend(const std::string& userId)
{
    const bool hadCache = LoadFromCache();
    auto* api = ApiService::Instance();
    if (!api)
        return engine::rx::Observable<std::shared_ptr<AskVoxlaModel>>::Throw(
            std::runtime_error("No backend client"));
    std::weak_ptr<AskVoxlaModel> self = weak_from_this();
    return WebRequestHelper::Get(api->GetAskVoxlaData(ApiService::EscapeUserId(userId)), api->AuthorizationHeader())
        .Select([self, hadCache](const std::string& answer) {
            auto read = ParseAnswer(answer);
            auto model = self.lock();
            if (!model)
                throw std::runtime_error("The knowledge base is gone");
            // The trainee's last group stays when the cache had one; the answer's otherwise.
            model->CopyFrom(*read, !hadCache);
            model->SaveData();
            return model;
        });
}
