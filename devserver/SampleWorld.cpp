/*
 * Each call reads the sample world anew through ContentWorld and picks out one trainee's share of
 * it: the pilot's basic information, the training data of module 10, that module's archive and the
 * media. Nothing is cached between calls, so callers get their own copies and may change them.
 * Install ties the pieces together by registering them with the two route sets it is given. A
 * missing trainee or archive ends in a ContentError, while an unknown medium path gives empty
 * bytes.
 */
#include "devserver/SampleWorld.h"

#include "devserver/ContentRoutes.h"
#include "devserver/TrainingRoutes.h"

namespace devserver {

namespace {

constexpr long long kFirstModule = 10;
// Archive entries and media bytes do not depend on the host.
constexpr const char* kAnyHost = "//127.0.0.1:0";

// The reference points into the given world, so it must not outlive it. Callers that pass a
// temporary copy what they need within the same expression.
const ContentWorld::Trainee& Pilot(const ContentWorld& world)
{
    const auto* trainee = world.Find(SampleWorld::kUserId);
    if (!trainee)
        throw ContentError("The sample world has no trainee " + std::string(SampleWorld::kUserId));
    return *trainee;
}

} // namespace

ContentWorld SampleWorld::Load(const std::string& mediaHost)
{
    return ContentWorld::Load(ContentWorld::DefaultFolder(), mediaHost);
}

std::string SampleWorld::ModuleArchivePath()
{
    return std::string("/content/") + kLanguage + "/S1-combined.zip";
}

nlohmann::json SampleWorld::BasicInfo(const std::string& userId, const std::string& mediaHost)
{
    auto info = Pilot(Load(mediaHost)).basicInfo;
    // The sample data carries the pilot's own id, so it is overwritten for the answer to name the
    // user it is served to.
    info["UserProfile"]["ExtUserId"] = userId;
    return info;
}

nlohmann::json SampleWorld::TrainingData(const std::string& mediaHost)
{
    return Pilot(Load(mediaHost)).trainingData.at(kFirstModule);
}

std::vector<ContentArchive::Entry> SampleWorld::ModuleArchiveEntries()
{
    auto world = Load(kAnyHost);
    const auto* archive = world.FindArchive(ModuleArchivePath());
    if (!archive)
        throw ContentError("The sample world has no archive " + ModuleArchivePath());
    return archive->entries;
}

std::string SampleWorld::MediumBytes(const std::string& path)
{
    auto world = Load(kAnyHost);
    auto it = world.Media().find(path);
    return it == world.Media().end() ? std::string() : it->second.bytes;
}

void SampleWorld::Install(TrainingRoutes& training, ContentRoutes& content, const std::string& mediaHost,
                          const std::string& accessToken, const std::string& archivePassword,
                          const std::string& userId)
{
    auto world = Load(mediaHost);
    training.AddUser(accessToken, userId);
    // BasicInfo loads the world a second time, with the same host, so its links agree with the
    // media and training data registered here.
    training.SetBasicInfo(userId, BasicInfo(userId, mediaHost));
    training.SetTrainingData(kFirstModule, Pilot(world).trainingData.at(kFirstModule));
    for (const auto& [path, medium] : world.Media())
        content.ServeMedia(path, medium.bytes, medium.contentType);
    const auto* archive = world.FindArchive(ModuleArchivePath());
    if (!archive)
        throw ContentError("The sample world has no archive " + ModuleArchivePath());
    content.ServeArchive(archive->path, ContentArchive::Build(archive->entries, archivePassword));
}

} // namespace devserver
