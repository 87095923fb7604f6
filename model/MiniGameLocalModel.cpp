/*
 * Finds a game kind's scene and icon by a linear search, and loads the table behind it from a JSON
 * file.
 */
#include "model/MiniGameLocalModel.h"

#include "platform/files/File.h"
#include "platform/json/JsonRecord.h"

namespace {

// The file's outer object, with the entries under its Models key.
struct TableFile {
    std::vector<MiniGameLocalModel::MiniGameReference> Models;
    VOXLA_RECORD(TableFile, VOXLA_FIELD(Models))
};

} // namespace

const MiniGameLocalModel::MiniGameReference*
MiniGameLocalModel::GetMiniGameData(GameTypeDefine gameType) const
{
    // Entries are taken by reference: the returned pointer refers into Models and holds until that
    // list changes.
    for (auto& entry : Models) {
        if (entry.GameType == gameType)
            return &entry;
    }
    return nullptr;
}

const std::string* MiniGameLocalModel::GetGameIcon(GameTypeDefine gameType) const
{
    auto* entry = GetMiniGameData(gameType);
    return entry ? &entry->Icon : nullptr;
}

platform::Status MiniGameLocalModel::ReadTable(std::string_view path, std::vector<MiniGameReference>& out)
{
    std::string error;
    auto text = platform::File::ReadAllText(path, &error);
    if (!text)
        return platform::Status::Fail("Cannot read the game scene table: " + error);
    TableFile table;
    if (auto status = platform::json::JsonRecord::Parse(*text, table); !status)
        return platform::Status::Fail("Bad game scene table " + std::string{path} + ": " + status.error());
    // Reached after a complete parse, so a failed read leaves out untouched.
    out = std::move(table.Models);
    return platform::Status::Ok();
}
