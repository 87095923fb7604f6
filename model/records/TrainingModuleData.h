/*
 * Describes a module as it comes from JSON, together with content that is added on the device.
 * Pictures and the video are reached through getters that go by a URL and a held media object. The
 * tool-tip states bypass the record and are kept in the preferences under the module's DatabaseId.
 */
#pragma once

#include "model/content/ContentfulAsset.h"
#include "model/records/MissionsModel.h"
#include "model/records/ModelBase.h"
#include "model/records/RichPDFData.h"
#include "model/records/TrainingSessionData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Both values differ from the -1 that a tool-tip state reads as when it was never set.
enum class HintStatus : int32_t { Show = 1, Hide = 2 };

// One module (season) of a programme.
struct TrainingModuleData : ModelBase {
    std::string Name;
    std::string Tag;
    bool IsCombined{false};
    std::string IconUrl;
    // Kept as text; no colour is parsed or checked in this record.
    std::string Color;
    std::string Description;
    int32_t SortOrder{0};
    int64_t ProgramId{0};
    // Read from the JSON as media items, unlike the icon, video and ending image, for which the
    // JSON gives just a URL.
    std::vector<std::shared_ptr<ContentfulAsset>> Briefs;
    std::string VideoUrl;
    std::string EndingImageUrl;
    std::string EndingDescription;
    std::string PreSurveyTitle;
    std::string PreSurveyDescription;
    std::string PreSurveyUrl;
    std::string PreSurveyButtonText;
    std::string PostSurveyTitle;
    std::string PostSurveyDescription;
    std::string PostSurveyUrl;
    std::string PostSurveyButtonText;
    std::string AssetsArchiveUrl;
    std::string ExtModuleId;
    std::string CustomDownloadUrl;
    std::vector<std::shared_ptr<RichPDFData>> richPdfs;
    // Local only: built from the downloaded content, never taken from the backend's JSON.
    std::vector<std::shared_ptr<TrainingSessionData>> TrainingSessions;
    // The leading "::" is needed because the member bears the name of its type.
    std::shared_ptr<::MissionsModel> MissionsModel;
    // Not part of the JSON, so a module just read from an answer starts with false.
    bool DownloadContentDone{false};

    // Use this getter instead of _iconData, which is null in a new record.
    std::shared_ptr<ContentfulAsset> IconData() { return ContentfulAsset::Lazy(_iconData, IconUrl, false); }
    std::shared_ptr<ContentfulAsset> VideoData() { return ContentfulAsset::Lazy(_videoData, VideoUrl, true); }
    std::shared_ptr<ContentfulAsset> EndingImageData()
    {
        return ContentfulAsset::Lazy(_endingImageData, EndingImageUrl, false);
    }

    // The guideline tool-tip states live in the device's preferences only, per module (-1 when
    // never set). They are not record fields, so a module's JSON never writes them.
    int32_t IsShowAlertTheGuidelinesToolTip() const;
    // The key contains DatabaseId, so the id has to be filled in before a state is read or
    // written.
    void SetIsShowAlertTheGuidelinesToolTip(int32_t value) const;
    int32_t IsShowHintTheGuidelinesToolTip() const;
    void SetIsShowHintTheGuidelinesToolTip(int32_t value) const;

    // Held for the three media getters above and kept out of the JSON.
    std::shared_ptr<ContentfulAsset> _iconData;
    std::shared_ptr<ContentfulAsset> _videoData;
    std::shared_ptr<ContentfulAsset> _endingImageData;

    // A new member has to be listed here as well, or reading the record passes it over.
    VOXLA_RECORD(TrainingModuleData, VOXLA_BASE(ModelBase), VOXLA_FIELD(Name), VOXLA_FIELD(Tag),
                 VOXLA_FIELD(IsCombined), VOXLA_FIELD(IconUrl), VOXLA_FIELD(Color), VOXLA_FIELD(Description),
                 VOXLA_FIELD_F(SortOrder, platform::json::FromText),
                 VOXLA_FIELD_F(ProgramId, platform::json::FromText), VOXLA_FIELD(Briefs),
                 VOXLA_FIELD(VideoUrl), VOXLA_FIELD(EndingImageUrl), VOXLA_FIELD(EndingDescription),
                 VOXLA_FIELD(PreSurveyTitle), VOXLA_FIELD(PreSurveyDescription), VOXLA_FIELD(PreSurveyUrl),
                 VOXLA_FIELD(PreSurveyButtonText), VOXLA_FIELD(PostSurveyTitle),
                 VOXLA_FIELD(PostSurveyDescription), VOXLA_FIELD(PostSurveyUrl),
                 VOXLA_FIELD(PostSurveyButtonText), VOXLA_FIELD(AssetsArchiveUrl), VOXLA_FIELD(ExtModuleId),
                 VOXLA_FIELD(CustomDownloadUrl), VOXLA_FIELD(richPdfs),
                 VOXLA_FIELD_F(TrainingSessions, platform::json::NoJson),
                 VOXLA_FIELD_F(MissionsModel, platform::json::NoJson),
                 VOXLA_FIELD_F(DownloadContentDone, platform::json::NoJson),
                 VOXLA_FIELD_F(_iconData, platform::json::NoJson),
                 VOXLA_FIELD_F(_videoData, platform::json::NoJson),
                 VOXLA_FIELD_F(_endingImageData, platform::json::NoJson))
};
