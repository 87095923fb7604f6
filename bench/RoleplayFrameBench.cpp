// One frame of the session role-play with three customers while the first speaks a recorded line:
// the three characters' face controllers and animators, the spoken line's curves and clips sampled,
// the subtitle and panels laid out. Beside it the same scene while the customers listen. Each
// repetition times single frames; "frame_median_us" is the median frame, the figure to watch (a
// frame at 60 Hz has 16 667 us).
#include "bench/FaceAnimationFileMaker.h"
#include "devserver/MediaMaker.h"
#include "engine/Debug.h"
#include "engine/animation/Animation.h"
#include "roleplay/character/RoleplayCharacterV2.h"
#include "tests/roleplay/SessionRoleplayWorld.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fstream>
#include <memory>
#include <vector>

namespace {

using namespace session_roleplay_test;

// Long enough that most frames fall inside the line; it is started again when it ends.
constexpr double kLineSeconds = 8;
constexpr double kKeyStep = 1.0 / 30;
constexpr int kLinesPerCustomer = 12;
constexpr const char* kSpokenClip = "Vendrae_line_01";

// The scene loaded and played to the first customer's first line, which is recorded.
class Stage {
public:
    Stage() : _world(SessionProject(3), true)
    {
        const auto folder = _world.device.folder();
        const auto faces = folder / "faces.xml";
        bench::WriteFaceAnimationFile(faces.string(), {{"Vendrae", "Hollit", "Colmuth"},
                                                       kLinesPerCustomer,
                                                       bench::kFaceChannelCount,
                                                       static_cast<int>(kLineSeconds / kKeyStep) + 1,
                                                       kKeyStep});
        _world.game->XmlAnimation->filePath = faces.string();
        _world.game->AudioArchive = std::make_shared<ContentfulAsset>();
        _world.game->AudioArchive->filePath = folder.string();
        std::ofstream(folder / "line_01.ogg", std::ios::binary)
            << devserver::MediaMaker::Ogg(kLineSeconds, 220);

        _world.Load();
        if (_world.staff->StaffCount() != 3)
            return;
        _speaker = _world.staff->Staff("Vendrae");
        _clips = _speaker ? _speaker->GetComponent<engine::Animation>() : nullptr;
        if (!_clips || !_world.driver.RunUntil([&] { return _world.runtime->IsSubtitleActive(); }, 5))
            return;
        _world.Continue();
        _ready = _world.RunToLine("E1", 5) && _world.driver.RunUntil([&] { return Speaking(); }, 5);
    }

    bool ready() const { return _ready; }
    bool Speaking() const { return _clips->IsPlaying(kSpokenClip); }

    // Says the shown line again once it has ended, as the conversation does with each line.
    bool KeepSpeaking()
    {
        if (Speaking())
            return true;
        const auto* state = _world.runtime->CurrentState();
        if (!state || !state->subtitle.dialogueEntry)
            return false;
        _speaker->ResponseFollowDialogueContent(*state->subtitle.dialogueEntry);
        return _world.driver.RunUntil([&] { return Speaking(); }, 5);
    }

    // Lets the line end, so that the customers only listen.
    bool FallSilent()
    {
        return _world.driver.RunUntil([&] { return !Speaking(); }, kLineSeconds + 5);
    }

    double TimedFrame()
    {
        const auto start = std::chrono::steady_clock::now();
        _world.driver.Step();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        _world.driver.log().Clear();
        return seconds;
    }

private:
    SessionRoleplayWorld _world;
    roleplay::RoleplayCharacterV2* _speaker{nullptr};
    engine::Animation* _clips{nullptr};
    bool _ready{false};
};

// One scene for every run (building it imports three faces and decodes the line), gone before the
// engine's own statics.
std::unique_ptr<Stage>& StageSlot()
{
    static std::unique_ptr<Stage> stage;
    return stage;
}

Stage& TheStage()
{
    if (!StageSlot())
        StageSlot() = std::make_unique<Stage>();
    return *StageSlot();
}

void Frames(benchmark::State& state, bool speaking)
{
    Stage& stage = TheStage();
    if (!stage.ready()) {
        state.SkipWithError("the scene did not reach the recorded line");
        return;
    }
    if (!speaking && !stage.FallSilent()) {
        state.SkipWithError("the line did not end");
        return;
    }
    std::vector<double> frames;
    frames.reserve(static_cast<size_t>(state.max_iterations));
    int spoken = 0;
    for (auto _ : state) {
        if (speaking && !stage.KeepSpeaking()) {
            state.SkipWithError("the line did not start again");
            break;
        }
        spoken += stage.Speaking();
        const double seconds = stage.TimedFrame();
        state.SetIterationTime(seconds);
        frames.push_back(seconds);
    }
    std::sort(frames.begin(), frames.end());
    auto at = [&frames](double share) {
        return frames.empty()
                   ? 0
                   : frames[std::min(frames.size() - 1, static_cast<size_t>(share * frames.size()))];
    };
    state.counters["frame_median_us"] = at(0.5) * 1e6;
    state.counters["frame_p95_us"] = at(0.95) * 1e6;
    state.counters["frame_max_us"] = frames.empty() ? 0 : frames.back() * 1e6;
    // The share of the frames in which the line's clip played: 1 and 0, else the figures mislead.
    state.counters["speaking"] = frames.empty() ? 0 : static_cast<double>(spoken) / frames.size();
}

void BM_RoleplayV3FrameOneCustomerSpeaking(benchmark::State& state)
{
    Frames(state, true);
}

void BM_RoleplayV3FrameCustomersListening(benchmark::State& state)
{
    Frames(state, false);
}

} // namespace

// 1200 frames are 20 s of play: the line is said about three times in each repetition.
BENCHMARK(BM_RoleplayV3FrameOneCustomerSpeaking)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1200)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RoleplayV3FrameCustomersListening)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1200)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // The scene's own log lines would crowd the table; the test driver still captures them.
    engine::Logger::Instance().SetConsoleEnabled(false);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    StageSlot().reset();
    benchmark::Shutdown();
    return 0;
}
