/*
 * Carries reference material as texts read from JSON, while its media pointers are left out of the
 * JSON and start as null.
 */
#pragma once

#include "model/content/ContentfulAsset.h"

#include <memory>
#include <string>

// Reference material of a task; it only travels inside the task.
struct TaskReferenceModel {
    std::string ImageUrl;
    std::string Description;
    std::string PdfUrl;
    std::shared_ptr<ContentfulAsset> Image;
    std::shared_ptr<ContentfulAsset> Pdf;
    // A separate member from Pdf; the two names differ in case only.
    std::shared_ptr<ContentfulAsset> pdf;

    VOXLA_RECORD(TaskReferenceModel, VOXLA_FIELD(ImageUrl), VOXLA_FIELD(Description), VOXLA_FIELD(PdfUrl),
                 VOXLA_FIELD_F(Image, platform::json::NoJson), VOXLA_FIELD_F(Pdf, platform::json::NoJson),
                 VOXLA_FIELD_F(pdf, platform::json::NoJson))
};
