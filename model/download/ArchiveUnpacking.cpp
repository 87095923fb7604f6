/*
 * Opens, extracts and deletes one archive in that order, each failure before the deletion
 * returning early with ok still false and the archive file left in place.
 */
#include "model/download/ArchiveUnpacking.h"

#include "platform/files/File.h"
#include "platform/zip/ZipArchive.h"

namespace model {

ArchiveUnpacking::Outcome ArchiveUnpacking::Run(const Job& job)
{
    Outcome outcome;
    std::string error;
    auto archive = platform::ZipArchive::OpenFile(job.archivePath, job.password, &error);
    if (!archive) {
        outcome.error = job.openFailed + error;
        return outcome;
    }
    platform::ZipArchive::ExtractOptions options;
    options.cancelled = job.cancelled;
    auto result = job.into == Into::Merge ? archive->MergeIntoFolder(job.folder, options)
                                          : archive->ReplaceFolderWith(job.folder, options);
    // Taken before the status check, so a failed extraction also reports its refused entries.
    outcome.refused = std::move(result.refused);
    if (!result.status) {
        outcome.error = job.extractFailed + result.status.error();
        return outcome;
    }
    // Released first, so no handle it may hold hinders the deletion.
    archive.reset();
    // A failed deletion still counts as success.
    if (auto removed = platform::File::Delete(job.archivePath); !removed)
        outcome.unremoved = removed.error();
    outcome.ok = true;
    return outcome;
}

} // namespace model
