// A face-animation file of plausible size (200 lines x 40 channels x 200 keys, about 40 MB) imported
// into one character, as every customer does at each role-play start: it sets the loading pause.
#include "bench/FaceAnimationFileMaker.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/testing/TestDriver.h"
#include "model/content/ContentfulAsset.h"
#include "model/records/GameData.h"
#include "roleplay/character/CharacterTemplate.h"
#include "roleplay/character/RoleplayCharacterV2.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>

namespace {

constexpr int kLines = 200;
// Equal to the size of the channel table, so each line has every channel exactly once.
constexpr int kChannels = 40;
constexpr int kKeys = 200;

struct Fixture {
    Fixture()
    {
        // The process ID keeps runs at the same time out of each other's folder, which the
        // destructor deletes whole.
        folder = std::filesystem::temp_directory_path() / ("voxla-face-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        path = (folder / "faces.xml").string();
        bench::WriteFaceAnimationFile(path, {{"Vendrae"}, kLines, kChannels, kKeys, 0.033});
    }
    ~Fixture() { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
    std::string path;
};

void BM_ImportFaceAnimationFile(benchmark::State& state)
{
    // Static, so the repetitions share one file, written ahead of the timed loop and removed when
    // the process exits.
    static Fixture fixture;
    engine::testing::TestDriver driver;
    GameData game;
    game.XmlAnimation = std::make_shared<ContentfulAsset>();
    game.XmlAnimation->filePath = fixture.path;
    game.AudioArchive = std::make_shared<ContentfulAsset>();
    game.AudioArchive->filePath = fixture.folder.string();
    for (auto _ : state) {
        // A new character for each pass, so that each import starts from nothing; building the
        // character is part of the measured time.
        auto* root = roleplay::CharacterTemplate::Build(nullptr, roleplay::CharacterName::Vendrae,
                                                        roleplay::CharacterTemplate::SampleOptions());
        auto* character = root->GetComponent<roleplay::RoleplayCharacterV2>();
        character->LoadAllAssets(game);
        // One animation is expected per line of the file. Without this check, an import that found
        // nothing would pass for a very fast one.
        if (character->ImportedAnimations().size() != kLines)
            state.SkipWithError("the generated file did not import");
        // Teardown is not timed. The character is destroyed at once and the log emptied, so that
        // neither piles up from pass to pass.
        state.PauseTiming();
        engine::DestroyImmediate(root);
        driver.log().Clear();
        state.ResumeTiming();
    }
    // 200 x 40 x 200 = 1,600,000 keys per import.
    state.counters["keys"] = static_cast<double>(kLines) * kChannels * kKeys;
}

} // namespace

// The fixed count replaces the library's own search for one: 5 imports in each of 5 repetitions,
// 25 in all.
BENCHMARK(BM_ImportFaceAnimationFile)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
