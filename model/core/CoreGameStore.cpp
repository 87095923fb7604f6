/*
 * Moves the core model between memory and its cache file. Cache gathers the shared content into
 * one record; Save encodes and writes it on the spot, while SaveLater leaves that to a worker.
 * Both pass through Begin, Write and Finish, so the order in which saves were started decides
 * which one keeps the file. Load goes the other way and overwrites the content that the core
 * model's parts share.
 */
#include "model/core/CoreGameStore.h"

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "model/CoreGameCache.h"
#include "platform/BackgroundTasks.h"
#include "platform/files/File.h"
#include "platform/serialize/ObjectGraphSerializer.h"

#include <filesystem>

namespace model {

using engine::Debug;

std::string CoreGameStore::FilePath() const
{
    return platform::Path::Combine(_settings.modelFolder, kFileName);
}

CoreCacheWrites& CoreGameStore::Writes() const
{
    // Bound to the path on first use and then kept, so the model folder must be set before the
    // first call and stay the same afterwards.
    if (!_writes)
        _writes = CoreCacheWrites::ForFile(FilePath());
    return *_writes;
}

bool CoreGameStore::HasCache() const
{
    // A worker may be about to create the file, so looking before it is done could miss a cache.
    Writes().WaitForPending();
    return platform::File::Exists(FilePath());
}

bool CoreGameStore::Load()
{
    Writes().WaitForPending();
    if (!HasCache())
        return false;
    auto path = FilePath();
    auto cache = platform::ObjectGraphSerializer::Read<CoreGameCache>(path);
    if (!cache) {
        // A damaged or foreign file is no cache: the load goes on from the backend.
        Debug::LogWarning("W90310101: The core cache cannot be read; it is dropped");
        std::error_code ignored;
        // Whether or not the removal works, the answer is the same: no cache.
        std::filesystem::remove(path, ignored);
        return false;
    }
    _content.userProfile = std::make_shared<UserProfile>(std::move(cache->UserProfile));
    _content.programs = std::move(cache->TrainingPrograms);
    _content.task0 = std::move(cache->Task0);
    _content.currentModuleId = cache->CurrentModuleId;
    // Must be cleared with the old tree, because the pointer outranks the id restored below and
    // would hand out a session of the replaced programmes.
    _content.currentTrainingSession = nullptr;
    _content.currentTrainingSessionId = cache->CurrentTrainingSessionId;
    _content.moduleGuidelines.clear();
    // Null sets are skipped, and of two sets with the same module id the later one stays.
    for (auto& set : cache->ModuleGuidelines)
        if (set)
            _content.moduleGuidelines[static_cast<int32_t>(set->ModuleId)] = set;
    // Any stored number other than 1 becomes Briefs, so an unknown value never turns into an
    // undefined enum value.
    _content.guidelinesVersion =
        cache->CurrentGuidelinesVersion == 1 ? GuidelinesVersion::Guidelines : GuidelinesVersion::Briefs;
    return true;
}

// The profile is copied by value, but programmes, task and guideline sets are still shared through
// their pointers. A worker must not read this record directly; SaveLater detaches it first.
CoreGameCache CoreGameStore::Cache() const
{
    CoreGameCache cache;
    for (const auto& [id, set] : _content.moduleGuidelines)
        cache.ModuleGuidelines.push_back(set);
    cache.CurrentGuidelinesVersion = static_cast<int32_t>(_content.guidelinesVersion);
    if (_content.userProfile)
        cache.UserProfile = *_content.userProfile;
    cache.TrainingPrograms = _content.programs;
    cache.Task0 = _content.task0;
    cache.UserSetting = _content.userSetting;
    cache.CurrentTrainingProgramId = _content.currentTrainingProgramId;
    cache.CurrentModuleId = _content.currentModuleId;
    cache.CurrentTrainingSessionId = _content.currentTrainingSessionId;
    return cache;
}

namespace {

// Encodes and writes one generation; the failure's text, empty when written or superseded.
std::string Write(CoreCacheWrites& writes, uint64_t generation, const std::string& path,
                  const CoreGameCache& cache, std::string snapshotError)
{
    // This spares the encoding of a snapshot that is already out of date. Commit checks again,
    // since a newer save can land while this one encodes.
    if (writes.Superseded(generation))
        return {};
    std::string error = std::move(snapshotError);
    platform::Bytes bytes;
    if (error.empty())
        bytes = platform::ObjectGraphSerializer::Encode(cache, &error);
    // Empty bytes stand for either failure: after a snapshot error the encoding is skipped, and
    // nothing reaches Commit to replace the existing file.
    if (bytes.empty())
        return "Cannot keep " + std::string{CoreGameCache::RecordName} + ": " + error;
    auto status = writes.Commit(generation, path, bytes);
    return status ? std::string{} : status.error();
}

void ReportFailure(const std::string& error)
{
    Debug::LogError("E90310102: Cannot write the core cache: " + error);
}

} // namespace

bool CoreGameStore::Save() const
{
    auto& writes = Writes();
    const uint64_t generation = writes.Begin();
    auto error = Write(writes, generation, FilePath(), Cache(), {});
    // Needed after a failed write too, or the in-flight count would stay above zero and a later
    // wait could block for ever.
    writes.Finish();
    if (!error.empty()) {
        ReportFailure(error);
        return false;
    }
    return true;
}

void CoreGameStore::SaveLater(const platform::RecordSnapshot::Known* known) const
{
    if (!engine::Engine::Current()) {
        Save();
        return;
    }
    // The worker gets a copy sharing nothing with the live model, which goes on changing.
    std::string snapshotError;
    auto snapshot =
        std::make_shared<CoreGameCache>(platform::RecordSnapshot::Take(Cache(), &snapshotError, known));
    // Taken here and not in the worker, so saves rank by when they were asked for. The call also
    // fills _writes, which the next statement copies.
    const uint64_t generation = Writes().Begin();
    // Counted out however the work ends, so that nothing waits for it for ever.
    auto finish = std::shared_ptr<CoreCacheWrites>(
        _writes.get(), [writes = _writes](CoreCacheWrites*) { writes->Finish(); });
    // The job does not capture the store. After a cancel the destructor can return while a worker
    // still encodes, and the deleter's own reference keeps the writes object alive for it.
    platform::BackgroundTasks::Current().Run<std::string>(
        [finish, generation, path = FilePath(), snapshot, snapshotError]() mutable {
            auto error = Write(*finish, generation, path, *snapshot, std::move(snapshotError));
            // Freed here, not on the main loop.
            snapshot.reset();
            // Let go before the result travels back, so a main loop blocked in WaitForPending does
            // not depend on its own callback.
            finish.reset();
            return error;
        },
        [](std::string error) {
            if (!error.empty())
                ReportFailure(error);
        });
}

CoreGameStore::~CoreGameStore()
{
    // Null when this store never touched its file, and then there is nothing to wait for.
    if (_writes)
        _writes->WaitForPending();
}

} // namespace model
