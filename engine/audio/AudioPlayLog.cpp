/*
 * Keeps a bounded list of started plays in an engine extension. Record snapshots the names and
 * volume at the start, so an entry outlives its source, and Take hands the entries over and
 * empties the list.
 */
#include "engine/audio/AudioPlayLog.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioSource.h"

namespace engine {

namespace {
// A log nobody reads must not grow without end.
constexpr size_t kMostPlaysKept = 256;
} // namespace

void AudioPlayLog::Record(const AudioSource& source)
{
    Engine* e = Engine::Current();
    if (!e || !source.clip())
        return;
    // At the limit the oldest play makes room for the new one.
    auto& plays = e->Extension<AudioPlayLog>()._plays;
    if (plays.size() >= kMostPlaysKept)
        plays.erase(plays.begin());
    const GameObject* go = source.gameObject();
    plays.push_back({{source.clip()->name(), go ? go->name() : std::string(), source.volume()},
                     Ref<const AudioSource>(&source),
                     source.playCount()});
}

std::vector<AudioPlayLog::Entry> AudioPlayLog::Take()
{
    std::vector<Entry> out;
    Engine* e = Engine::Current();
    if (!e)
        return out;
    auto& plays = e->Extension<AudioPlayLog>()._plays;
    for (Play& p : plays) {
        // An equal play count shows the source has not been started again since this entry, so its
        // present volume still belongs to this play.
        if (const AudioSource* s = p.source.Get(); s && s->playCount() == p.playCount && s->isPlaying())
            p.entry.volume = s->volume();
        out.push_back(std::move(p.entry));
    }
    plays.clear();
    return out;
}

} // namespace engine
