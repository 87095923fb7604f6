#pragma once

#include "helpernet/json/DateTime.h"
#include "helpernet/json/Decimal.h"
#include "helpernet/json/JSONDeserializer.h"
#include "helpernet/json/JsonException.h"
#include "helpernet/json/JsonTraits.h"
#include "helpernet/json/NumberFormat.h"
#include "helpernet/reflect/TypeRegistry.h"
#include "platform/culture/DateTime.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ZarvoHelper::Net {

// Reads text straight into a typed value, without the untyped tree. A record takes only its
// registered public properties that have a public setter (fields are never filled); numbers are
// parsed strictly, with the invariant conventions, for their target type. Throws JsonException on
// text it cannot read and on a value its target cannot hold.
class JSONTypeDeserializer {
public:
    static constexpr int kMaxDepth = JSONDeserializer::kMaxDepth;

    explicit JSONTypeDeserializer(std::string_view text) : _text(text) {}

    // A vector target reads a list of its element type, any other target a record; none when the
    // record type has no parameterless constructor.
    template <class T> std::optional<T> Deserialize();

    // The value at the position read for T (after white space); none for null and for tokens
    // that T does not take. Used by the registered members' readers.
    template <class T> std::optional<T> ReadValue(int depth);

private:
    struct Dropped {};

    template <class T> std::optional<T> ReadRecord(int depth);
    template <class E> std::vector<E> ReadList(int depth);
    // Steps past the opening bracket; true when only white space comes before the closing one
    // (which is then stepped past as well).
    bool OpenEmpty(int depth, char close);
    const MemberInfo* FindProperty(const TypeDescriptor& type, const std::string& key) const;
    std::string ReadKey();
    std::string ReadQuotedText();
    std::string_view ReadToken();
    template <class T> static std::optional<T> ParseNumber(std::string_view token);
    static std::optional<int64_t> ParseSigned(std::string_view token);
    static std::optional<uint64_t> ParseUnsigned(std::string_view token);
    [[noreturn]] static void CannotHold(const char* what, const char* target);
    bool MoveNext();
    void SkipWhiteSpace();
    bool AtEnd() const { return _pos >= _text.size(); }

    std::string_view _text;
    size_t _pos{0};
};

template <class T> std::optional<T> JSONTypeDeserializer::Deserialize()
{
    _pos = 0;
    SkipWhiteSpace();
    if (AtEnd())
        throw JsonException("Empty JSON text");
    // The opening bracket is checked, so other text is an error rather than a misread.
    constexpr char open = detail::IsVector<T>::value ? '[' : '{';
    if (_text[_pos] != open)
        throw JsonException(std::string("Expected '") + open + "' at the start of the JSON text");
    return ReadValue<T>(0);
}

