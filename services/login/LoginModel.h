#pragma once

#include "platform/Status.h"
#include "platform/json/Record.h"

#include <string>

// The token record: the access and refresh tokens and the trainee's region, kept in the token file
// of the data folder as {"AccessToken":..,"RefreshToken":..,"RegionCode":..}, mode 0600, replaced
// atomically. Its values are never logged.
class LoginModel {
public:
    static constexpr const char* LoginDataFile = "/login.txt";

    std::string AccessToken;
    std::string RefreshToken;
    std::string RegionCode;

    // The data folder followed by LoginDataFile.
    static std::string FilePath();

    // Sets the three values and writes the file (and its folder when missing).
    platform::Status Save(std::string accessToken, std::string refreshToken, std::string regionCode);
    // Takes the file's values. Without a file the tokens become empty and the region stays; a
    // file that cannot be read counts as no tokens and is removed.
    void Load();
    // Empties the three values and deletes the file. A file that cannot be deleted (a folder that
    // cannot be written) is emptied in place where it can be, so no token outlives the sign-out on
    // disk; the deletion's failure is returned either way.
    platform::Status Clear();

    VOXLA_RECORD(LoginModel, VOXLA_FIELD(AccessToken), VOXLA_FIELD(RefreshToken), VOXLA_FIELD(RegionCode))
};
