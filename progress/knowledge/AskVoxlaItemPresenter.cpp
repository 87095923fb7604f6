/*
 * Shows one knowledge-base item as a row, matches it against a search and opens it on a click.
 * Construct settles the group type, and that type decides both the row's text and which of the
 * three click handlers runs. Guidelines and notes end in the open callback with a string, a file
 * path or a packed note; coaching rows take no callback and load the roleplay scene themselves.
 * Downloads finish later, so their handlers reach the row through a Ref and cope with its being
 * gone.
 */
#include "progress/knowledge/AskVoxlaItemPresenter.h"

#include "engine/Debug.h"
#include "engine/SceneManager.h"
#include "model/CoreGameModel.h"
#include "model/RequestFailure.h"
#include "model/knowledge/AskVoxlaModel.h"
#include "model/missions/MissionDataModel.h"
#include "platform/Device.h"
#include "platform/culture/Culture.h"
#include "platform/files/Directory.h"
#include "platform/files/File.h"
#include "platform/files/Path.h"
#include "progress/knowledge/CoachingFiles.h"
#include "progress/knowledge/KnowledgeSearch.h"
#include "services/scenes/SceneNames.h"
#include "services/session/PersistentService.h"
#include "training/ClickBinding.h"
#include "training/missions/MissionContent.h"

#include <cctype>

using engine::Debug;

namespace {

// An absent device or an empty language code falls back to US English.
std::string CurrentCultureName()
{
    if (auto* device = platform::Device::Current())
        if (const auto& code = device->localization().CurrentLanguageCode(); !code.empty())
            return code;
    return "en-US";
}

void StopIndicator()
{
    if (auto* session = PersistentService::Instance())
        session->StopLoadingIndicator();
}

} // namespace

void AskVoxlaItemPresenter::Awake()
{
    // A button set in the scene is kept; otherwise the row's own component is used.
    if (!_button)
        _button = GetComponent<engine::Button>();
    BindClick(_button.Get(), this, &AskVoxlaItemPresenter::OnClickItem);
}

void AskVoxlaItemPresenter::Construct(std::shared_ptr<AskVoxlaItemModel> model,
                                      std::shared_ptr<AskVoxlaGroupModel> owner,
                                      OpenItemCallback openItemCallback)
{
    Model = std::move(model);
    _openItemCallback = std::move(openItemCallback);
    Owner = std::move(owner);
    // The owner decides the type. Without one, the session's current group does, and if that is
    // missing too the row keeps the type it had, which starts as VirtualCoaching.
    if (Owner) {
        _groupType = Owner->GroupType;
    } else if (auto* session = PersistentService::Instance()) {
        auto knowledge = session->GetAskVoxlaModel();
        if (knowledge && knowledge->CurrentGroup)
            _groupType = knowledge->CurrentGroup->GroupType;
    }
    if (!Model)
        return;
    auto* text = _text.Get();
    if (_groupType != GroupType::VirtualCoachNotes) {
        if (text)
            text->SetText(Model->Name);
        return;
    }
    auto row = NoteRowText(*Model, CurrentCultureName());
    // A note with an unreadable date keeps the text the widget already had, but its Model is set,
    // so a click still opens it.
    if (!row) {
        Debug::LogError("Invalid complete date");
        return;
    }
    if (text)
        text->SetText(*row);
}

std::optional<std::string> AskVoxlaItemPresenter::NoteRowText(const AskVoxlaItemModel& item,
                                                              const std::string& cultureName)
{
    // The same culture reads and writes the date, so a string that parses in one language may give
    // no row text in another.
    platform::Culture culture{cultureName};
    auto date = culture.ParseDate(item.CompletedDate);
    if (!date)
        return std::nullopt;
    return "<b>" + item.MissionName + "</b>\n<size=40>" + culture.FormatMonthDayYear(*date) + "</size>";
}

// Reads the widget and not the model, so a note row's name includes its markup and date line.
std::string AskVoxlaItemPresenter::ModuleName() const
{
    auto* text = _text.Get();
    return text ? text->text() : std::string{};
}

bool AskVoxlaItemPresenter::IsMatch(const std::string& keyWord) const
{
    return IsMatch(KnowledgeSearch{keyWord});
}

bool AskVoxlaItemPresenter::IsMatch(const KnowledgeSearch& search) const
{
    // A search that matches everything accepts even a row without a Model.
    if (search.MatchesEverything())
        return true;
    return Model && search.IsMatch(Model->Name, Model->SearchTags);
}

int AskVoxlaItemPresenter::ShowMatching(const std::vector<engine::Ref<AskVoxlaItemPresenter>>& rows,
                                        const KnowledgeSearch& search, int limit)
{
    int count = 0;
    for (const auto& ref : rows) {
        auto* row = ref.Get();
        if (!row)
            continue;
        const bool match = row->IsMatch(search);
        if (match)
            ++count;
        // The count is raised before this test, so the match that reaches the limit still shows.
        // With a limit of 2 and rows match, miss, match, match, the first and third show, the
        // fourth is hidden and 3 is returned.
        row->gameObject()->SetActive(match && count <= limit);
    }
    return count;
}

void AskVoxlaItemPresenter::OnClickItem()
{
    // The three handlers below dereference Model without a check and rely on this one.
    if (!Model)
        return;
    switch (_groupType) {
    case GroupType::VirtualCoaching:
        OnClickVirtualCoaching();
        break;
    case GroupType::Guidelines:
        OnClickGuideline();
        break;
    case GroupType::VirtualCoachNotes:
        OnClickNote();
        break;
    }
}

