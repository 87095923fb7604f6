#include "model/actionlearning/ActionLearningModel.h"

#include "engine/Debug.h"
#include "foundation/web/WebRequestHelper.h"
#include "platform/files/Directory.h"
#include "platform/files/File.h"
#include "platform/json/JsonRecord.h"
#include "platform/serialize/ObjectGraphSerializer.h"
#include "services/ApiService.h"

#include <stdexcept>

ActionLearningModel::ActionLearningModel(const std::string& persistentDataPath)
    : ActionLearningDirPath(persistentDataPath + ActionLearningDirName),
      ActionLearningFilePath(ActionLearningDirPath + ActionLearningFileName)
{
}

bool ActionLearningModel::HasCache() const
{
    return !ActionLearningDirPath.empty() && !ActionLearningFilePath.empty() &&
           platform::File::Exists(ActionLearningFilePath);
}

bool ActionLearningModel::LoadFromCache()
{
    if (!HasCache())
        return false;
    auto kept = platform::ObjectGraphSerializer::Read<ActionLearningModel>(ActionLearningFilePath);
    if (!kept)
        return false;
    Task0 = kept->Task0;
    ActionModules = std::move(kept->ActionModules);
    CurrentActionLearning = kept->CurrentActionLearning;
    return true;
}

platform::Status ActionLearningModel::SaveData() const
{
    auto status = platform::Directory::Create(ActionLearningDirPath);
    if (status)
        status = platform::ObjectGraphSerializer::Write(ActionLearningFilePath, *this);
    if (!status)
        engine::Debug::LogError("Cannot save action learning: " + status.error());
    return status;
}

std::shared_ptr<ActionLearningModel> ActionLearningModel::ParseAnswer(const std::string& answer)
{
    auto model = std::make_shared<ActionLearningModel>();
    if (auto status = platform::json::JsonRecord::Parse(answer, *model); !status)
        throw std::runtime_error("Not an action-learning answer: " + status.error());
    return model;
}

void ActionLearningModel::TakeAnswer(const ActionLearningModel& answer, bool hadCache)
{
    if (!hadCache) {
        Task0 = answer.Task0;
        ActionModules = answer.ActionModules;
        return;
    }
    if (!answer.Task0)
        return;
    if (!Task0)
        Task0 = std::make_shared<TaskItemModel>();
    Task0->TaskId = answer.Task0->TaskId;
    Task0->Completed = answer.Task0->Completed;
}

engine::rx::Observable<bool> ActionLearningModel::RefreshFromBackend(const std::string& userId)
{
    const bool hadCache = LoadFromCache();
    auto* api = ApiService::Instance();
    if (!api)
        return engine::rx::Observable<bool>::Throw(std::runtime_error("No backend client"));
    std::weak_ptr<ActionLearningModel> self = weak_from_this();
    return WebRequestHelper::Get(api->GetLearningModules(ApiService::EscapeUserId(userId)),
                                 api->AuthorizationHeader())
        .Select([self, hadCache](const std::string& text) {
            auto answer = ParseAnswer(text);
            auto model = self.lock();
            if (!model)
                throw std::runtime_error("Action learning is gone");
            model->TakeAnswer(*answer, hadCache);
            if (!hadCache) {
                if (auto status = model->SaveData(); !status)
                    throw std::runtime_error(status.error());
            }
            return hadCache;
        });
}
