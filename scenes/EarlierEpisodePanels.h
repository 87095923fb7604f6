#pragma once

#include "engine/Vector2.h"

#include <memory>
#include <string>

namespace engine {
class GameObject;
}
class EpisodePresenter;
class SeasonBannerPresenter;
struct ModuleProgress;
struct TrainingModuleData;

// The earlier carousel layout's parts, built in code: its episode card and its module banner, and
// the gallery's stage that shows them over a sample module with the expand effect.
class EarlierEpisodePanels {
public:
    static constexpr engine::Vector2 kCardSize{220, 320};

    // A card centred at `at` (fractions of the parent); the card object is its button. Its
    // character icon is the child "EpisodeIcon".
    static EpisodePresenter* BuildCard(engine::GameObject* parent, const std::string& name,
                                       engine::Vector2 at);
    // The banner filling `parent`: the role-play, keep-going and completion rectangles with the
    // button in front of them.
    static SeasonBannerPresenter* BuildBanner(engine::GameObject* parent);

    // Three sessions: the first passed, the second's role-play failed with a game still to play,
    // the third not reached. None of it is in any trainee's content.
    struct Sample {
        std::shared_ptr<TrainingModuleData> module;
        std::shared_ptr<ModuleProgress> progress;
    };
    static Sample SampleModule();

    // The gallery's stage: the banner and a card per session of the sample, and an "Expand"
    // button that plays the expand effect of the second card.
    static void BuildGalleryStage(engine::GameObject* stage);
};
