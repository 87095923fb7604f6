/*
 * Builds quoted numbers and looks up map members for the untyped JSON tree.
 */
#include "helpernet/json/JsonValue.h"

namespace ZarvoHelper::Net {

JsonValue JsonValue::QuotedNumber(JsonValue number, std::string text)
{
    // operator== ignores this text, so the value still equals its unquoted twin.
    number._quoted = std::move(text);
    return number;
}

const JsonValue* JsonValue::Find(const std::string& key) const
{
    if (kind() != Kind::Map)
        return nullptr;
    const Map& map = AsMap();
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

} // namespace ZarvoHelper::Net
