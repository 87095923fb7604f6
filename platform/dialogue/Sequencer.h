#pragma once

#include "engine/Ref.h"
#include "engine/WeakFactory.h"
#include "platform/dialogue/SequenceCommand.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioSource;
}

namespace dialogue {

class ITextInputUi;
class Runtime;

// Plays sequences for a runtime: a subtitle's own sequence, which stops with its subtitle, and
// free ones from `PlaySequence`, which run to their end. Timed commands start on the engine clock
// in a later frame than the one that played them, never within the call. Commands:
// Continue(), Delay(s), None(), AudioWait(clip), SetContinueMode(true|false) and
// TextInput(object, label, variable, maxLength, clear); others are warned about and skipped.
class Sequencer {
public:
    explicit Sequencer(Runtime& runtime) : _runtime(runtime) {}
    Sequencer(const Sequencer&) = delete;
    Sequencer& operator=(const Sequencer&) = delete;
    ~Sequencer();

    // Returns the sequence's id.
    int Play(const std::string& text, bool subtitleSequence);
    void StopSubtitleSequences();
    void StopAll();
    // Starts due commands, ends finished ones; called once a frame.
    void Tick();
    void SendMessage(const std::string& message);

    bool IsPlaying(int sequenceId) const;
    // A Continue() scheduled (by time or message) and not yet run.
    bool HasPendingContinue() const;

    std::map<std::string, std::string>& variables() { return _variables; }

private:
    enum class Kind { Instant, Delay, Audio, TextInput };
    struct Running {
        int id{0};
        SequenceCommand command;
        Kind kind{Kind::Instant};
        double endsAt{0}; // Delay: scaled time; Audio: unscaled time
        bool endless{false};
        bool accepted{false};
        engine::Ref<ITextInputUi> textInput;
    };
    struct Sequence {
        int id{0};
        bool subtitle{false};
        double startTime{0};
        int64_t startFrame{0};
        std::vector<SequenceCommand> pending;
        std::vector<Running> running;
    };

    void Start(Sequence& sequence, const SequenceCommand& command);
    void Finish(Sequence& sequence, size_t runningIndex);
    void Stop(Sequence& sequence);
    void Accept(int sequenceId, int runningId, const std::string& variable, const std::string& text);
    Sequence* Find(int id);
    engine::AudioSource* Audio();

    Runtime& _runtime;
    std::vector<std::unique_ptr<Sequence>> _sequences;
    std::map<std::string, std::string> _variables;
    int _nextId{1};
    engine::WeakFactory<Sequencer> _weak{this};
};

} // namespace dialogue
