#pragma once

#include "engine/Debug.h"
#include "platform/files/File.h"
#include "platform/json/detail/Codec.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Writes a whole declared record (a model) to a ".zarvo" cache file and reads it back whole.
// Fields marked NotKept are skipped and come back as their defaults. Shared objects come back
// as one object. The file carries a versioned header, the root record's name, the payload size
// and a checksum: a truncated, damaged or foreign file reads as "no cache" with a logged reason.
class ObjectGraphSerializer {
public:
    static constexpr uint32_t FormatVersion = 1;

    template <json::Record T> static Bytes Encode(const T& root, std::string* error = nullptr)
    {
        json::detail::WriteContext ctx;
        ctx.mode = json::detail::Mode::Cache;
        nlohmann::ordered_json tree = nlohmann::ordered_json::object();
        json::detail::WriteFields<T>(root, tree, ctx);
        if (!ctx.error.empty()) {
            if (error)
                *error = ctx.error;
            return {};
        }
        return Frame(T::RecordName, nlohmann::ordered_json::to_cbor(tree));
    }

    template <json::Record T> static Status Decode(std::span<const uint8_t> bytes, T& out)
    {
        std::span<const uint8_t> payload;
        if (auto status = Unframe(bytes, T::RecordName, payload); !status)
            return status;
        if (auto status = CheckDepth(payload); !status)
            return status;
        nlohmann::json tree;
        try {
            tree = nlohmann::json::from_cbor(payload.begin(), payload.end(), true, false);
        } catch (const nlohmann::json::exception&) {
            // Some faults (an array claiming more items than memory holds) throw even so.
            return Status::Fail("damaged payload");
        }
        if (tree.is_discarded())
            return Status::Fail("damaged payload");
        json::detail::ReadContext ctx;
        ctx.mode = json::detail::Mode::Cache;
        return json::detail::ReadFields<T>(tree, out, ctx, 0);
    }

    // Creates the folder, then replaces the file atomically.
    template <json::Record T> static Status Write(std::string_view path, const T& root)
    {
        std::string error;
        auto bytes = Encode(root, &error);
        if (bytes.empty())
            return Status::Fail("Cannot keep " + std::string{T::RecordName} + ": " + error);
        return WriteFile(path, bytes);
    }

    // Hands the record's bytes to the running engine's write-behind, which creates the folder and
    // replaces the file atomically off the main loop (without an engine, here and now). A failure
    // is logged after `failure` ("Cannot save badges: "); one known at once is also returned.
    template <json::Record T> static Status Keep(std::string_view path, const T& root, std::string failure)
    {
        std::string error;
        auto bytes = Encode(root, &error);
        if (bytes.empty()) {
            auto failed = Status::Fail("Cannot keep " + std::string{T::RecordName} + ": " + error);
            engine::Debug::LogError(failure + failed.error());
            return failed;
        }
        return KeepFile(path, std::move(bytes), std::move(failure));
    }

    // Keep, then waits for the disk: for what a kill must not lose. An older save still waiting
    // can then never land over this one.
    template <json::Record T> static Status KeepNow(std::string_view path, const T& root, std::string failure)
    {
        if (auto status = Keep(path, root, std::move(failure)); !status)
            return status;
        return FlushFile(path);
    }

    // True when the file is there or a save of it still waits to be written.
    static bool Exists(std::string_view path);

    // The record, or nullopt when there is no usable cache (the reason is logged as a warning).
    template <json::Record T> static std::optional<T> Read(std::string_view path)
    {
        T result{};
        if (!ReadInto(path, result))
            return std::nullopt;
        return result;
    }

    // Read for records that cannot be moved (those owning a weak-handle factory): false when
    // there is no usable cache, and `out`, partly filled then, is the caller's to drop.
    template <json::Record T> static bool ReadInto(std::string_view path, T& out)
    {
        // A save not yet on disk is the newest content of the file.
        auto bytes = PendingBytes(path);
        if (!bytes) {
            if (!File::Exists(path))
                return false;
            std::string error;
            auto read = File::ReadAllBytes(path, &error);
            if (!read) {
                engine::Debug::LogWarning("No cache: " + error);
                return false;
            }
            bytes = std::make_shared<const Bytes>(std::move(*read));
        }
        if (auto status = Decode(*bytes, out); !status) {
            engine::Debug::LogWarning("No cache in '" + std::string{path} + "': " + status.error());
            return false;
        }
        return true;
    }

    // Deeper payloads are refused before decoding: the decoder recurses once per level, and a
    // crafted file could otherwise exhaust the stack at every start. Records nest a few levels.
    static constexpr size_t MaxDepth = 256;

    // The file's bytes for a payload: header, root name, size and checksum, then the payload.
    static Bytes Frame(std::string_view rootName, const std::vector<uint8_t>& payload);

private:
    static Status CheckDepth(std::span<const uint8_t> payload);
    static Status Unframe(std::span<const uint8_t> bytes, std::string_view rootName,
                          std::span<const uint8_t>& payload);
    static Status WriteFile(std::string_view path, const Bytes& bytes);
    static Status KeepFile(std::string_view path, Bytes bytes, std::string failure);
    static std::shared_ptr<const Bytes> PendingBytes(std::string_view path);
    static Status FlushFile(std::string_view path);
};

} // namespace platform
