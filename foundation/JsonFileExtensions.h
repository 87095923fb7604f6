#pragma once

#include "engine/Debug.h"
#include "platform/files/File.h"
#include "platform/json/JsonRecord.h"

#include <optional>
#include <string>

class JsonFileExtensions {
public:
    // None when the file is missing; otherwise a T filled from the file's JSON, fields by name.
    // A file that does not read as a T is logged and gives none.
    template <class T> static std::optional<T> ParseJsonFrom(const std::string& path)
    {
        auto text = platform::File::ReadAllText(path);
        if (!text)
            return std::nullopt;
        T value{};
        if (auto status = platform::json::JsonRecord::Parse(*text, value); !status) {
            engine::Debug::LogError("Cannot read " + path + ": " + status.error());
            return std::nullopt;
        }
        return value;
    }
};
