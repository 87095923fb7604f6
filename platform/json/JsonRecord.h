#pragma once

#include "platform/json/detail/Codec.h"
#include "platform/json/detail/TextCodec.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::json {

// Reading and writing declared records as the backend sends and takes them.
// Reading: keys match declared names ignoring case, unknown keys are ignored, missing keys and
// nulls keep the defaults. A value of the wrong kind fails the read with the path of the value;
// the record may then be partly filled, so callers read into a fresh record.
// Writing: declared names, declaration order, absent texts and objects as null.
class JsonRecord {
public:
    template <Record T> static Status Read(const nlohmann::json& in, T& out)
    {
        detail::ReadContext ctx;
        ctx.mode = detail::Mode::Json;
        return detail::ReadFields<T>(in, out, ctx, 0);
    }

    // The same reading from the text itself: no tree of the text is built beside the record, and
    // what the record does not declare is passed over where it lies. A text a tree parse would
    // refuse fails as "not valid JSON" before anything is read.
    template <Record T> static Status Parse(std::string_view text, T& out)
    {
        auto value = detail::CheckedValue(text);
        if (!value)
            return Status::Fail("not valid JSON");
        detail::ReadContext ctx;
        ctx.mode = detail::Mode::Json;
        return detail::ReadTextFields<T>(*value, out, ctx);
    }

    // Any readable value: a record, a list of records, a map...
    template <class V> static Status ReadValue(const nlohmann::json& in, V& out, uint32_t flags = 0)
    {
        detail::ReadContext ctx;
        ctx.mode = detail::Mode::Json;
        return detail::ReadValue<V, TypeList<>>(in, out, ctx, flags);
    }

    // The records of a text that must be a JSON array; a null entry names no record and is dropped.
    // `out` changes only when the whole list reads.
    template <Record T> static Status ParseList(std::string_view text, std::vector<std::shared_ptr<T>>& out)
    {
        auto tree = nlohmann::json::parse(text, nullptr, false);
        if (tree.is_discarded())
            return Status::Fail("not valid JSON");
        if (!tree.is_array())
            return Status::Fail("not a JSON array");
        std::vector<std::shared_ptr<T>> list;
        if (auto status = ReadValue(tree, list); !status)
            return status;
        std::erase(list, nullptr);
        out = std::move(list);
        return Status::Ok();
    }

    template <class V> static nlohmann::ordered_json ToJson(const V& value)
    {
        detail::WriteContext ctx;
        ctx.mode = detail::Mode::Json;
        nlohmann::ordered_json out;
        detail::WriteValue<V, TypeList<>>(value, out, ctx);
        return out;
    }

    // Compact text, UTF-8 as is; invalid UTF-8 in a text is replaced rather than thrown over.
    template <class V> static std::string Write(const V& value) { return Dump(ToJson(value)); }

    // indent < 0: compact. Otherwise one member per line, `indent` blanks a level, "key": value.
    static std::string Dump(const nlohmann::ordered_json& tree, int indent = -1)
    {
        return tree.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    }
};

} // namespace platform::json
