/*
 * Builds the paths of the upload queue files and does the file work behind the templates Read and
 * Keep: looking for a file, setting an unreadable one aside, removing one. KeepSharedQueues uses
 * these to merge the shared upload queue and the activity records of the statistics cache into the
 * unclaimed files of the kept folder. Each merge reads what is already unclaimed, appends the
 * shared records and writes the whole queue back. No state is held between calls; everything lives
 * on disk.
 */
#include "model/uploads/TraineeQueueFiles.h"

#include "engine/Debug.h"
#include "model/PendingUploads.h"
#include "model/performance/PerformanceCache.h"
#include "model/performance/PerformanceModel.h"
#include "model/uploads/PlayActivityQueue.h"
#include "platform/crypto/Crypto.h"
#include "platform/files/Path.h"

#include <filesystem>

namespace model {

namespace fs = std::filesystem;
using engine::Debug;

namespace {

std::string Hex(const platform::Crypto::Digest& digest)
{
    // The high half of a byte comes first, so 0xa7 becomes "a7" and every byte gives exactly two
    // characters.
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(digest.size() * 2);
    for (uint8_t byte : digest) {
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 0x0f]);
    }
    return text;
}

template <class T> void Append(std::vector<T>& to, std::vector<T>& from)
{
    // The elements are moved, so the source keeps its size but its elements must not be used
    // afterwards.
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

void KeepSharedUploads(std::string_view dataFolder)
{
    const std::string shared = TraineeQueueFiles::SharedUploadsPath(dataFolder);
    auto kept = TraineeQueueFiles::Read<PendingUploads>(shared);
    if (!kept)
        return;
    const std::string unclaimed = TraineeQueueFiles::UnclaimedPath(dataFolder, TraineeQueueFiles::kUploads);
    // Starting from the work already unclaimed keeps an earlier trainee's records, since Keep
    // below replaces the whole file.
    PendingUploads all = TraineeQueueFiles::Read<PendingUploads>(unclaimed).value_or(PendingUploads{});
    // Uploads that were in flight have no confirmed answer, so they wait again, ahead of those
    // that had not been started.
    Append(all.WaitingScores, kept->ScoresInFlight);
    Append(all.WaitingScores, kept->WaitingScores);
    Append(all.WaitingFeedbacks, kept->FeedbacksInFlight);
    Append(all.WaitingFeedbacks, kept->WaitingFeedbacks);
    const bool empty = all.WaitingScores.empty() && all.WaitingFeedbacks.empty();
    // The shared file goes only once its contents are kept; if the write fails it stays as the
    // source.
    if (TraineeQueueFiles::Keep(unclaimed, all, empty))
        TraineeQueueFiles::Remove(shared);
}

void KeepSharedActivity(std::string_view dataFolder)
{
    const std::string cachePath = platform::Path::Combine(platform::Path::Combine(dataFolder, "performance"),
                                                          PerformanceModel::kFileName);
    if (!platform::File::Exists(cachePath))
        return;
    // Read directly, not through TraineeQueueFiles::Read, so an unreadable cache is left in place
    // instead of being renamed as a damaged queue.
    auto cache = platform::ObjectGraphSerializer::Read<PerformanceCache>(cachePath);
    if (!cache || cache->ActivityRecords.empty())
        return;
    const std::string unclaimed = TraineeQueueFiles::UnclaimedPath(dataFolder, TraineeQueueFiles::kActivity);
    PlayActivityQueue all =
        TraineeQueueFiles::Read<PlayActivityQueue>(unclaimed).value_or(PlayActivityQueue{});
    Append(all.Records, cache->ActivityRecords);
    // The statistics cache goes with the reset; its records are safe in the kept folder.
    TraineeQueueFiles::Keep(unclaimed, all, all.Records.empty());
}

} // namespace

std::string TraineeQueueFiles::Folder(std::string_view dataFolder)
{
    return platform::Path::Combine(dataFolder, kFolderName);
}

std::string TraineeQueueFiles::PathFor(std::string_view dataFolder, std::string_view kind,
                                       std::string_view extUserId)
{
    // A SHA-256 digest has 32 bytes, so the name holds 64 hex digits whatever the id contains, and
    // no character of the id can upset the path.
    return platform::Path::Combine(
        Folder(dataFolder), std::string{kind} + "-" + Hex(platform::Crypto::Sha256(extUserId)) + ".zarvo");
}

std::string TraineeQueueFiles::UnclaimedPath(std::string_view dataFolder, std::string_view kind)
{
    return platform::Path::Combine(Folder(dataFolder), std::string{kind} + "-unclaimed.zarvo");
}

std::string TraineeQueueFiles::SharedUploadsPath(std::string_view dataFolder)
{
    return platform::Path::Combine(platform::Path::Combine(dataFolder, "combinedModules"),
                                   std::string{kUploads} + ".zarvo");
}

bool TraineeQueueFiles::Present(const std::string& path)
{
    // symlink_status does not follow links, so a link whose target is gone still counts as
    // present.
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

void TraineeQueueFiles::SetAside(const std::string& path)
{
    std::string aside = path + ".damaged";
    // A free name is sought first because rename can replace an existing file. With ".damaged" and
    // ".damaged-2" taken, the third goes to ".damaged-3".
    for (int n = 2; Present(aside); ++n)
        aside = path + ".damaged-" + std::to_string(n);
    std::error_code error;
    fs::rename(path, aside, error);
    if (error) {
        Debug::LogError("E90310521: An unreadable upload queue '" + path +
                        "' cannot be moved aside: " + error.message());
        return;
    }
    Debug::LogError("E90310522: An unreadable upload queue was kept aside as '" + aside +
                    "'; a new queue starts in its place");
}

bool TraineeQueueFiles::Remove(const std::string& path)
{
    std::error_code error;
    // Removing a path that does not exist sets no error, so it counts as success.
    fs::remove(path, error);
    if (error)
        Debug::LogError("E90310523: An upload queue file cannot be removed: " + error.message());
    return !error;
}

void TraineeQueueFiles::LogNotKept(const std::string& reason)
{
    Debug::LogError("E90310520: An upload queue cannot be kept: " + reason);
}

void TraineeQueueFiles::RemoveFolderIfEmpty(std::string_view dataFolder)
{
    std::error_code error;
    const std::string folder = Folder(dataFolder);
    // A missing folder or a link in its place fails the first test and is left alone. The
    // non-recursive remove also refuses a folder that has gained a file since the check.
    if (fs::is_directory(fs::symlink_status(folder, error)) && fs::is_empty(folder, error) && !error)
        fs::remove(folder, error);
}

void TraineeQueueFiles::KeepSharedQueues(std::string_view dataFolder)
{
    KeepSharedUploads(dataFolder);
    KeepSharedActivity(dataFolder);
}

} // namespace model
