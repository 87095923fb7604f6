#pragma once

#include <string>

class ContentfulAsset;

// What the guideline and brief rows share: which files may be shown, and the analytics event a
// shown file sends.
class ReadingFile {
public:
    // A PDF by its type ("application/pdf", or ".pdf" for a file bound from an archive) whose
    // local file really starts as a PDF does.
    static bool IsOpenablePdf(const ContentfulAsset& asset);
    // "guideline_viewed " with the file's title and content id.
    static void TrackViewed(const ContentfulAsset& asset);
};
