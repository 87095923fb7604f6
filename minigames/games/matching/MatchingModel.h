#pragma once

#include "engine/rx/ReactiveProperty.h"
#include "minigames/content/RoundModel.h"

#include <memory>
#include <string>
#include <vector>

struct GameData;
struct RoundData;

// The matching game's rounds, in content order; each round's pairs in content order.
class MatchingModel {
public:
    using ReactiveString = engine::rx::ReactiveProperty<std::string>;

    explicit MatchingModel(std::shared_ptr<GameData> gameData);

    // A round of pair models from its records (each a QnAMatching).
    void AddRound(const RoundData& round);

    std::shared_ptr<ReactiveString> name;
    std::shared_ptr<ReactiveString> instructions;
    std::vector<std::shared_ptr<RoundModel>> rounds;

private:
    std::shared_ptr<GameData> _gameData;
};
