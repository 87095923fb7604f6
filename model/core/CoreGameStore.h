#pragma once

#include "model/core/CoreCacheWrites.h"
#include "model/core/CoreContent.h"
#include "model/core/CoreSettings.h"
#include "platform/serialize/RecordSnapshot.h"

#include <memory>

struct CoreGameCache;

namespace model {

// The core model's cache file of profile, programmes, guideline sets and selection, below the
// model folder. A save of a large model takes long to encode, so the model's own saves hand a
// snapshot to a worker (`SaveLater`); the newest snapshot always wins the file.
class CoreGameStore {
public:
    static constexpr const char* kFileName = "coreGame.zarvo";

    CoreGameStore(const CoreSettings& settings, CoreContent& content) : _settings(settings), _content(content)
    {}
    // Waits for the saves still on their way to the file.
    ~CoreGameStore();
    CoreGameStore(const CoreGameStore&) = delete;
    CoreGameStore& operator=(const CoreGameStore&) = delete;

    // Both answer for what the newest save wrote.
    bool HasCache() const;
    // False without a readable cache; a damaged file counts as none and is dropped.
    bool Load();
    // Encodes and writes now. The real result; a failure is logged at error level.
    bool Save() const;
    // Takes a snapshot now; a worker encodes and writes it, and a failure is logged at error level
    // on the main loop. Without a running engine it saves at once. `known` holds copies taken
    // ahead of objects the model holds unchanged since, which the snapshot need not copy again.
    void SaveLater(const platform::RecordSnapshot::Known* known = nullptr) const;
    // For a reset about to clear the folder: the saves not yet written never will be.
    void CancelPendingSaves() const { Writes().Cancel(); }
    void WaitForPendingSaves() const { Writes().WaitForPending(); }

private:
    std::string FilePath() const;
    CoreGameCache Cache() const;
    const CoreSettings& _settings;
    CoreContent& _content;
    // The order of the file's writes, shared with the engine's other stores of the same file.
    CoreCacheWrites& Writes() const;
    mutable std::shared_ptr<CoreCacheWrites> _writes;
};

} // namespace model
