#pragma once

#include "model/content/ContentfulAsset.h"
#include "model/records/ContextScreenData.h"
#include "model/records/ModelBase.h"
#include "model/records/TaskReferenceModel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One task of a mission: a web page, a survey or a conversation.
struct TaskItemModel : ModelBase {
    int64_t TaskId{0};
    std::string ContentfulId;
    std::string Url;
    std::string Description;
    std::string DescriptionDetail;
    std::string TaskName;
    std::string MissionName;
    bool UseInAppBrowser{false};
    std::shared_ptr<TaskReferenceModel> TaskRefresh;
    std::string Tag;
    bool Completed{false};
    bool IsSurvey{false};
    std::string SurveyUrl;
    bool IsLatestCompleted{false};
    std::string XmlChatmapperUrl;
    std::string FlashCardArchiveUrl;
    std::string CustomBaseUrl;
    std::vector<std::shared_ptr<ContextScreenData>> ContextScreens;
    std::string XmlAnimationUrl;
    std::string AudioArchiveUrl;

    // What a fresh record of the same task brings: its texts, ids, completion and page URLs; the
    // tag, the media and the context screens stay.
    void TakeProgressFrom(const TaskItemModel& fresh);

    // The second-to-last and the last "_" field of Tag; "0" for "TASK_0".
    std::string MissionNumber() const;
    std::string TaskNumber() const;

    // Built on first read, also of an empty URL, and kept with the task.
    std::shared_ptr<ContentfulAsset> XmlChatmapper() { return Built(_xmlChatmapper, XmlChatmapperUrl); }
    std::shared_ptr<ContentfulAsset> FlashCardArchive()
    {
        return Built(_flashCardArchive, FlashCardArchiveUrl);
    }
    std::shared_ptr<ContentfulAsset> XmlAnimation() { return Built(_xmlAnimation, XmlAnimationUrl); }
    std::shared_ptr<ContentfulAsset> AudioArchive() { return Built(_audioArchive, AudioArchiveUrl); }

    std::shared_ptr<ContentfulAsset> _xmlChatmapper;
    std::shared_ptr<ContentfulAsset> _flashCardArchive;
    std::shared_ptr<ContentfulAsset> _xmlAnimation;
    std::shared_ptr<ContentfulAsset> _audioArchive;

    VOXLA_RECORD(TaskItemModel, VOXLA_BASE(ModelBase), VOXLA_FIELD_F(TaskId, platform::json::FromText),
                 VOXLA_FIELD(ContentfulId), VOXLA_FIELD(Url), VOXLA_FIELD(Description),
                 VOXLA_FIELD(DescriptionDetail), VOXLA_FIELD(TaskName), VOXLA_FIELD(MissionName),
                 VOXLA_FIELD(UseInAppBrowser), VOXLA_FIELD(TaskRefresh), VOXLA_FIELD(Tag),
                 VOXLA_FIELD(Completed), VOXLA_FIELD(IsSurvey), VOXLA_FIELD(SurveyUrl),
                 VOXLA_FIELD(IsLatestCompleted), VOXLA_FIELD(XmlChatmapperUrl),
                 VOXLA_FIELD(FlashCardArchiveUrl), VOXLA_FIELD(CustomBaseUrl), VOXLA_FIELD(ContextScreens),
                 VOXLA_FIELD(XmlAnimationUrl), VOXLA_FIELD(AudioArchiveUrl),
                 VOXLA_FIELD_F(_xmlChatmapper, platform::json::NoJson),
                 VOXLA_FIELD_F(_flashCardArchive, platform::json::NoJson),
                 VOXLA_FIELD_F(_xmlAnimation, platform::json::NoJson),
                 VOXLA_FIELD_F(_audioArchive, platform::json::NoJson))

private:
    static std::shared_ptr<ContentfulAsset> Built(std::shared_ptr<ContentfulAsset>& held,
                                                  const std::string& url)
    {
        if (!held)
            held = std::make_shared<ContentfulAsset>(url, false);
        return held;
    }
};
