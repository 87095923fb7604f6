/*
 * Keeps what routing needs (flags, condition, priority, links) as plain members, while title,
 * actor and conversant are read from the field list at each call, so they follow any change to the
 * fields.
 */
#pragma once

#include "platform/dialogue/ConditionPriority.h"
#include "platform/dialogue/FieldList.h"
#include "platform/dialogue/Link.h"

#include <string>
#include <vector>

namespace dialogue {

// Applies when the entry's condition fails: Block ends the road there, Passthrough lets the router
// go on along the entry's own links.
enum class FalseConditionAction { Block, Passthrough };

// One node of a conversation: a line, an answer, or a group that only routes.
struct DialogueEntry {
    int id{-1};
    int conversationID{-1};
    bool isRoot{false};
    bool isGroup{false};
    FalseConditionAction falseConditionAction{FalseConditionAction::Block};
    ConditionPriority conditionPriority{ConditionPriority::Normal};
    std::string conditionsString;
    std::string userScript;
    FieldList fields;
    std::vector<Link> outgoingLinks;

    std::string Title() const { return fields.LookupValue("Title"); }
    // Gives -1 when the field is missing or not a whole number.
    int ActorID() const { return fields.LookupInt("Actor"); }
    int ConversantID() const { return fields.LookupInt("Conversant"); }
    std::string LookupValue(std::string_view title) const { return fields.LookupValue(title); }
    bool LookupBool(std::string_view title) const { return fields.LookupBool(title); }
};

} // namespace dialogue
