#pragma once

#include "platform/dialogue/Field.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dialogue {

// The fields of one record in project order. Titles match exactly (case-sensitive); a missing
// field reads as empty text.
//
// Copies share one list until one of them is changed: a project's fields are read by every
// database made from it, and a screen's change to one entry copies only that entry's list.
class FieldList {
public:
    FieldList() = default;
    explicit FieldList(std::vector<Field> fields);

    const std::vector<Field>& all() const;
    const Field* Find(std::string_view title) const;
    bool Has(std::string_view title) const { return Find(title) != nullptr; }

    std::string LookupValue(std::string_view title) const;
    // True only for "true", in any case.
    bool LookupBool(std::string_view title) const;
    // A whole number, or the fallback when the field is missing or not one.
    int LookupInt(std::string_view title, int fallback = -1) const;
    // The variant for a language first: a field titled "<title> <language>" (for "Dialogue Text"
    // also one titled just "<language>"), then the plain field when that is missing or empty.
    std::string LookupLocalized(std::string_view title, std::string_view language) const;

    // Replaces the value of the first field of that title, or appends a text field.
    void SetValue(std::string_view title, std::string value);
    void Add(Field field);

private:
    // The list to change, copied first while another FieldList shares it.
    std::vector<Field>& Own();

    std::shared_ptr<std::vector<Field>> _fields; // none while empty; shared lists are never changed
};

} // namespace dialogue