std::string AskVoxlaItemPresenter::CoachNoteOpenString(const AskVoxlaItemModel& item)
{
    // The field order is a contract with AskVoxlaPresenter::OpenCoachNote, which splits at the
    // semicolons and reads fields 1, 2 and 4. Tag is not read there, but it keeps Url at index 4.
    return std::string("VirtualCoachNotes;") + item.TaskId + ";" + item.UserMissionDataId + ";" + item.Tag +
           ";" + item.Url;
}

void AskVoxlaItemPresenter::OnClickNote()
{
    if (_openItemCallback)
        _openItemCallback(CoachNoteOpenString(*Model));
}

std::optional<std::string> AskVoxlaItemPresenter::GuidelineFilePath(const std::string& saveDirPath,
                                                                    const ContentfulAsset& pdf)
{
    if (!pdf.filePath.empty())
        return pdf.filePath;
    std::string name = MissionContent::AssetId(pdf.url) + "_" + platform::Path::GetFileName(pdf.url);
    // Removes each ".zip", wherever it stands: an asset id of abc with the file name
    // dosing.pdf.zip gives abc_dosing.pdf. The search restarts from the front, so a ".zip" formed
    // by an erasure goes as well.
    for (size_t at; (at = name.find(".zip")) != std::string::npos;)
        name.erase(at, 4);
    return platform::Path::JoinComponent(saveDirPath, name);
}

void AskVoxlaItemPresenter::OnClickGuideline()
{
    auto* session = PersistentService::Instance();
    auto knowledge = session ? session->GetAskVoxlaModel() : nullptr;
    auto pdf = Model->PdfData();
    if (!session || !knowledge || !pdf) {
        Debug::LogError("E39030001: The guideline \"" + Model->Name + "\" has no PDF to open");
        return;
    }
    const std::string saveDirPath =
        platform::Path::Combine(knowledge->AskVoxlaDirPath, AskVoxlaModel::GuidelineDirName);
    auto saveFilePath = GuidelineFilePath(saveDirPath, *pdf);
    if (!saveFilePath) {
        Debug::LogError("E39030002: The guideline's address names no safe file: " + pdf->url);
        return;
    }
    // From here on, each failure has to stop the indicator. On success it is left running for the
    // open callback.
    session->PlayFullScreenLoadingIndicator();
    // A file saved by an earlier click opens without a download.
    if (platform::File::Exists(*saveFilePath)) {
        OpenGuideline(*saveFilePath);
        return;
    }
    // CustomUrl wins and is used as it stands; the asset's url gets the session's protocol put in
    // front.
    const std::string url =
        !Model->CustomUrl.empty() ? Model->CustomUrl : session->AssetProtocol() + pdf->url;
    engine::Ref<AskVoxlaItemPresenter> self{this};
    const std::string path = *saveFilePath;
    AskVoxlaModel::DownloadFile(url).Subscribe(
        [self, pdf, path](const model::Backend::Request& request) {
            pdf->SetData(*request);
            request->Dispose();
            auto status = pdf->WriteFile(platform::Path::GetDirectoryName(path) + "/",
                                         platform::Path::GetFileNameWithoutExtension(path));
            // A good status is not enough: the file must also be at the very path that
            // OpenGuideline is about to pass on.
            if (!status || !platform::File::Exists(path)) {
                Debug::Log("The guideline could not be saved: " +
                           (status ? std::string("not a PDF") : status.error()));
                // GuidelineFilePath prefers a recorded path, so clearing it makes the next click
                // work out the path anew.
                pdf->filePath.clear();
                StopIndicator();
                return;
            }
            // The file stays saved even when the row is gone; then only the indicator is left to
            // end.
            if (auto* row = self.Get())
                row->OpenGuideline(path);
            else
                StopIndicator();
        },
        [](std::exception_ptr error) {
            Debug::Log("The guideline could not be fetched: " + model::FailureText(error));
            StopIndicator();
        });
}

void AskVoxlaItemPresenter::OpenGuideline(const std::string& path)
{
    // With no callback nothing further would end the indicator, so it stops here.
    if (_openItemCallback)
        _openItemCallback(path);
    else
        StopIndicator();
}

void AskVoxlaItemPresenter::OnClickVirtualCoaching()
{
    auto* session = PersistentService::Instance();
    auto knowledge = session ? session->GetAskVoxlaModel() : nullptr;
    auto task = Model->Task;
    if (!session || !knowledge || !task) {
        Debug::LogError("E39030003: The coaching item \"" + Model->Name + "\" has no task");
        return;
    }
    auto plan = CoachingFiles::Missing(
        *task, knowledge->AskVoxlaDirPath,
        session->GetCoreGameModel() ? session->GetCoreGameModel()->Media().get() : nullptr);
    if (!plan) {
        Debug::LogError("E39030004: The coaching item \"" + Model->Name + "\" has no files to play");
        return;
    }
    // Ignores further clicks while a fetch is running. The flag is set after the checks above, so
    // their early returns cannot leave the row locked.
    if (_opening)
        return;
    _opening = true;
    session->PlayFullScreenLoadingIndicator();
    engine::Ref<AskVoxlaItemPresenter> self{this};
    CoachingFiles::Fetch(std::move(*plan), [self, task](bool fetched, const std::string& failure) {
        auto* row = self.Get();
        // Cleared on success and failure alike, so a failed fetch can be tried again.
        if (row)
            row->_opening = false;
        auto* s = PersistentService::Instance();
        if (!fetched) {
            Debug::Log("The coaching files could not be fetched: " + failure);
            StopIndicator();
            return;
        }
        if (!s || !row)
            return;
        // The task is handed to the mission model before the roleplay scene starts to load.
        if (const auto& missions = s->GetMissionDataModel())
            missions->OpenTask(task);
        StopIndicator();
        engine::SceneManager::LoadSceneAsync(SceneNames::RoleplayV4);
    });
}
