/*
 * Fills the localisation table from a folder of JSON files. LoadFolder sorts the files and hands
 * each text to LoadLanguage, with the file's stem as the language code. The first failure ends the
 * run and comes back with the file name in front.
 */
#include "services/localization/LocalizationResources.h"

#include "platform/files/Directory.h"
#include "platform/files/File.h"
#include "platform/localization/LocalizationTable.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

platform::Status LocalizationResources::LoadLanguage(platform::LocalizationTable& table,
                                                     const std::string& languageCode, std::string_view json)
{
    // The false turns exceptions off, so malformed text comes back as a discarded value and
    // becomes a failed status.
    auto tree = nlohmann::json::parse(json, nullptr, false);
    if (tree.is_discarded() || !tree.is_object())
        return platform::Status::Fail("texts of '" + languageCode + "' are not a JSON object");
    // Collected aside and moved into the table at the end, so a value that is not a string leaves
    // that language's texts in the table untouched.
    std::map<std::string, std::string, std::less<>> texts;
    for (auto& [key, value] : tree.items()) {
        if (!value.is_string())
            return platform::Status::Fail("text of key '" + key + "' in '" + languageCode +
                                          "' is not a string");
        texts[key] = value.get<std::string>();
    }
    table.SetTexts(languageCode, std::move(texts));
    return platform::Status::Ok();
}

platform::Status LocalizationResources::LoadFolder(platform::LocalizationTable& table,
                                                   const std::string& folder)
{
    if (!platform::Directory::Exists(folder))
        return platform::Status::Fail("no localisation folder at " + folder);
    auto files = platform::Directory::GetFiles(folder);
    // Sorting fixes the load order, and with it which of several bad files is reported.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::filesystem::path path{file};
        // The match is exact and case-sensitive, so "en-US.JSON" is skipped.
        if (path.extension() != ".json")
            continue;
        std::string error;
        auto text = platform::File::ReadAllText(file, &error);
        if (!text)
            return platform::Status::Fail("cannot read " + path.filename().string() + ": " + error);
        // The stem drops just the last extension: "zh-CN.json" is loaded under "zh-CN".
        if (auto status = LoadLanguage(table, path.stem().string(), *text); !status)
            return platform::Status::Fail(path.filename().string() + ": " + status.error());
    }
    return platform::Status::Ok();
}