template <class T> std::optional<T> JSONTypeDeserializer::ReadValue(int depth)
{
    using U = std::remove_cvref_t<T>;
    if constexpr (detail::IsOptional<U>::value) {
        // Always engaged: an optional target holds none as a value.
        return U(ReadValue<typename U::value_type>(depth));
    } else if constexpr (detail::IsSharedPtr<U>::value) {
        using E = typename U::element_type;
        if constexpr (!std::is_move_constructible_v<E>) {
            // A list here reads as an array, which such a collection (one with events) cannot take.
            SkipWhiteSpace();
            if (_text.substr(_pos, 4) != "null")
                CannotHold("a value", "a collection that cannot be replaced");
            ReadToken();
            return std::nullopt;
        } else {
            auto value = ReadValue<E>(depth);
            if (!value)
                return std::nullopt;
            return std::make_shared<E>(std::move(*value));
        }
    } else {
        SkipWhiteSpace();
        if (AtEnd())
            throw JsonException("Unexpected end of JSON text");
        char c = _text[_pos];
        if (c == '[') {
            if constexpr (detail::IsVector<U>::value) {
                return ReadList<typename U::value_type>(depth + 1);
            } else if constexpr (std::is_same_v<U, Dropped>) {
                ReadList<Dropped>(depth + 1);
                return std::nullopt;
            } else {
                CannotHold("a list", "this member");
            }
        }
        if (c == '{') {
            if constexpr (std::is_same_v<U, Dropped> || (Described<U> && !detail::IsVector<U>::value))
                return ReadRecord<U>(depth + 1);
            else
                CannotHold("a record", "this member");
        }
        if (c == '"') {
            std::string text = ReadQuotedText();
            if constexpr (std::is_same_v<U, std::string>) {
                // Text stays text, also when it reads as a date.
                return text;
            } else if constexpr (std::is_same_v<U, Dropped>) {
                return std::nullopt;
            } else if constexpr (std::is_same_v<U, DateTime> || std::is_same_v<U, platform::DateTime>) {
                auto date = DateTime::Parse(text);
                if (!date)
                    CannotHold("a text", "a date");
                if constexpr (std::is_same_v<U, DateTime>)
                    return *date;
                else
                    return platform::DateTime{date->Ticks()};
            } else {
                CannotHold("a text", "this member");
            }
        }
        std::string_view token = ReadToken();
        if (token == "null")
            return std::nullopt;
        if (token == "true" || token == "false") {
            if constexpr (std::is_same_v<U, bool>)
                return token == "true";
            else if constexpr (std::is_same_v<U, Dropped>)
                return std::nullopt;
            else
                CannotHold("a boolean", "this member");
        }
        if constexpr (std::is_same_v<U, int32_t> || std::is_same_v<U, uint32_t> ||
                      std::is_same_v<U, int16_t> || std::is_same_v<U, uint16_t> ||
                      std::is_same_v<U, int64_t> || std::is_same_v<U, uint64_t> ||
                      std::is_same_v<U, Decimal> || std::is_same_v<U, double> || std::is_same_v<U, float>) {
            if (auto n = ParseNumber<U>(token))
                return *n;
            throw JsonException("The token '" + std::string(token) + "' is no number of its member's type");
        }
        return std::nullopt;
    }
}

template <class T> std::optional<T> JSONTypeDeserializer::ReadRecord(int depth)
{
    if (OpenEmpty(depth, '}')) {
        if constexpr (std::is_default_constructible_v<T>)
            return T{};
        else
            return std::nullopt;
    }
    if constexpr (std::is_same_v<T, Dropped> || !std::is_default_constructible_v<T>) {
        // Read so the text after it stays in step, then dropped.
        do {
            ReadKey();
            ReadValue<Dropped>(depth);
        } while (MoveNext());
        return std::nullopt;
    } else {
        T record{};
        const TypeDescriptor& type = TypeRegistry::Of<T>();
        do {
            std::string key = ReadKey();
            if (const MemberInfo* m = FindProperty(type, key))
                m->ReadDirect(&record, *this, depth);
            else
                ReadValue<Dropped>(depth);
        } while (MoveNext());
        return record;
    }
}

template <class E> std::vector<E> JSONTypeDeserializer::ReadList(int depth)
{
    std::vector<E> list;
    if (OpenEmpty(depth, ']'))
        return list;
    do {
        // An array drops none elements; a list of optionals keeps them.
        if (auto item = ReadValue<E>(depth))
            list.push_back(std::move(*item));
    } while (MoveNext());
    return list;
}

template <class T> std::optional<T> JSONTypeDeserializer::ParseNumber(std::string_view token)
{
    if constexpr (std::is_same_v<T, Decimal>) {
        return Decimal::Parse(token);
    } else if constexpr (std::is_same_v<T, double>) {
        return NumberFormat::ParseDouble(token);
    } else if constexpr (std::is_same_v<T, float>) {
        return NumberFormat::ParseFloat(token);
    } else if constexpr (std::is_signed_v<T>) {
        auto v = ParseSigned(token);
        if (!v || *v < std::numeric_limits<T>::min() || *v > std::numeric_limits<T>::max())
            return std::nullopt;
        return static_cast<T>(*v);
    } else {
        auto v = ParseUnsigned(token);
        if (!v || *v > std::numeric_limits<T>::max())
            return std::nullopt;
        return static_cast<T>(*v);
    }
}

} // namespace ZarvoHelper::Net

#include "helpernet/reflect/TypeBuilder.h"
