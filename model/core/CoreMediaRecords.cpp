/*
 * Walks the profile, programmes or a task and gathers the media records that have a URL, and
 * writes a record's bytes into a folder. The listing functions fetch nothing themselves; they
 * return shared records. WriteMedia works on a record that already holds bytes, so it belongs
 * after the download, and it derives the file's name from the URL.
 */
#include "model/core/CoreMediaRecords.h"

#include "engine/Debug.h"
#include "model/ModuleContentParser.h"
#include "platform/files/Path.h"

namespace model {

namespace {

// Drops the extension from the local name. An empty name is handed back as it is, and WriteMedia
// then writes nothing.
std::string MediaId(const std::string& url)
{
    auto name = ModuleContentParser::LocalMediaName(url);
    return name.empty() ? name : platform::Path::GetFileNameWithoutExtension(name);
}

} // namespace

void CoreMediaRecords::WriteMedia(const std::shared_ptr<ContentfulAsset>& asset, const std::string& folder,
                                  const MediaPlaceholders& media)
{
    // A record that was listed but has no bytes yet is passed over without a log entry.
    if (!asset || !asset->Bytes())
        return;
    auto id = MediaId(asset->url);
    if (id.empty())
        return;
    // Pictures are drawn from their records, so theirs need not be on disk within this frame.
    auto status = asset->IsImage() ? asset->WriteFileBehind(folder + "/", id, &media)
                                   : asset->WriteFile(folder + "/", id, &media);
    if (!status)
        engine::Debug::LogError("E90310101: Cannot write the medium " + id + ": " + status.error());
}

std::vector<std::shared_ptr<ContentfulAsset>>
CoreMediaRecords::BasicInfoRecords(UserProfile* profile,
                                   const std::vector<std::shared_ptr<ProgramData>>& programs)
{
    std::vector<std::shared_ptr<ContentfulAsset>> records;
    // Filters out null records and those without a URL, so the list can be shorter than the
    // content it was built from.
    auto add = [&](std::shared_ptr<ContentfulAsset> asset) {
        if (asset && !asset->url.empty())
            records.push_back(std::move(asset));
    };
    if (profile) {
        if (auto& wrapper = profile->Company.PackageWrapperContentfulData)
            for (const auto& package : wrapper->Packages)
                if (package) {
                    add(package->ImageData());
                    add(package->IconData());
                }
        if (auto& ftx = profile->Company.FtxContentfulData; ftx && !profile->IsFirstTimePlay) {
            add(ftx->WelcomeSplashImageData());
            for (const auto& slide : ftx->ContextScreens)
                if (slide)
                    add(slide->ImageData());
        }
    }
    for (const auto& program : programs) {
        if (!program)
            continue;
        add(program->ImageData());
        for (const auto& module : program->Modules)
            if (module)
                add(module->IconData());
    }
    return records;
}

std::vector<std::shared_ptr<ContentfulAsset>> CoreMediaRecords::TaskRecords(TaskItemModel* task)
{
    std::vector<std::shared_ptr<ContentfulAsset>> records;
    if (!task)
        return records;
    auto add = [&](std::shared_ptr<ContentfulAsset> asset) {
        if (asset && !asset->url.empty())
            records.push_back(std::move(asset));
    };
    // The URL is tested before the accessor is called, so a task without this file is never asked
    // for its record.
    if (!task->XmlChatmapperUrl.empty())
        add(task->XmlChatmapper());
    for (const auto& screen : task->ContextScreens)
        if (screen) {
            // Runs before Image is read, so the list shares the record the screen holds after this
            // call, not an earlier one.
            screen->InitAssets();
            add(screen->Image);
        }
    if (!task->FlashCardArchiveUrl.empty())
        add(task->FlashCardArchive());
    if (!task->XmlAnimationUrl.empty())
        add(task->XmlAnimation());
    if (!task->AudioArchiveUrl.empty())
        add(task->AudioArchive());
    return records;
}

} // namespace model
