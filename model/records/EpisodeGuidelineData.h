/*
 * Ties one guideline PDF and its thumbnail to a module, by content id and module id, and carries
 * the viewed and dashboard flags. The asset records are either made from URLs or taken over
 * ready-made, depending on the constructor.
 */
#pragma once

#include "model/content/ContentfulAsset.h"

#include <cstdint>
#include <memory>
#include <string>

// One guideline PDF of a module and whether the trainee viewed it.
struct EpisodeGuidelineData {
    std::string RichPdfContentfulId;
    int64_t ModuleId{0};
    // Both filling constructors leave this and HasCreatedOnDashboard false, so a caller that
    // rebuilds an entry must carry the flags over itself.
    bool IsView{false};
    std::string GuidelinePath;
    // The constructor that takes URLs leaves this and GuidelinePath empty; there the address goes
    // only into PDFContentData.
    std::string GuidelineUrl;
    bool HasCreatedOnDashboard{false};
    std::shared_ptr<ContentfulAsset> PDFContentData;
    std::shared_ptr<ContentfulAsset> ThumbnailData;

    EpisodeGuidelineData() = default;
    // The custom URL, when set, replaces the plain PDF URL; the PDF record is made in any case.
    EpisodeGuidelineData(int64_t moduleID, std::string guideID, const std::string& pdfUrl,
                         const std::string& thumbnailUrl, const std::string& pdfCustomUrl)
        : RichPdfContentfulId{std::move(guideID)}, ModuleId{moduleID},
          PDFContentData{
              std::make_shared<ContentfulAsset>(pdfCustomUrl.empty() ? pdfUrl : pdfCustomUrl, false)},
          ThumbnailData{ContentfulAsset::Make(thumbnailUrl, false)}
    {}
    // Takes existing asset records and shares them with their other holders; either may be null.
    // Note that the content id comes before the module id here, the reverse of the constructor
    // above.
    EpisodeGuidelineData(std::string contentfulId, int64_t moduleId, std::string path,
                         std::string guidelineUrl, std::shared_ptr<ContentfulAsset> pdf,
                         std::shared_ptr<ContentfulAsset> thumbnail)
        : RichPdfContentfulId{std::move(contentfulId)}, ModuleId{moduleId}, GuidelinePath{std::move(path)},
          GuidelineUrl{std::move(guidelineUrl)}, PDFContentData{std::move(pdf)}, ThumbnailData{
                                                                                     std::move(thumbnail)}
    {}

    VOXLA_RECORD(EpisodeGuidelineData, VOXLA_FIELD(RichPdfContentfulId), VOXLA_FIELD(ModuleId),
                 VOXLA_FIELD(IsView), VOXLA_FIELD_F(GuidelinePath, platform::json::NoJsonRead),
                 VOXLA_FIELD(GuidelineUrl), VOXLA_FIELD(HasCreatedOnDashboard), VOXLA_FIELD(PDFContentData),
                 VOXLA_FIELD(ThumbnailData))
};
