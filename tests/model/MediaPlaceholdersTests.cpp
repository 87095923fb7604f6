#include "model/content/ContentfulAsset.h"
#include "model/content/MediaPlaceholders.h"

#include <gtest/gtest.h>

using model::MediaPlaceholders;

namespace {

std::shared_ptr<ContentfulAsset> Record(const std::string& url)
{
    auto record = std::make_shared<ContentfulAsset>();
    record->url = url;
    return record;
}

} // namespace

// Entries entered at once land among those already there as one Set each would leave them: new
// URLs join, known ones take the new record, and the records they replace come back to the caller.
TEST(MediaPlaceholders, EnteringManyAtOnceMergesWithWhatIsThere)
{
    MediaPlaceholders media;
    auto oldB = Record("b"), oldD = Record("d");
    media.Set("b", oldB);
    media.Set("d", oldD);

    MediaPlaceholders::Entries entries;
    std::map<std::string, std::shared_ptr<ContentfulAsset>> entered;
    for (std::string url : {"a", "b", "c", "e"})
        entries[url] = entered[url] = Record(url);
    media.SetAll(entries);

    EXPECT_EQ(media.size(), 5u);
    for (const auto& [url, record] : entered)
        EXPECT_EQ(media.GetExisting(url), record) << url;
    EXPECT_EQ(media.GetExisting("d"), oldD);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.begin()->first, "b");
    EXPECT_EQ(entries.begin()->second, oldB);

    // Entering one by one goes on from there.
    auto newF = Record("f"), newA = Record("a");
    media.Set("f", newF);
    media.Set("a", newA);
    EXPECT_EQ(media.GetExisting("f"), newF);
    EXPECT_EQ(media.GetExisting("a"), newA);
    EXPECT_EQ(media.size(), 6u);

    MediaPlaceholders::Entries none;
    media.SetAll(none);
    EXPECT_EQ(media.size(), 6u);
}
