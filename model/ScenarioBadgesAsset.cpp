/*
 * Loads the badge tiers from a JSON file and picks one by tier or by score. The score lookups
 * treat each percentScore as a tier's inclusive upper bound and rely on ascending order. The
 * returned pointers lead into scenarioBadges, so changing that vector can invalidate them.
 */
#include "model/ScenarioBadgesAsset.h"

#include "platform/files/File.h"
#include "platform/json/JsonRecord.h"

const ScenarioBadgeData* ScenarioBadgesAsset::GetBadgeData(BadgeTierType type) const
{
    for (auto& entry : scenarioBadges) {
        if (entry.badgeTier == type)
            return &entry;
    }
    return nullptr;
}

const ScenarioBadgeData* ScenarioBadgesAsset::GetBadgeData(int32_t percentScore, bool isPlayed) const
{
    const auto& e = scenarioBadges;
    if (e.empty())
        return nullptr;
    if (e[0].percentScore >= percentScore && !isPlayed)
        return &e[0];
    for (size_t i = 0; i + 1 < e.size(); ++i) {
        // Both bounds are inclusive and the first match wins: with thresholds 0, 50, 80, a score
        // of 50 gives the second entry. A played scenario at 0 also lands there, not on the first.
        if (e[i].percentScore <= percentScore && percentScore <= e[i + 1].percentScore)
            return &e[i + 1];
    }
    return &e.back();
}

const ScenarioBadgeData* ScenarioBadgesAsset::GetBadgeDataForResultScreen(int32_t percentScore) const
{
    const auto& e = scenarioBadges;
    // The lookup reads the second entry; a shorter list has only its last entry to give.
    if (e.size() < 2)
        return e.empty() ? nullptr : &e.back();
    if (e[1].percentScore >= percentScore)
        return &e[1];
    // Scores up to the second threshold are already handled. With 0, 50, 80, a 65 gives the third
    // entry; anything above the last threshold falls through to the last entry.
    for (size_t i = 0; i + 2 < e.size(); ++i) {
        if (e[i + 1].percentScore < percentScore && percentScore <= e[i + 2].percentScore)
            return &e[i + 2];
    }
    return &e.back();
}

platform::Status ScenarioBadgesAsset::ReadAsset(std::string_view path, ScenarioBadgesAsset& out)
{
    std::string error;
    auto text = platform::File::ReadAllText(path, &error);
    if (!text)
        return platform::Status::Fail("Cannot read the scenario badge tiers: " + error);
    // Parsed into a local, so a failure leaves the caller's asset as it was.
    ScenarioBadgesAsset asset;
    if (auto status = platform::json::JsonRecord::Parse(*text, asset); !status)
        return platform::Status::Fail("Bad scenario badge tiers " + std::string{path} + ": " +
                                      status.error());
    out = std::move(asset);
    return platform::Status::Ok();
}
