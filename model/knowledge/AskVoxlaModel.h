#pragma once

#include "engine/WeakFactory.h"
#include "engine/rx/Rx.h"
#include "model/knowledge/AskVoxlaGroupModel.h"
#include "model/ports/Backend.h"
#include "model/records/ModelBase.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

// The trainee's knowledge base: three groups of items, the group opened last and the trainee's
// saved mission data per mission-data id. It holds, copies, loads and saves; the knowledge-base
// screen fills it (RefreshFromBackend is that road). Main loop only.
class AskVoxlaModel : public ModelBase {
public:
    static constexpr const char* AskVoxlaDirName = "/askVoxla/";
    static constexpr const char* AskVoxlaFileName = "askVoxla.zarvo";
    static constexpr const char* GuidelineDirName = "Guidelines";

    // Without a data folder, as the JSON reader and the cache reader make it.
    AskVoxlaModel() = default;
    AskVoxlaModel(const std::string& persistentDataPath, std::shared_ptr<const model::Backend> backend);
    AskVoxlaModel(const AskVoxlaModel&) = delete;
    AskVoxlaModel& operator=(const AskVoxlaModel&) = delete;

    std::string AskVoxlaDirPath;
    std::string AskVoxlaFilePath;
    std::shared_ptr<AskVoxlaGroupModel> VirtualCoaches;
    std::shared_ptr<AskVoxlaGroupModel> Guidelines;
    std::shared_ptr<AskVoxlaGroupModel> VirtualCoachNotes;
    // The same object as one of the three after a selection.
    std::shared_ptr<AskVoxlaGroupModel> CurrentGroup;
    std::map<int32_t, std::string> UserMissionData;

    bool HasCache() const;
    // False without a usable cache (a damaged or foreign file counts as none), and nothing changes.
    bool LoadFromCache();
    // Replaces the cache file atomically; a failure is logged at error level and reported.
    bool SaveData() const;
    // The groups are shared, not copied.
    void CopyFrom(const AskVoxlaModel& askVoxlaModel, bool includeCurrentGroup);

    // The knowledge-base answer, read whole; throws std::runtime_error for one that is not.
    static std::shared_ptr<AskVoxlaModel> ParseAnswer(const std::string& answer);
    // Loads the cache, fetches the answer and takes it (all but the current group when there was
    // a cache), then saves. Yields the model once saved; a failed request or answer changes nothing.
    // The answer is dropped when the model has gone.
    engine::rx::Observable<AskVoxlaModel*> RefreshFromBackend(const std::string& userId);
    // A file the knowledge base opens or keeps (a guideline's PDF, a coaching file), fetched
    // without a token.
    static engine::rx::Observable<model::Backend::Request> DownloadFile(const std::string& url)
    {
        return model::Backend::Download(url);
    }

    VOXLA_RECORD(AskVoxlaModel, VOXLA_BASE(ModelBase), VOXLA_FIELD_F(AskVoxlaDirPath, platform::json::NoJson),
                 VOXLA_FIELD_F(AskVoxlaFilePath, platform::json::NoJson),
                 VOXLA_READ_WITH(VirtualCoaches, 0, &AskVoxlaModel::ReadVirtualCoaches),
                 VOXLA_READ_WITH(Guidelines, 0, &AskVoxlaModel::ReadGuidelines),
                 VOXLA_READ_WITH(VirtualCoachNotes, 0, &AskVoxlaModel::ReadVirtualCoachNotes),
                 VOXLA_READ_WITH(CurrentGroup, 0, &AskVoxlaModel::ReadCurrentGroup),
                 VOXLA_FIELD(UserMissionData))

private:
    // The backend sends each group as a plain array of items.
    static platform::Status ReadGroup(std::shared_ptr<AskVoxlaGroupModel>& group, const nlohmann::json& in);
    static platform::Status ReadVirtualCoaches(AskVoxlaModel& m, const nlohmann::json& in)
    {
        return ReadGroup(m.VirtualCoaches, in);
    }
    static platform::Status ReadGuidelines(AskVoxlaModel& m, const nlohmann::json& in)
    {
        return ReadGroup(m.Guidelines, in);
    }
    static platform::Status ReadVirtualCoachNotes(AskVoxlaModel& m, const nlohmann::json& in)
    {
        return ReadGroup(m.VirtualCoachNotes, in);
    }
    static platform::Status ReadCurrentGroup(AskVoxlaModel& m, const nlohmann::json& in)
    {
        return ReadGroup(m.CurrentGroup, in);
    }

    std::shared_ptr<const model::Backend> _backend;
    engine::WeakFactory<AskVoxlaModel> _weakFactory{this};
};
