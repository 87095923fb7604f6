/*
 * Moves the three sign-in values between memory and one JSON file in the application's data
 * folder. Saving and clearing change memory first, so a disk failure still leaves the new state
 * for this run and comes back as a status. Loading works the other way round: the object takes the
 * file's values only after the whole text has parsed.
 */
#include "services/login/LoginModel.h"

#include "engine/Application.h"
#include "engine/Debug.h"
#include "platform/files/Directory.h"
#include "platform/files/File.h"
#include "platform/json/JsonRecord.h"

#include <nlohmann/json.hpp>

using platform::Status;

std::string LoginModel::FilePath()
{
    // The file name constant begins with its own slash, so the two parts join without a separator.
    return engine::Application::persistentDataPath() + LoginDataFile;
}

Status LoginModel::Save(std::string accessToken, std::string refreshToken, std::string regionCode)
{
    AccessToken = std::move(accessToken);
    RefreshToken = std::move(refreshToken);
    RegionCode = std::move(regionCode);
    const std::string path = FilePath();
    // When the folder cannot be created the write is skipped, and the folder's failure is the one
    // logged and returned.
    auto status = platform::Directory::Create(engine::Application::persistentDataPath());
    if (status) {
        const std::string text = platform::json::JsonRecord::Write(*this);
        status = platform::File::WriteAtomic(
            path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), 0600);
    }
    if (!status)
        engine::Debug::LogError("Cannot write the token file: " + status.error());
    return status;
}

void LoginModel::Load()
{
    const std::string path = FilePath();
    if (!platform::File::Exists(path)) {
        AccessToken.clear();
        RefreshToken.clear();
        return;
    }
    // Parsed into a separate record, so a text that fails halfway cannot leave a mix of old and
    // new values here.
    LoginModel read;
    std::string error;
    auto text = platform::File::ReadAllText(path, &error);
    Status status = text ? platform::json::JsonRecord::Parse(*text, read) : Status::Fail(error);
    if (!status) {
        // The reason names the file or the JSON path, never the file's content.
        engine::Debug::LogWarning("The token file cannot be read and is removed: " + status.error());
        // Read again at the next start, it is refused again: nothing is taken from it.
        (void)platform::File::Delete(path);
        // As with a missing file, the region is left as it was.
        AccessToken.clear();
        RefreshToken.clear();
        return;
    }
    AccessToken = std::move(read.AccessToken);
    RefreshToken = std::move(read.RefreshToken);
    RegionCode = std::move(read.RegionCode);
}

Status LoginModel::Clear()
{
    AccessToken.clear();
    RefreshToken.clear();
    RegionCode.clear();
    const std::string path = FilePath();
    auto status = platform::File::Delete(path);
    if (!status) {
        engine::Debug::LogError("Cannot delete the token file: " + status.error());
        // The result of emptying is only logged; status keeps the deletion's failure for the
        // caller.
        if (auto emptied = platform::File::Empty(path); !emptied)
            engine::Debug::LogError("The token file cannot be emptied either: " + emptied.error());
    }
    return status;
}
