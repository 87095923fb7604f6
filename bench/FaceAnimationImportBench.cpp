// A face-animation file of plausible size (200 lines x 40 channels x 200 keys, about 40 MB) imported
// into one character, as every customer does at each role-play start: it sets the loading pause.
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/testing/TestDriver.h"
#include "model/content/ContentfulAsset.h"
#include "model/records/GameData.h"
#include "roleplay/character/CharacterTemplate.h"
#include "roleplay/character/RoleplayCharacterV2.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

constexpr int kLines = 200;
constexpr int kChannels = 40;
constexpr int kKeys = 200;

const char* kChannelNames[] = {"open",
                               "W",
                               "ShCh",
                               "PBM",
                               "FV",
                               "wide",
                               "tBack",
                               "tTeeth",
                               "tRoof",
                               "BrownRaise",
                               "Squint",
                               "aa",
                               "ah",
                               "aw",
                               "bmp",
                               "cdg",
                               "ee",
                               "eh",
                               "ew",
                               "jj",
                               "nn",
                               "oh",
                               "rr",
                               "ss",
                               "tt",
                               "th",
                               "oo",
                               "uu",
                               "puff",
                               "kiss",
                               "Head_Pitch_Pos",
                               "Head_Pitch_Neg",
                               "Head_Yaw_Pos",
                               "Head_Yaw_Neg",
                               "Head_Roll_Pos",
                               "Head_Roll_Neg",
                               "Eyes_Yaw_Neg",
                               "Eyes_Yaw_Pos",
                               "Eyes_Pitch_Pos",
                               "Eyes_Pitch_Neg"};

struct Fixture {
    Fixture()
    {
        folder = std::filesystem::temp_directory_path() / ("voxla-face-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        path = (folder / "faces.xml").string();
        std::ofstream out(path);
        out << "<actor><face_graph><bones>"
               "<bone name=\"Neck\">0 1.5 0 1 0 0 0 1 1 1</bone><bone name=\"Head\">0 0.12 0.01 1 0 0 0 1 1 "
               "1</bone>"
               "<bone name=\"Eye_L\">-0.03 0.07 0.09 1 0 0 0 1 1 1</bone>"
               "<bone name=\"Eye_R\">0.03 0.07 0.09 1 0 0 0 1 1 1</bone></bones><nodes>";
        for (int n = 30; n < 40; ++n)
            out << "<node name=\"" << kChannelNames[n]
                << "\"><bones><bone name=\"Head\">0 0.12 0.01 0.9962 0.0872 0 0 1 1 1"
                << "</bone><bone name=\"Eye_L\">-0.03 0.07 0.09 0.9962 0 0.0872 0 1 1 "
                   "1</bone></bones></node>";
        out << "</nodes></face_graph><animation_groups><animation_group name=\"Vendrae\">";
        char number[32];
        for (int line = 0; line < kLines; ++line) {
            out << "<animation name=\"line_" << line << "\"><curves>";
            for (int c = 0; c < kChannels; ++c) {
                out << "<curve name=\"" << kChannelNames[c] << "\" num_keys=\"" << kKeys << "\">";
                for (int k = 0; k < kKeys; ++k) {
                    std::snprintf(number, sizeof number, "%s%.3f %.3f 0 0", k ? " " : "", k * 0.033,
                                  ((k * 7 + c * 3 + line) % 100) / 100.0);
                    out << number;
                }
                out << "</curve>";
            }
            out << "</curves></animation>";
        }
        out << "</animation_group></animation_groups></actor>";
    }
    ~Fixture() { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
    std::string path;
};

void BM_ImportFaceAnimationFile(benchmark::State& state)
{
    static Fixture fixture;
    engine::testing::TestDriver driver;
    GameData game;
    game.XmlAnimation = std::make_shared<ContentfulAsset>();
    game.XmlAnimation->filePath = fixture.path;
    game.AudioArchive = std::make_shared<ContentfulAsset>();
    game.AudioArchive->filePath = fixture.folder.string();
    for (auto _ : state) {
        auto* root = roleplay::CharacterTemplate::Build(nullptr, roleplay::CharacterName::Vendrae,
                                                        roleplay::CharacterTemplate::SampleOptions());
        auto* character = root->GetComponent<roleplay::RoleplayCharacterV2>();
        character->LoadAllAssets(game);
        if (character->ImportedAnimations().size() != kLines)
            state.SkipWithError("the generated file did not import");
        state.PauseTiming();
        engine::DestroyImmediate(root);
        driver.log().Clear();
        state.ResumeTiming();
    }
    state.counters["keys"] = static_cast<double>(kLines) * kChannels * kKeys;
}

} // namespace

BENCHMARK(BM_ImportFaceAnimationFile)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
