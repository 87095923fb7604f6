/*
 * Runs sequences side by side, each with a list of commands still waiting and a list of those in
 * progress. Play starts untimed commands at once and parks the rest; Tick starts parked ones by
 * time and SendMessage by message. Start either completes a command on the spot or records it as
 * running, and Finish later sends its end message, which can start further commands. A started
 * command may lead back here and remove sequences, so loops hold ids and look each sequence up
 * again.
 */
#include "platform/dialogue/Sequencer.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "platform/dialogue/ITextInputUi.h"
#include "platform/dialogue/Runtime.h"
#include "platform/dialogue/SequenceParser.h"

#include <algorithm>

namespace dialogue {

namespace {

std::string Describe(const SequenceCommand& c)
{
    std::string text = c.name + "(";
    for (size_t i = 0; i < c.args.size(); ++i)
        text += (i ? ", " : "") + c.args[i];
    return text + ")";
}

std::string Arg(const SequenceCommand& c, size_t i)
{
    return i < c.args.size() ? c.args[i] : std::string{};
}

std::shared_ptr<engine::AudioClip> LoadClip(const std::string& name)
{
    engine::Resources* resources = engine::Resources::Current();
    if (!resources || name.empty())
        return nullptr;
    if (auto clip = resources->LoadAudioClip(name))
        return clip;
    return resources->LoadAudioClip("Audio/" + name);
}

} // namespace

Sequencer::~Sequencer() = default;

// Gives null once a sequence has ended or been stopped. The pointer survives growth of the list,
// but not removal of its sequence.
Sequencer::Sequence* Sequencer::Find(int id)
{
    for (auto& s : _sequences)
        if (s->id == id)
            return s.get();
    return nullptr;
}

bool Sequencer::IsPlaying(int sequenceId) const
{
    return std::any_of(_sequences.begin(), _sequences.end(), [&](auto& s) { return s->id == sequenceId; });
}

bool Sequencer::HasPendingContinue() const
{
    for (auto& s : _sequences)
        for (const SequenceCommand& c : s->pending)
            if (c.name == "Continue")
                return true;
    return false;
}

engine::AudioSource* Sequencer::Audio()
{
    return _runtime.audioSource();
}

int Sequencer::Play(const std::string& text, bool subtitleSequence)
{
    std::vector<std::string> errors;
    std::vector<SequenceCommand> commands = SequenceParser::Parse(text, &errors);
    for (const std::string& e : errors)
        engine::Debug::LogWarning("Sequencer: skipped " + e);

    auto sequence = std::make_unique<Sequence>();
    const int id = sequence->id = _nextId++;
    sequence->subtitle = subtitleSequence;
    sequence->startTime = engine::Time::timeAsDouble();
    sequence->startFrame = engine::Time::frameCount();
    std::vector<SequenceCommand> now;
    // Parked commands are in place before the first untimed one runs, so its message can reach
    // them: in "None()->Message(A); Delay(1)@Message(A)" the delay starts within this call.
    for (SequenceCommand& c : commands) {
        if (c.startAfter || !c.startOnMessage.empty())
            sequence->pending.push_back(std::move(c));
        else
            now.push_back(std::move(c));
    }
    _sequences.push_back(std::move(sequence));
    for (const SequenceCommand& c : now) {
        // A command just started may have stopped this very sequence; the remaining ones are then
        // dropped.
        Sequence* s = Find(id);
        if (!s)
            break;
        Start(*s, c);
    }
    return id;
}

void Sequencer::Start(Sequence& sequence, const SequenceCommand& command)
{
    const int sequenceId = sequence.id;
    Running run;
    run.id = _nextId++;
    run.command = command;
    const std::string& name = command.name;

    if (name == "Continue") {
        _runtime.ContinueFromSequence();
    } else if (name == "None") {
    } else if (name == "Delay") {
        auto seconds = SequenceParser::ParseSeconds(Arg(command, 0));
        // Without readable seconds the command stays Instant: it takes no time, but its end
        // message is still sent, so commands waiting for that go on. The same holds for a missing
        // clip below.
        if (!seconds) {
            engine::Debug::LogWarning("Sequencer: " + Describe(command) + " needs seconds; skipped");
        } else {
            run.kind = Kind::Delay;
            run.endless = SequenceParser::IsEndless(*seconds);
            run.endsAt = engine::Time::timeAsDouble() + (run.endless ? 0 : *seconds);
        }
    } else if (name == "AudioWait") {
        auto clip = LoadClip(Arg(command, 0));
        engine::AudioSource* source = Audio();
        if (!clip || !source) {
            engine::Debug::LogWarning("Sequencer: " + Describe(command) + ": no such audio clip");
        } else {
            source->SetClip(clip);
            source->Play();
            run.kind = Kind::Audio;
            // Measured on the unscaled clock, the one Tick compares it with, so a change of time
            // scale does not move the end.
            run.endsAt = static_cast<double>(engine::Time::unscaledTime()) + clip->length();
        }
    } else if (name == "SetContinueMode") {
        std::string mode = Arg(command, 0);
        if (mode == "true" || mode == "false")
            _runtime.SetContinueTapsAllowed(mode == "true");
        else
            engine::Debug::LogWarning("Sequencer: " + Describe(command) + " needs true or false");
    } else if (name == "TextInput") {
        engine::GameObject* target = engine::GameObject::Find(Arg(command, 0));
        ITextInputUi* ui = target ? target->GetComponent<ITextInputUi>() : nullptr;
        if (!ui) {
            engine::Debug::LogWarning("Sequencer: " + Describe(command) + ": no text input object");
        } else {
            const std::string variable = Arg(command, 2);
            const std::string clear = Arg(command, 4);
            int maxLength = 0;
            // stoi throws on an empty, non-numeric or too large argument, and the length then
            // stays 0. Negative numbers also become 0.
            try {
                maxLength = std::max(0, std::stoi(Arg(command, 3)));
            } catch (const std::exception&) {
            }
            run.kind = Kind::TextInput;
            run.textInput = engine::Ref<ITextInputUi>(ui);
            const int runId = run.id;
            // Recorded before the input is opened, so that an answer given within StartTextInput
            // already finds its entry. `run` is moved from here, hence the id copied above.
            sequence.running.push_back(std::move(run));
            const bool cleared = clear == "clear" || clear == "true";
            ui->StartTextInput(
                Arg(command, 1), cleared ? std::string{} : _variables[variable], maxLength,
                [weak = _weak.GetWeakPtr(), sequenceId, runId, variable](const std::string& text) {
                    // The answer may come after this sequencer is gone, and is then dropped. Ids
                    // rather than pointers lead back to the command.
                    if (auto* self = weak.Get())
                        self->Accept(sequenceId, runId, variable, text);
                });
            // The end message must wait for Accept, so the code below is not reached.
            return;
        }
    } else {
        // The early return also means that an unknown command sends no end message.
        engine::Debug::LogWarning("Sequencer: unknown command " + Describe(command) + " skipped");
        return;
    }

    if (run.kind != Kind::Instant) {
        if (Sequence* s = Find(sequenceId))
            s->running.push_back(std::move(run));
        return;
    }
    if (!command.endMessage.empty())
        SendMessage(command.endMessage);
}

void Sequencer::Finish(Sequence& sequence, size_t runningIndex)
{
    // Copied first, as the erase destroys the command holding it. Sending comes last because the
    // message may start commands that change this list.
    std::string message = sequence.running[runningIndex].command.endMessage;
    sequence.running.erase(sequence.running.begin() + static_cast<std::ptrdiff_t>(runningIndex));
    if (!message.empty())
        SendMessage(message);
}

void Sequencer::Accept(int sequenceId, int runningId, const std::string& variable, const std::string& text)
{
    Sequence* s = Find(sequenceId);
    if (!s)
        return;
    for (size_t i = 0; i < s->running.size(); ++i)
        if (s->running[i].id == runningId) {
            // Stored before Finish, so that commands started by the end message find the new
            // value.
            _variables[variable] = text;
            Finish(*s, i);
            return;
        }
}

void Sequencer::SendMessage(const std::string& message)
{
    std::vector<int> ids;
    for (auto& s : _sequences)
        ids.push_back(s->id);
    for (int id : ids) {
        for (;;) {
            Sequence* s = Find(id);
            if (!s)
                break;
            auto it = std::find_if(s->pending.begin(), s->pending.end(),
                                   [&](const SequenceCommand& c) { return c.startOnMessage == message; });
            if (it == s->pending.end())
                break;
            // Taken off the list before it starts, so that the same message sent from within Start
            // cannot start it twice. The search then begins anew, as Start may have changed the
            // list.
            SequenceCommand command = std::move(*it);
            s->pending.erase(it);
            Start(*s, command);
        }
    }
}

void Sequencer::Tick()
{
    const double now = engine::Time::timeAsDouble();
    const double unscaledNow = engine::Time::unscaledTime();
    const int64_t frame = engine::Time::frameCount();
    // Sequences played during this pass are not in the snapshot and wait for the next one.
    std::vector<int> ids;
    for (auto& s : _sequences)
        ids.push_back(s->id);

    for (int id : ids) {
        // Finished commands first, then those now due.
        for (bool again = true; again;) {
            again = false;
            Sequence* s = Find(id);
            if (!s)
                break;
            for (size_t i = 0; i < s->running.size(); ++i) {
                const Running& r = s->running[i];
                bool done = (r.kind == Kind::Delay && !r.endless && now >= r.endsAt) ||
                            (r.kind == Kind::Audio && unscaledNow >= r.endsAt);
                if (done) {
                    // Finish may change the list or remove the sequence, so the scan restarts from
                    // a fresh lookup.
                    Finish(*s, i);
                    again = true;
                    break;
                }
            }
        }
        for (;;) {
            Sequence* s = Find(id);
            if (!s || frame <= s->startFrame)
                break;
            // Played at 10, "Delay(2)@1" is due at 11 and, if started exactly then, ends at 13.
            // The tiny allowance keeps rounding in the subtraction from putting a due command off
            // by a frame.
            auto it = std::find_if(s->pending.begin(), s->pending.end(), [&](const SequenceCommand& c) {
                return c.startAfter && now - s->startTime >= *c.startAfter - 1e-9;
            });
            if (it == s->pending.end())
                break;
            SequenceCommand command = std::move(*it);
            s->pending.erase(it);
            Start(*s, command);
        }
        // An open text input or an endless delay counts as running and keeps its sequence alive
        // until it is answered or stopped.
        Sequence* s = Find(id);
        if (!s || !s->running.empty() || std::any_of(s->pending.begin(), s->pending.end(), [](auto& c) {
                return c.startAfter.has_value();
            }))
            continue;
        // Nothing runs and nothing is due: commands still waiting for a message never start.
        bool subtitle = s->subtitle;
        // Removed before the runtime is told, so that IsPlaying is already false by then. `s` is
        // invalid from here on, which is why `subtitle` was copied.
        std::erase_if(_sequences, [&](auto& q) { return q->id == id; });
        if (subtitle)
            _runtime.OnSubtitleSequenceEnded();
    }
}

void Sequencer::Stop(Sequence& sequence)
{
    // The inputs are copied out because the erase below destroys the sequence. They are cancelled
    // only after it, so an answer arriving during the cancel finds no sequence and sends no end
    // message.
    std::vector<engine::Ref<ITextInputUi>> inputs;
    bool audio = false;
    for (Running& r : sequence.running) {
        if (r.kind == Kind::TextInput && r.textInput)
            inputs.push_back(r.textInput);
        audio = audio || r.kind == Kind::Audio;
    }
    const int id = sequence.id;
    std::erase_if(_sequences, [&](auto& q) { return q->id == id; });
    if (audio)
        if (engine::AudioSource* source = Audio())
            source->Stop();
    for (auto& input : inputs)
        if (auto* ui = input.Get())
            ui->CancelTextInput();
}

void Sequencer::StopSubtitleSequences()
{
    // Ids are gathered first, because Stop removes entries from the list being walked.
    std::vector<int> ids;
    for (auto& s : _sequences)
        if (s->subtitle)
            ids.push_back(s->id);
    for (int id : ids)
        if (Sequence* s = Find(id))
            Stop(*s);
}

void Sequencer::StopAll()
{
    while (!_sequences.empty())
        Stop(*_sequences.front());
}

} // namespace dialogue
