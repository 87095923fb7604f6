/*
 * Keeps one module's mission list in a cache file between runs. Loading gives back true with the
 * list replaced, or false so that the owner can download; saving makes the folder first and then
 * writes the whole record.
 */
#include "model/records/MissionsModel.h"

#include "engine/Debug.h"
#include "platform/files/Directory.h"
#include "platform/files/File.h"
#include "platform/serialize/ObjectGraphSerializer.h"

bool MissionsModel::HasCache() const
{
    return !MissionsDirPath.empty() && !MissionsFilePath.empty() &&
           platform::ObjectGraphSerializer::Exists(MissionsFilePath);
}

bool MissionsModel::LoadFromCache()
{
    if (!HasCache())
        return false;
    auto cached = platform::ObjectGraphSerializer::Read<MissionsModel>(MissionsFilePath);
    if (!cached) {
        // A damaged or foreign file is no cache: the owner downloads instead, and its save
        // replaces a file that could not be removed here.
        (void)platform::File::Delete(MissionsFilePath);
        return false;
    }
    // Just the list is moved out of the read record, so this object's own paths stay as they were.
    listMissionModel = std::move(cached->listMissionModel);
    return true;
}

platform::Status MissionsModel::SaveData() const
{
    if (MissionsFilePath.empty())
        return platform::Status::Fail("The missions model has no cache file");
    // The file name is glued to the folder text, so the file lies beside this folder, in a parent
    // that exists once the folder does.
    if (auto status = platform::Directory::Create(MissionsDirPath); !status) {
        engine::Debug::LogError("E90314101: The missions folder could not be created: " + status.error());
        return status;
    }
    return platform::ObjectGraphSerializer::Keep(MissionsFilePath, *this,
                                                 "E90314102: The missions cache could not be written: ");
}
