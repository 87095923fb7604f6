#pragma once

#include "model/core/CoreContent.h"
#include "model/core/CoreSettings.h"

namespace model {

// The core model's cache file of profile, programmes, guideline sets and selection, below the
// model folder.
class CoreGameStore {
public:
    static constexpr const char* kFileName = "coreGame.zarvo";

    CoreGameStore(const CoreSettings& settings, CoreContent& content) : _settings(settings), _content(content)
    {}

    bool HasCache() const;
    // False without a readable cache; a damaged file counts as none and is dropped.
    bool Load();
    // The real result; a failure is logged at error level.
    bool Save() const;

private:
    std::string FilePath() const;

    const CoreSettings& _settings;
    CoreContent& _content;
};

} // namespace model
