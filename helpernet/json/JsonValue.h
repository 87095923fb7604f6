#pragma once

#include "helpernet/json/Decimal.h"

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ZarvoHelper::Net {

// The untyped tree that the reader produces: none, a boolean, a number (decimal, 32-bit float or
// 64-bit double), text, a list or a map with unique, case-sensitive keys.
class JsonValue {
public:
    enum class Kind { None, Bool, Decimal, Float, Double, Text, List, Map };
    using List = std::vector<JsonValue>;
    using Map = std::map<std::string, JsonValue>;

    JsonValue() = default;
    JsonValue(std::nullptr_t) {}
    JsonValue(bool b) : _value(b) {}
    JsonValue(Decimal d) : _value(d) {}
    JsonValue(float f) : _value(f) {}
    JsonValue(double d) : _value(d) {}
    JsonValue(std::string s) : _value(std::move(s)) {}
    JsonValue(const char* s) : _value(std::string(s)) {}
    JsonValue(List l) : _value(std::move(l)) {}
    JsonValue(Map m) : _value(std::move(m)) {}

    // A number read from quoted text keeps that text, so a text target receives it unchanged.
    static JsonValue QuotedNumber(JsonValue number, std::string text);

    Kind kind() const { return static_cast<Kind>(_value.index()); }
    bool IsNone() const { return kind() == Kind::None; }
    bool IsNumber() const { return kind() == Kind::Decimal || kind() == Kind::Float || kind() == Kind::Double; }

    bool AsBool() const { return std::get<bool>(_value); }
    const Decimal& AsDecimal() const { return std::get<Decimal>(_value); }
    float AsFloat() const { return std::get<float>(_value); }
    double AsDouble() const { return std::get<double>(_value); }
    const std::string& AsText() const { return std::get<std::string>(_value); }
    const List& AsList() const { return std::get<List>(_value); }
    List& AsList() { return std::get<List>(_value); }
    const Map& AsMap() const { return std::get<Map>(_value); }
    Map& AsMap() { return std::get<Map>(_value); }

    // The text a quoted number came from, when it came from one.
    const std::optional<std::string>& QuotedText() const { return _quoted; }

    // The member of a map, or nullptr (also when this is no map).
    const JsonValue* Find(const std::string& key) const;

    bool operator==(const JsonValue& other) const { return _value == other._value; }

private:
    std::variant<std::monostate, bool, Decimal, float, double, std::string, List, Map> _value;
    std::optional<std::string> _quoted;
};

} // namespace ZarvoHelper::Net
