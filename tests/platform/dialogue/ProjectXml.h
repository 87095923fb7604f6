/*
 * Builds the XML text of a small project in memory, so a test can state actors, entries and links
 * in code. Entries come from E, are refined by chained setters and are then handed to
 * Conversation. Actor and Conversation append finished XML to separate buffers and return the
 * object for chaining, so the order between the two kinds of call does not matter. Text joins both
 * buffers inside the project element.
 */
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

// Small conversation projects written in code, in the project file's structure.
class ProjectXml {
public:
    // The setters assign and then return *this through the comma operator, so they can be chained
    // on the temporary that E returns. Copy the result within the same statement, as a braced list
    // of entries does; a kept reference would dangle.
    struct Entry {
        int id{0};
        std::string title;
        int actor{1};
        int conversant{2};
        std::string text;
        std::vector<std::pair<int, int>> links; // (conversation, entry)
        bool root{false};
        bool group{false};
        bool passthrough{false};
        std::string condition;
        std::string priority;
        std::string script;
        // Extra fields, written after the four standard ones in title order. A title equal to a
        // standard one adds a second Field element and does not replace the first.
        std::map<std::string, std::string> fields;

        Entry& Root() { return root = true, *this; }
        Entry& Group() { return group = true, *this; }
        Entry& Passthrough() { return passthrough = true, *this; }
        Entry& Condition(std::string c) { return condition = std::move(c), *this; }
        Entry& Priority(std::string p) { return priority = std::move(p), *this; }
        Entry& Script(std::string s) { return script = std::move(s), *this; }
        Entry& Say(std::string t) { return text = std::move(t), *this; }
        Entry& To(int c) { return conversant = c, *this; }
        Entry& With(const std::string& title, std::string value)
        {
            return fields[title] = std::move(value), *this;
        }
    };

    // An entry of the conversation `c`; links are (conversation, entry) pairs.
    static Entry E(int id, std::string title, int actor, std::vector<std::pair<int, int>> links = {})
    {
        Entry e;
        e.id = id;
        e.title = std::move(title);
        e.actor = actor;
        e.links = std::move(links);
        return e;
    }

    ProjectXml& Actor(int id, const std::string& name, bool player = false,
                      const std::string& description = {})
    {
        _actors += "<Actor ID=\"" + std::to_string(id) + "\"><Fields>" + Field("Name", name) +
                   Field("IsPlayer", player ? "True" : "False", "Boolean") +
                   Field("Description", description) + "</Fields></Actor>\n";
        return *this;
    }

    ProjectXml& Conversation(int id, const std::string& title, std::vector<Entry> entries)
    {
        // The conversation's own Actor and Conversant are fixed at 1 and 2, matching the defaults
        // in Entry, so a project should declare actors with those ids.
        std::string out = "<Conversation ID=\"" + std::to_string(id) + "\"><Fields>" + Field("Title", title) +
                          Field("Actor", "1") + Field("Conversant", "2") + "</Fields><DialogEntries>\n";
        for (const Entry& e : entries) {
            out += "<DialogEntry ID=\"" + std::to_string(e.id) + "\" IsRoot=\"" +
                   (e.root ? "true" : "false") + "\" IsGroup=\"" + (e.group ? "true" : "false") +
                   "\" FalseCondtionAction=\"" + (e.passthrough ? "Passthrough" : "Block") +
                   "\" ConditionPriority=\"" + (e.priority.empty() ? "Normal" : e.priority) + "\"><Fields>" +
                   Field("Title", e.title) + Field("Actor", std::to_string(e.actor)) +
                   Field("Conversant", std::to_string(e.conversant)) + Field("Dialogue Text", e.text);
            for (const auto& [name, value] : e.fields)
                out += Field(name, value);
            out += "</Fields><OutgoingLinks>";
            // The origin is the enclosing conversation and entry; the pair gives the destination.
            // In conversation 1, entry 0 with {2, 5} yields a link from 1:0 to 2:5.
            for (auto [c, d] : e.links)
                out += "<Link OriginConvoID=\"" + std::to_string(id) + "\" OriginDialogID=\"" +
                       std::to_string(e.id) + "\" DestinationConvoID=\"" + std::to_string(c) +
                       "\" DestinationDialogID=\"" + std::to_string(d) + "\" IsConnector=\"false\"/>";
            out += "</OutgoingLinks><ConditionsString>" + e.condition + "</ConditionsString><UserScript>" +
                   e.script + "</UserScript></DialogEntry>\n";
        }
        _conversations += out + "</DialogEntries></Conversation>\n";
        return *this;
    }

    std::string Text() const
    {
        // Leaves the buffers unchanged, so it can be called again after more actors or
        // conversations are added.
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ChatMapperProject "
               "Title=\"Test\"><Assets><Actors>\n" +
               _actors + "</Actors><Conversations>\n" + _conversations +
               "</Conversations></Assets></ChatMapperProject>\n";
    }

    // Title and value are inserted exactly as given, so callers pass text that is already valid as
    // XML element content.
    static std::string Field(const std::string& title, const std::string& value,
                             const std::string& type = "Text")
    {
        return "<Field Type=\"" + type + "\"><Title>" + title + "</Title><Value>" + value +
               "</Value></Field>";
    }

private:
    std::string _actors;
    std::string _conversations;
};
