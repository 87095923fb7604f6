/*
 * Works out where a coaching task's files belong, which are absent, and brings those in. Prepare
 * rewrites the task's URLs and gives its records their paths. Missing relies on both: it checks
 * the paths on disk and sorts absent files into downloads and ones the session already holds.
 * Fetch takes that plan, waits for all answers and then writes the files, keeping its state in an
 * object shared by the callbacks.
 */
#include "progress/knowledge/CoachingFiles.h"

#include "model/RequestFailure.h"
#include "model/content/ContentfulAsset.h"
#include "model/content/MediaPlaceholders.h"
#include "model/knowledge/AskVoxlaModel.h"
#include "model/records/TaskItemModel.h"
#include "platform/files/Directory.h"
#include "platform/files/File.h"
#include "platform/files/Path.h"

namespace {

// Cuts the query and fragment before taking the name, so "a/talk.xml?v=2#x" gives "talk.xml"; with
// neither present the whole address is used.
std::string FileNameOf(const std::string& url)
{
    return platform::Path::GetFileName(url.substr(0, url.find_first_of("?#")));
}

std::string Absolute(const std::string& url, const TaskItemModel& task, const std::string& assetProtocol)
{
    if (!task.CustomBaseUrl.empty())
        return task.CustomBaseUrl + "/" + FileNameOf(url);
    // An address that has its scheme already (a second preparation) keeps it.
    if (url.find("://") != std::string::npos)
        return url;
    return assetProtocol + url;
}

// Points a freshly built record at `folder` + name; a name that is no safe component leaves it
// without a place.
void Place(const std::shared_ptr<ContentfulAsset>& record, const std::string& folder, const std::string& name)
{
    if (record && platform::Path::IsSafeComponent(name))
        record->filePath = folder + name;
}

} // namespace

std::optional<std::string> CoachingFiles::SafeComponent(const std::string& name)
{
    std::string out;
    // Dropping separators joins the parts: "Sales/Intro" becomes "SalesIntro", and "../" becomes
    // "..", which is then refused.
    for (char c : name)
        if (c != '/' && c != '\\' && c != '\0')
            out.push_back(c);
    if (out.empty() || out == "." || out == "..")
        return std::nullopt;
    return out;
}

std::optional<std::string> CoachingFiles::Folder(const std::string& askVoxlaDirPath,
                                                 const std::string& missionName)
{
    auto name = SafeComponent(missionName);
    if (!name)
        return std::nullopt;
    // No separator is put between the two, so `askVoxlaDirPath` must end with one.
    return askVoxlaDirPath + *name + "/";
}

bool CoachingFiles::Prepare(TaskItemModel& task, const std::string& askVoxlaDirPath,
                            const std::string& assetProtocol)
{
    // An empty URL stays empty, which Missing later reads as a file the task lacks. The rewrite is
    // kept even when the mission gives no folder and the result is false.
    for (std::string* url :
         {&task.XmlChatmapperUrl, &task.XmlAnimationUrl, &task.AudioArchiveUrl, &task.FlashCardArchiveUrl})
        if (!url->empty())
            *url = Absolute(*url, task, assetProtocol);
    // The records follow the addresses just set.
    task._xmlChatmapper.reset();
    task._xmlAnimation.reset();
    task._audioArchive.reset();
    task._flashCardArchive.reset();
    auto folder = Folder(askVoxlaDirPath, task.MissionName);
    if (!folder)
        return false;
    Place(task.XmlChatmapper(), *folder, FileNameOf(task.XmlChatmapperUrl));
    Place(task.XmlAnimation(), *folder, FileNameOf(task.XmlAnimationUrl));
    // An archive's place is a folder named without the extension, "talk.zip" becoming "talk",
    // which is why Missing looks for a directory here but for a file with the XML.
    Place(task.AudioArchive(), *folder,
          platform::Path::GetFileNameWithoutExtension(FileNameOf(task.AudioArchiveUrl)));
    if (!task.FlashCardArchiveUrl.empty())
        Place(task.FlashCardArchive(), *folder,
              platform::Path::GetFileNameWithoutExtension(FileNameOf(task.FlashCardArchiveUrl)));
    return true;
}

