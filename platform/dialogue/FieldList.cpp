/*
 * Keeps titled text values in a vector that several lists can share, and copies it only when one
 * of them is changed. Reads go through all() and changes through Own(), and titles match exactly,
 * the first of duplicates winning. A list without fields may hold no vector at all.
 */
#include "platform/dialogue/FieldList.h"

#include "platform/dialogue/Trim.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace dialogue {

namespace {
constexpr std::string_view kDialogueText = "Dialogue Text";

const std::vector<Field> kNoFields;

} // namespace

FieldList::FieldList(std::vector<Field> fields)
{
    if (!fields.empty())
        _fields = std::make_shared<std::vector<Field>>(std::move(fields));
}

const std::vector<Field>& FieldList::all() const
{
    return _fields ? *_fields : kNoFields;
}

std::vector<Field>& FieldList::Own()
{
    // After this the vector belongs to this list alone, so a change cannot show in another list.
    if (!_fields)
        _fields = std::make_shared<std::vector<Field>>();
    else if (_fields.use_count() > 1)
        _fields = std::make_shared<std::vector<Field>>(*_fields);
    return *_fields;
}

// The pointer aims into the vector, so adding a field can leave it dangling.
const Field* FieldList::Find(std::string_view title) const
{
    const auto& fields = all();
    auto it = std::find_if(fields.begin(), fields.end(), [&](const Field& f) { return f.title == title; });
    return it == fields.end() ? nullptr : &*it;
}

std::string FieldList::LookupValue(std::string_view title) const
{
    const Field* f = Find(title);
    return f ? f->value : std::string{};
}

bool FieldList::LookupBool(std::string_view title) const
{
    const Field* f = Find(title);
    if (!f)
        return false;
    std::string_view v = Trim(f->value);
    return v.size() == 4 && std::equal(v.begin(), v.end(), "true", [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

int FieldList::LookupInt(std::string_view title, int fallback) const
{
    const Field* f = Find(title);
    if (!f)
        return fallback;
    std::string_view v = Trim(f->value);
    int out = 0;
    auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), out);
    // The whole text must be a number that fits an int: "12a" and "+5" give the fallback.
    return error == std::errc{} && end == v.data() + v.size() && !v.empty() ? out : fallback;
}

std::string FieldList::LookupLocalized(std::string_view title, std::string_view language) const
{
    // For "Dialogue Text" in "de" the tries are "Dialogue Text de", then "de", then "Dialogue
    // Text". An empty translation counts as absent.
    if (!language.empty()) {
        std::string variant = std::string(title) + " " + std::string(language);
        if (const Field* f = Find(variant); f && !f->value.empty())
            return f->value;
        if (title == kDialogueText)
            if (const Field* f = Find(language); f && !f->value.empty())
                return f->value;
    }
    return LookupValue(title);
}

void FieldList::SetValue(std::string_view title, std::string value)
{
    const auto& fields = all();
    auto it = std::find_if(fields.begin(), fields.end(), [&](const Field& f) { return f.title == title; });
    if (it == fields.end()) {
        Add({std::string(title), std::move(value), "Text"});
        return;
    }
    // The position is kept instead of the iterator, because Own() may switch to a fresh copy while
    // the iterator points into the old vector.
    const auto at = it - fields.begin();
    Own()[static_cast<size_t>(at)].value = std::move(value);
}

void FieldList::Add(Field field)
{
    Own().push_back(std::move(field));
}

} // namespace dialogue
