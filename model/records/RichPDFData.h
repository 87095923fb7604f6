#pragma once

#include "model/records/ModelBase.h"

#include <string>

// One guideline PDF of a module, as the basic information carries it.
struct RichPDFData : ModelBase {
    std::string richPdfContentfulId;
    std::string name;
    std::string pdfUrl;
    std::string thumbnailUrl;
    std::string customUrl;
    std::string guideLineExternalId;

    VOXLA_RECORD(RichPDFData, VOXLA_BASE(ModelBase), VOXLA_FIELD(richPdfContentfulId), VOXLA_FIELD(name),
                 VOXLA_FIELD(pdfUrl), VOXLA_FIELD(thumbnailUrl), VOXLA_FIELD(customUrl),
                 VOXLA_FIELD(guideLineExternalId))
};
