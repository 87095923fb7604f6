#pragma once

#include "helpernet/json/JSONSerializationMode.h"
#include "helpernet/json/JsonValue.h"
#include "helpernet/reflect/Visibility.h"

#include <functional>
#include <optional>
#include <string>

namespace ZarvoHelper::Net {
class JSONTypeDeserializer;
}

namespace ZarvoHelper {

// One registered property or field of a record, with type-erased access for the JSON writer and
// mapper. The object pointers are the record the member belongs to (adjusted for bases).
struct MemberInfo {
    std::string Name;
    std::string TypeName;
    bool IsProperty{true};
    // A property's getter, or a field's own visibility; nullopt: a property without a getter.
    std::optional<Visibility> Getter{Visibility::Public};
    // nullopt: read-only.
    std::optional<Visibility> Setter{Visibility::Public};
    int IndexParameters{0};
    // Its declared type is reflection machinery, a type descriptor, a text writer or a byte stream.
    bool MachineryType{false};

    std::function<void(const void* record, std::string& out, Net::JSONSerializationMode)> Write;
    // Maps the value (none gives the member's empty value) and stores it; throws JsonException.
    std::function<void(void* record, const Net::JsonValue& value)> Assign;
    // Reads the member's value straight from the text (none gives its empty value) and stores it.
    std::function<void(void* record, Net::JSONTypeDeserializer& reader, int depth)> ReadDirect;
};

} // namespace ZarvoHelper
