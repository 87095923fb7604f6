/*
 * Checks the records for the profile, guidelines and package subscriptions: how they are read from
 * JSON, what their methods derive and what survives saving. Most are plain data, filled by the
 * JSON reader or a constructor and then asked for their values. Consent is different: it lives in
 * the device's preferences and is shared by all profile records, so its test sets up a test device
 * first.
 */
#include "model/records/EpisodeGuidelineData.h"
#include "model/records/GuidelineStatusesData.h"
#include "model/records/ModuleGuidelineData.h"
#include "model/records/PackageSubscriptionData.h"
#include "model/records/UserProfile.h"
#include "platform/json/JsonRecord.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/serialize/ObjectGraphSerializer.h"
#include "platform/testing/TestDevice.h"

#include <gtest/gtest.h>

using platform::json::JsonRecord;

TEST(UserProfile, ConsentLivesInThePreferencesOnly)
{
    using platform::PlayerPrefs;
    // Has to exist before the first use of the preferences; the test relies on finding no consent
    // stored there.
    platform::testing::TestDevice device;
    UserProfile profile;
    EXPECT_FALSE(profile.IsAcceptGDPR());
    profile.SetIsAcceptGDPR(true);
    EXPECT_EQ(PlayerPrefs::GetString("IsViewedGDPR"), "true");
    EXPECT_TRUE(profile.IsAcceptGDPR());
    EXPECT_TRUE(UserProfile{}.IsAcceptGDPR()) << "one consent per device, not per record";
    // The stored text is compared exactly: "True" with a capital is not consent, only "true" is.
    PlayerPrefs::SetString("IsViewedGDPR", "True");
    EXPECT_FALSE(profile.IsAcceptGDPR());
    profile.SetIsAcceptGDPR(false);
    EXPECT_EQ(PlayerPrefs::GetString("IsViewedGDPR"), "false");

    // A profile answer that carries the key changes nothing on the device.
    ASSERT_TRUE(
        JsonRecord::Parse(R"({"extUserId":"u1","isAcceptGDPR":true,"IsViewedGDPR":"true"})", profile));
    EXPECT_FALSE(profile.IsAcceptGDPR());
    EXPECT_EQ(PlayerPrefs::GetString("IsViewedGDPR"), "false");
}

TEST(UserProfile, ReadsTheProfileAndKeepsNoCompanyToken)
{
    UserProfile profile;
    // The answer mixes forms on purpose: dataVersion is a text that must become the number 4, and
    // programType 7 is a value without a name of its own.
    auto status = JsonRecord::Parse(
        R"({"nickname":"Al","extUserId":"a b&c/d@e","isFirstTimePlay":true,"availableLocales":["en","zh"],
            "company":{"databaseId":21,"companyGuid":"G-1","accessToken":"company-secret","dataVersion":"4",
              "programType":7,"customAssetURLBase":"",
              "ftxContentfulData":{"contentfulId":"ftx","assetURLBase":"https://cdn/base",
                "welcomeSplashImage":"//i/splash.png","contextScreens":[{"name":"s1","imageUrl":"//i/s1.png"}]},
              "packageWrapperContentfulData":{"name":"P","packages":[{"contentfulId":"pk1","iconUrl":"//i/pk.png"}]}}})",
        profile);
    ASSERT_TRUE(status) << status.error();
    // A space becomes a plus, and the other special characters become percent codes with
    // lower-case hex digits: the slash gives %2f, not %2F.
    EXPECT_EQ(profile.EscapeUserId(), "a+b%26c%2fd%40e");
    EXPECT_EQ(profile.CompanyGuid(), "G-1");
    EXPECT_EQ(profile.Company.DataVersion, 4);
    EXPECT_EQ(profile.Company.GetProgramType(), CompanyData::ProgramTypeDefine::Unknown);
    ASSERT_TRUE(profile.Company.FtxContentfulData);
    EXPECT_EQ(profile.Company.FtxContentfulData->AssetURLBase, "https://cdn/base");
    // The splash image gets a query for format and quality appended to its address, while the
    // package icon below keeps its address as it came.
    EXPECT_EQ(profile.Company.FtxContentfulData->WelcomeSplashImageData()->url, "//i/splash.png?fm=jpg&q=50");
    EXPECT_EQ(profile.Company.PackageWrapperContentfulData->Packages.at(0)->IconData()->url, "//i/pk.png");
    // The token is read and usable in memory. The checks that follow show that it isn't saved with
    // the profile.
    EXPECT_EQ(profile.Company.AccessToken, "company-secret");

    auto bytes = platform::ObjectGraphSerializer::Encode(profile);
    std::string kept{bytes.begin(), bytes.end()};
    // Searches the raw bytes, which would also find the token under another field; decoding alone
    // would only show that its own field is empty.
    EXPECT_EQ(kept.find("company-secret"), std::string::npos);
    UserProfile back;
    ASSERT_TRUE(platform::ObjectGraphSerializer::Decode(bytes, back));
    EXPECT_EQ(back.ExtUserId, profile.ExtUserId);
    EXPECT_TRUE(back.Company.AccessToken.empty());
    EXPECT_EQ(back.Company.FtxContentfulData->ContextScreens.at(0)->Name, "s1");

    for (auto [type, expected] : {std::pair{0, CompanyData::ProgramTypeDefine::Pilot},
                                  std::pair{1, CompanyData::ProgramTypeDefine::Foundation}}) {
        CompanyData company;
        company.ProgramType = static_cast<uint8_t>(type);
        EXPECT_EQ(company.GetProgramType(), expected);
    }
}

