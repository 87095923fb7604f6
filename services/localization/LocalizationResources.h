#pragma once

#include "platform/Status.h"

#include <string>
#include <string_view>

namespace platform {
class LocalizationTable;
}

// The application's own text files: one JSON object of key to text per language, named by the
// language code ("en-US.json", "zh-CN.json") in one folder.
class LocalizationResources {
public:
    // Loads every ".json" file of the folder into the table under its code. Fails, naming the
    // file, on the first file that is not such an object; files loaded before it stay loaded.
    static platform::Status LoadFolder(platform::LocalizationTable& table, const std::string& folder);
    // One language's file text.
    static platform::Status LoadLanguage(platform::LocalizationTable& table, const std::string& languageCode,
                                         std::string_view json);
};
