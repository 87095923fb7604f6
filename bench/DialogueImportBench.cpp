// A large conversation project (100 conversations of 100 entries with 12 fields each) read and
// converted from its text, as at every role-play start, and converted again from the kept project.
#include "platform/dialogue/Database.h"
#include "platform/dialogue/ProjectReader.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// Conversation IDs run from 1 to 100 and entry IDs from 0 to 99, so the text holds 10,000 entries
// and 120,000 entry fields.
constexpr int kConversations = 100;
constexpr int kEntries = 100;

// Nothing is escaped: title and value go into the XML as they are, so callers must pass text
// without ampersands or angle brackets.
std::string Field(const std::string& title, const std::string& value)
{
    return "<Field Type=\"Text\"><Title>" + title + "</Title><Value>" + value + "</Value></Field>";
}

std::string LargeProject()
{
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ChatMapperProject Title=\"Bench\"><Assets>"
        "<Actors><Actor ID=\"1\"><Fields>" +
        Field("Name", "Player") + Field("IsPlayer", "True") + "</Fields></Actor><Actor ID=\"2\"><Fields>" +
        Field("Name", "Vendrae") + Field("IsPlayer", "False") + "</Fields></Actor></Actors><Conversations>";
    for (int c = 1; c <= kConversations; ++c) {
        xml += "<Conversation ID=\"" + std::to_string(c) + "\"><Fields>" +
               Field("Title", "Interaction " + std::to_string(c)) + "</Fields><DialogEntries>";
        // Entry 0 is the root of its conversation. Even entries have actor 1, the player, and odd
        // ones actor 2.
        for (int e = 0; e < kEntries; ++e) {
            const std::string id = std::to_string(e);
            xml +=
                "<DialogEntry ID=\"" + id + "\" IsRoot=\"" + (e == 0 ? "true" : "false") +
                "\" IsGroup=\"false\" FalseCondtionAction=\"Block\" ConditionPriority=\"Normal\"><Fields>" +
                Field("Title", "CR " + id) + Field("Actor", e % 2 ? "2" : "1") + Field("Conversant", "2") +
                Field("Dialogue Text", "A customer line of ordinary length, number " + id + ".") +
                Field("Response Score", "A") + Field("Interaction Feedback", "A remark on the answer.") +
                Field("Death State", "False") + Field("Emotional Cue", "Happy") +
                Field("Audio Files", "[Audio/Line_" + id + ".wav]") + Field("Description", "Single") +
                Field("Key Submit", "") + Field("Menu Text", "") + "</Fields><OutgoingLinks>";
            // The entries form one chain within their conversation: 0 links to 1, and so on up to
            // 98 to 99. The last gets no link, since it would point to entry 100, which is not
            // written. That makes 99 links per conversation.
            if (e + 1 < kEntries)
                xml += "<Link OriginConvoID=\"" + std::to_string(c) + "\" OriginDialogID=\"" + id +
                       "\" DestinationConvoID=\"" + std::to_string(c) + "\" DestinationDialogID=\"" +
                       std::to_string(e + 1) + "\" IsConnector=\"false\"/>";
            xml += "</OutgoingLinks><ConditionsString></ConditionsString><UserScript></UserScript></"
                   "DialogEntry>";
        }
        xml += "</DialogEntries></Conversation>";
    }
    return xml + "</Conversations></Assets></ChatMapperProject>";
}

const std::string& Project()
{
    // Built on the first call, then shared by both benchmarks and their repetitions. Both call
    // Project() ahead of their timed loop, so building the text is not measured.
    static const std::string text = LargeProject();
    return text;
}

void ReadAndConvert(benchmark::State& state)
{
    const std::string& text = Project();
    for (auto _ : state) {
        // Reading and converting are both timed, and so is destroying their results at the end of
        // each pass.
        auto result = dialogue::ProjectReader::FromText(text);
        dialogue::Database db = dialogue::Database::FromProject(*result.project);
        benchmark::DoNotOptimize(db.conversations().size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["bytes"] = static_cast<double>(text.size());
}

void ConvertKeptProject(benchmark::State& state)
{
    // Read once ahead of the loop, so that only the conversion is timed; the gap to ReadAndConvert
    // is then roughly the cost of reading.
    auto kept = dialogue::ProjectReader::FromText(Project()).project;
    for (auto _ : state) {
        dialogue::Database db = dialogue::Database::FromProject(*kept);
        benchmark::DoNotOptimize(db.conversations().size());
    }
}

} // namespace

BENCHMARK(ReadAndConvert)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(ConvertKeptProject)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
