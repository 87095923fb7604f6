#pragma once

#include "model/content/ContentfulAsset.h"
#include "model/knowledge/AskVoxlaItemModelBase.h"
#include "model/records/TaskItemModel.h"

#include <memory>
#include <string>

// One knowledge-base item: a virtual-coaching conversation, a guideline PDF or a virtual-coach note.
struct AskVoxlaItemModel : AskVoxlaItemModelBase {
    std::string RichPdfContentfulId;
    std::string PdfUrl;
    std::string ThumbnailUrl;
    // Used instead of PdfUrl when not empty.
    std::string CustomUrl;
    std::string ContentfulId;
    std::shared_ptr<TaskItemModel> Task;
    std::string TaskId;
    std::string ActionModuleName;
    std::string MissionName;
    std::string Invitee_Name;
    std::string CompletedDate;
    // Decimal key of the item's entry in the model's UserMissionData.
    std::string UserMissionDataId;
    std::string Url;

    // The guideline's PDF, built on first use; none without a PdfUrl.
    std::shared_ptr<ContentfulAsset> PdfData() { return ContentfulAsset::Lazy(_pdfData, PdfUrl, false); }

    std::shared_ptr<ContentfulAsset> _pdfData;

    VOXLA_RECORD(AskVoxlaItemModel, VOXLA_BASE(AskVoxlaItemModelBase), VOXLA_FIELD(RichPdfContentfulId),
                 VOXLA_FIELD(PdfUrl), VOXLA_FIELD(ThumbnailUrl), VOXLA_FIELD(CustomUrl),
                 VOXLA_FIELD(ContentfulId), VOXLA_FIELD(Task), VOXLA_FIELD(TaskId),
                 VOXLA_FIELD(ActionModuleName), VOXLA_FIELD(MissionName), VOXLA_FIELD(Invitee_Name),
                 VOXLA_FIELD(CompletedDate), VOXLA_FIELD(UserMissionDataId), VOXLA_FIELD(Url),
                 VOXLA_FIELD_F(_pdfData, platform::json::NoJson))
};
