#pragma once

#include "model/records/MissionItemModel.h"
#include "model/records/ModelBase.h"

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
        if (!fileName.empty())
            MissionsFilePath = MissionsDirPath + fileName;
    }

    // The paths are this device's own: never taken from JSON.
    VOXLA_RECORD(MissionsModel, VOXLA_BASE(ModelBase), VOXLA_FIELD(listMissionModel),
                 VOXLA_FIELD_F(SaveFileName, platform::json::NoJsonRead),
                 VOXLA_FIELD_F(MissionsDirPath, platform::json::NoJsonRead),
                 VOXLA_FIELD_F(MissionsFilePath, platform::json::NoJsonRead))
};
