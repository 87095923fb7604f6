/*
 * Decides whether an asset can be opened as a PDF, from its declared type and then the first bytes
 * of its local file, and reports a viewed asset when the analytics service exists.
 */
#include "training/guidelines/ReadingFile.h"

#include "model/content/ContentfulAsset.h"
#include "services/analytics/AnalyticsServiceHelper.h"

#include <array>
#include <fstream>

bool ReadingFile::IsOpenablePdf(const ContentfulAsset& asset)
{
    if (asset.contentType != "application/pdf" && asset.contentType != ".pdf")
        return false;
    if (asset.filePath.empty())
        return false;
    std::ifstream in{asset.filePath, std::ios::binary};
    std::array<char, 5> magic{};
    in.read(magic.data(), magic.size());
    // A missing file, or one shorter than five bytes, gives a smaller gcount and so false before
    // the bytes are compared.
    return in.gcount() == static_cast<std::streamsize>(magic.size()) &&
           std::string_view{magic.data(), magic.size()} == "%PDF-";
}

void ReadingFile::TrackViewed(const ContentfulAsset& asset)
{
    AnalyticsServiceHelper::Properties properties;
    properties["guideline_name"] = asset.title;
    // The trailing blank is part of the key the dashboards read.
    properties["contentful_id "] = asset.ContentfulId;
    if (auto* analytics = AnalyticsServiceHelper::Instance())
        analytics->TrackGuidelineViewed(properties);
}
