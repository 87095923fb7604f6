#pragma once

#include "helpernet/json/JSON.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace ZarvoHelper {

// Reads and writes the device's preference store under keys prefixed with a scope, so several
// users of the store do not collide. JSON values go through the helper library's JSON format.
// Writes are kept as the store keeps them; nothing here asks it to save.
class PreferencesHelper {
public:
    // The accessor for one scope (none: keys are used as given).
    class ScopeIO {
    public:
        std::optional<std::string> scope;

        explicit ScopeIO(std::optional<std::string> scopeText) : scope(std::move(scopeText)) {}

        // The stored key: with a scope, scope and key joined and read as a format without
        // arguments ("{{" -> "{", "}}" -> "}"); a placeholder or a lone brace throws
        // std::invalid_argument before anything is read or written.
        std::string Key(std::string_view key) const;

        void WriteString(std::string_view key, std::string val) const;
        std::string ReadString(std::string_view key) const;
        void WriteInt(std::string_view key, int32_t val) const;
        int32_t ReadInt(std::string_view key) const;
        void WriteFloat(std::string_view key, float val) const;
        float ReadFloat(std::string_view key) const;

        template <class T> void WriteJson(std::string_view key, const T& obj) const
        {
            std::string stored = Key(key);
            WriteStored(stored, Net::JSON::Serialize(obj));
        }
        // None for a key never written (the reading of empty text).
        template <class T> std::optional<T> ReadJson(std::string_view key) const
        {
            return Net::JSON::Deserialize<T>(ReadStored(Key(key)));
        }

    private:
        static void WriteStored(const std::string& key, std::string text);
        static std::string ReadStored(const std::string& key);
    };

    static ScopeIO IO(std::optional<std::string> scope) { return ScopeIO(std::move(scope)); }
};

} // namespace ZarvoHelper