std::optional<CoachingFiles::Plan> CoachingFiles::Missing(TaskItemModel& task,
                                                          const std::string& askVoxlaDirPath,
                                                          const model::MediaPlaceholders* media)
{
    auto folder = Folder(askVoxlaDirPath, task.MissionName);
    if (!folder || task.XmlChatmapperUrl.empty() || task.XmlAnimationUrl.empty() ||
        task.AudioArchiveUrl.empty())
        return std::nullopt;
    Plan plan;
    plan.folder = *folder;
    // A raw pointer that is used again when the held records are written, so the object must live
    // until the fetch is done.
    plan.media = media;
    auto want = [&](const std::shared_ptr<ContentfulAsset>& record, bool present) {
        if (!record || present)
            return;
        if (media && media->GetExisting(record->url)) {
            plan.held.push_back(record);
            return;
        }
        for (const auto& [url, existing] : plan.downloads)
            if (url == record->url)
                return;
        plan.downloads.emplace_back(record->url, record);
    };
    auto xml = task.XmlChatmapper();
    // A record that got no path counts as absent, without a look at the disk.
    want(xml, !xml->filePath.empty() && platform::File::Exists(xml->filePath));
    auto faces = task.XmlAnimation();
    want(faces, !faces->filePath.empty() && platform::File::Exists(faces->filePath));
    auto audio = task.AudioArchive();
    want(audio, !audio->filePath.empty() && platform::Directory::Exists(audio->filePath));
    if (!task.FlashCardArchiveUrl.empty()) {
        auto cards = task.FlashCardArchive();
        want(cards, !cards->filePath.empty() && platform::Directory::Exists(cards->filePath));
    }
    return plan;
}

namespace {

struct FetchState {
    CoachingFiles::Plan plan;
    std::vector<model::Backend::Request> answers;
    size_t pending{0};
    bool failed{false};
    std::function<void(bool, const std::string&)> done;
};

// Runs once all answers are in. A failed write doesn't stop the rest: the remaining records are
// still tried, and the first error is the one reported.
void WriteAll(FetchState& state)
{
    std::string failure;
    for (size_t i = 0; i < state.plan.downloads.size(); ++i) {
        auto& record = state.plan.downloads[i].second;
        record->SetData(*state.answers[i]);
        state.answers[i]->Dispose();
        if (auto status = record->WriteFile(state.plan.folder); !status && failure.empty())
            failure = status.error();
    }
    for (auto& record : state.plan.held)
        if (auto status = record->WriteFile(state.plan.folder, state.plan.media); !status && failure.empty())
            failure = status.error();
    state.done(failure.empty(), failure);
}

} // namespace

void CoachingFiles::Fetch(Plan plan, std::function<void(bool, const std::string&)> done)
{
    auto state = std::make_shared<FetchState>();
    state->plan = std::move(plan);
    state->done = std::move(done);
    // Set to the full number before the first request starts, so an answer that comes at once
    // can't bring it to zero early: with three downloads the first answer leaves two.
    state->pending = state->plan.downloads.size();
    state->answers.resize(state->pending);
    // With nothing to download no answer would trigger the writing, so the held records are
    // written from here.
    if (state->pending == 0) {
        WriteAll(*state);
        return;
    }
    for (size_t i = 0; i < state->plan.downloads.size(); ++i)
        AskVoxlaModel::DownloadFile(state->plan.downloads[i].first)
            .Subscribe(
                [state, i](const model::Backend::Request& request) {
                    if (state->failed) {
                        request->Dispose();
                        return;
                    }
                    // The index ties an answer to its record, whatever order the answers arrive
                    // in.
                    state->answers[i] = request;
                    if (--state->pending == 0)
                        WriteAll(*state);
                },
                [state](std::exception_ptr error) {
                    if (state->failed)
                        return;
                    // Set before `done` is called, so a second error can't report again and late
                    // answers are just released.
                    state->failed = true;
                    for (auto& answer : state->answers)
                        if (answer)
                            answer->Dispose();
                    state->done(false, model::FailureText(error));
                });
}
