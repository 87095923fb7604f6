#pragma once

#include "model/records/MissionItemModel.h"
#include "model/records/ModelBase.h"
#include "platform/Status.h"
#include "platform/files/Path.h"

#include <memory>
#include <string>
#include <vector>

// The missions of one module. Its cache file name is built exactly as earlier caches were
// named: the folder text and the file name run together, without a separator.
struct MissionsModel : ModelBase {
    std::vector<std::shared_ptr<MissionItemModel>> listMissionModel;
    std::string SaveFileName;
    std::string MissionsDirPath;
    std::string MissionsFilePath;

    MissionsModel() = default;
    MissionsModel(const std::string& dataPath, const std::string& fileName)
        : MissionsDirPath{dataPath + "/combinedModules/Assets"}
    {
        // The name comes from a module's tag: one that would leave the folder gives no cache file.
        if (!fileName.empty() && platform::Path::IsSafeComponent("Assets" + fileName))
            MissionsFilePath = MissionsDirPath + fileName;
    }

    // True when both paths are set and the cache file exists.
    bool HasCache() const;
    // Takes only the missions of the cache file; false without a usable one.
    bool LoadFromCache();
    // Creates the folder, then replaces the cache file atomically.
    platform::Status SaveData() const;

    // The paths are this device's own: never taken from JSON.
    VOXLA_RECORD(MissionsModel, VOXLA_BASE(ModelBase), VOXLA_FIELD(listMissionModel),
                 VOXLA_FIELD_F(SaveFileName, platform::json::NoJsonRead),
                 VOXLA_FIELD_F(MissionsDirPath, platform::json::NoJsonRead),
                 VOXLA_FIELD_F(MissionsFilePath, platform::json::NoJsonRead))
};
