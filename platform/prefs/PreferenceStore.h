#pragma once

#include "platform/Status.h"
#include "platform/files/SnapshotWriter.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

// Strings, 32-bit integers and 32-bit floats by key, kept in one JSON file. Changes are visible at
// once; a save takes a snapshot of them all, which replaces the file atomically. The app's saves
// are written in the background, in order (`SaveInBackground`): a kill may lose the last of them,
// never leave an older snapshot over a newer one, and a clean exit (the store's end) loses none.
// The file lives outside the data folder, so wiping the data folder keeps the preferences.
class PreferenceStore {
public:
    // Loads the file when it exists. A damaged file is logged and the store starts empty; the
    // damaged file is left in place until the next Save replaces it.
    explicit PreferenceStore(std::string filePath);

    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetString(std::string_view key, std::string value);
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    void SetInt(std::string_view key, int32_t value);
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    void SetFloat(std::string_view key, float value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Takes the snapshot now and returns; the writer's thread makes it durable.
    void SaveInBackground();
    // Waits for the snapshots taken so far; the outcome of the last write.
    Status Flush() { return _writer.Flush(); }
    // Durable on return.
    Status Save();

    const std::string& filePath() const { return _filePath; }

private:
    using Value = std::variant<int32_t, std::string, float>;

    std::string _filePath;
    std::map<std::string, Value, std::less<>> _values;
    SnapshotWriter _writer;
};

} // namespace platform