TEST(Guidelines, PdfAndThumbnailRecords)
{
    // With both a plain and a custom PDF address given, the custom one wins.
    EpisodeGuidelineData custom{12, "pdf-1", "//p/plain.pdf", "//i/thumb.png", "//p/custom.pdf"};
    EXPECT_EQ(custom.PDFContentData->url, "//p/custom.pdf");
    EXPECT_EQ(custom.ThumbnailData->url, "//i/thumb.png");
    EXPECT_EQ(custom.ModuleId, 12);
    EXPECT_FALSE(custom.IsView);
    EXPECT_FALSE(custom.HasCreatedOnDashboard);

    // Without addresses the two differ: the PDF record still exists with an empty address, but the
    // thumbnail is null and must be tested before use.
    EpisodeGuidelineData bare{12, "pdf-2", "", "", ""};
    ASSERT_TRUE(bare.PDFContentData);
    EXPECT_TRUE(bare.PDFContentData->url.empty());
    EXPECT_FALSE(bare.ThumbnailData);

    ModuleGuidelineData set;
    EXPECT_TRUE(set.EpisodeGuidelines.empty());
    EXPECT_FALSE(set.HasDownloadedThumbnail);

    std::vector<GuidelineStatusesData> statuses;
    ASSERT_TRUE(JsonRecord::ReadValue(
        nlohmann::json::parse(
            R"([{"extUserId":"u","moduleId":12,"guideLineExternalId":"pdf-1","isView":true}])"),
        statuses));
    EXPECT_TRUE(statuses.at(0).isView);
}

TEST(Packages, SubscriptionReadsEitherKeyName)
{
    // The two answers differ in key names, in the case of the first letter and in the type of the
    // user id, a text "9" or the number 9. Both must fill the same record.
    for (const char* text : {R"({"packageExternalId":"pk1","isPackageInterested":true,"userId":"9"})",
                             R"({"UserId":9,"PackageId":"pk1","IsPackageInterested":true})"}) {
        PackageSubscriptionData subscription;
        auto status = JsonRecord::Parse(text, subscription);
        ASSERT_TRUE(status) << status.error();
        EXPECT_EQ(subscription.PackageId, "pk1") << text;
        EXPECT_TRUE(subscription.IsPackageInterested) << text;
        EXPECT_EQ(subscription.UserId, 9) << text;
    }
    PackageSubscriptionData made{"pk2", false};
    made.UserId = 3;
    // The clone is a copy of its own: changing its interest must not reach back into the record it
    // came from.
    auto clone = made.Clone();
    clone.IsPackageInterested = true;
    EXPECT_FALSE(made.IsPackageInterested);
    EXPECT_EQ(clone.UserId, 3);
    EXPECT_EQ(clone.PackageId, "pk2");
}
