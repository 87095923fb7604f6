/*
 * Checks that a record declared once through a field list can be described, read from JSON and
 * written to JSON without a hand-written description. The fixture records cover inheritance,
 * nesting, a shared pointer, an optional value, renamed and excluded fields, a date and an
 * accessor-backed property. The tests look at the member list first, then at reading, then at a
 * write whose text is fed back into the reader, and last at a record that carries both a field
 * list and its own description.
 */
#include "helpernet/json/JSON.h"
#include "platform/culture/DateTime.h"
#include "platform/json/JsonRecord.h"

#include <gtest/gtest.h>

using namespace ZarvoHelper;
using namespace ZarvoHelper::Net;

namespace {

// Shaped like the app's profile records: declared once with VOXLA_RECORD, no Describe of their own.
struct ModelBase {
    virtual ~ModelBase() = default;
    int32_t DatabaseId{0};
    VOXLA_RECORD(ModelBase, VOXLA_FIELD(DatabaseId))
};

struct CompanyData : ModelBase {
    std::string Name;
    std::string CompanyGuid;
    int32_t DataVersion{0};
    // Eight bits wide, so 255 is the largest value it holds; the 300 used in a test below is
    // rejected instead of being wrapped to 44.
    uint8_t ProgramType{0};
    // The base entry stands between own fields, which lets the description test tell plain list
    // order from own-members-first order.
    VOXLA_RECORD(CompanyData, VOXLA_FIELD(Name), VOXLA_FIELD(CompanyGuid), VOXLA_BASE(ModelBase),
                 VOXLA_FIELD(DataVersion), VOXLA_FIELD(ProgramType))
};

struct UserProfile {
    std::string Nickname;
    std::string ExtUserId;
    bool IsFirstTimePlay{false};
    std::vector<std::string> AvailableLocales;
    CompanyData Company;
    std::shared_ptr<CompanyData> Previous;
    std::optional<std::string> CurrentLocale;
    // Travels under the name PictureVersion, so renaming the member leaves the JSON unchanged.
    int32_t _pictureVersion{0};
    // NoJson keeps this out of the JSON in both directions, yet the member still shows up in the
    // type description.
    std::string _cacheOnly{"kept"};
    // Has no entry under its own name; JSON reaches it through the Computed property.
    std::string _computed;
    // Written in the helper library's date form, read back from it.
    platform::DateTime Seen{};

    // The getter adds a prefix that the setter does not strip: "v" is written as "c:v", and
    // reading that text back stores "c:v" in _computed.
    std::string Computed() const { return "c:" + _computed; }
    void SetComputed(const std::string& v) { _computed = v; }

    VOXLA_RECORD(UserProfile, VOXLA_FIELD(Nickname), VOXLA_FIELD(ExtUserId), VOXLA_FIELD(IsFirstTimePlay),
                 VOXLA_FIELD(AvailableLocales), VOXLA_FIELD(Company), VOXLA_FIELD(Previous),
                 VOXLA_FIELD(CurrentLocale), VOXLA_FIELD_AS(_pictureVersion, "PictureVersion", 0),
                 VOXLA_FIELD_F(_cacheOnly, platform::json::NoJson), VOXLA_FIELD(Seen),
                 VOXLA_PROPERTY("Computed", Computed, SetComputed, 0))
};

// A record that also describes itself: its own description wins.
struct SelfDescribed {
    int32_t A{0};
    // Listed in VOXLA_RECORD but absent from Describe, so it shows which of the two descriptions
    // was used.
    int32_t B{0};
    VOXLA_RECORD(SelfDescribed, VOXLA_FIELD(A), VOXLA_FIELD(B))
    static void Describe(TypeBuilder<SelfDescribed>& b) { b.Property("A", &SelfDescribed::A); }
};

} // namespace

TEST(RecordReflection, DescribesADeclaredRecordFromItsFieldList)
{
    const TypeDescriptor& type = TypeRegistry::Of<UserProfile>();
    EXPECT_EQ(type.Name, "UserProfile");
    std::vector<std::string> names;
    for (const MemberInfo& m : type.Members)
        names.push_back(m.Name);
    // Description order is declaration order, so Computed comes last here, while the serializer
    // moves it to the front.
    EXPECT_EQ(names, (std::vector<std::string>{"Nickname", "ExtUserId", "IsFirstTimePlay", "AvailableLocales",
                                               "Company", "Previous", "CurrentLocale", "PictureVersion",
                                               "_cacheOnly", "Seen", "Computed"}));
    // Own members come before the base's, whatever the place of VOXLA_BASE in the list.
    std::vector<std::string> company;
    for (const MemberInfo& m : TypeRegistry::Of<CompanyData>().Members)
        company.push_back(m.Name);
    EXPECT_EQ(company,
              (std::vector<std::string>{"Name", "CompanyGuid", "DataVersion", "ProgramType", "DatabaseId"}));
}

TEST(RecordReflection, DeserializesTheAppsRecords)
{
    // Several keys differ from the declared names in case (nickname, currentLocale, companyGuid),
    // and they must still find their members.
    auto profile = JSON::Deserialize<UserProfile>(R"({
        "nickname": "Kim", "ExtUserId": "auth0|42", "IsFirstTimePlay": true,
        "AvailableLocales": ["en", null, "fr"], "currentLocale": "fr", "PictureVersion": 3,
        "_cacheOnly": "from outside", "Computed": "x", "Seen": "01/02/2020 10:00:00 AM",
        "Company": {"Name": "Acme", "companyGuid": "g-1", "DataVersion": 7, "ProgramType": 1, "DatabaseId": 9},
        "Previous": {"Name": "Old"}
    })");
    // The result can be empty, so this check has to stop the test before the dereferences below.
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->Nickname, "Kim");
    EXPECT_EQ(profile->ExtUserId, "auth0|42");
    EXPECT_TRUE(profile->IsFirstTimePlay);
    // The null element is dropped, not turned into an empty string: three entries in the text give
    // two in the vector.
    EXPECT_EQ(profile->AvailableLocales, (std::vector<std::string>{"en", "fr"}));
    EXPECT_EQ(profile->CurrentLocale, "fr");
    EXPECT_EQ(profile->_pictureVersion, 3);
    EXPECT_EQ(profile->_cacheOnly, "kept");
    EXPECT_EQ(profile->_computed, "x");
    // The month comes first in the text, so 01/02/2020 is the second of January.
    EXPECT_EQ(profile->Seen, *platform::DateTime::FromParts(2020, 1, 2, 10));
    EXPECT_EQ(profile->Company.Name, "Acme");
    EXPECT_EQ(profile->Company.CompanyGuid, "g-1");
    EXPECT_EQ(profile->Company.DataVersion, 7);
    EXPECT_EQ(profile->Company.ProgramType, 1);
    EXPECT_EQ(profile->Company.DatabaseId, 9);
    ASSERT_TRUE(profile->Previous);
    EXPECT_EQ(profile->Previous->Name, "Old");

    // The helper library's errors hold for records too.
    EXPECT_THROW(JSON::Deserialize<UserProfile>(R"({"IsFirstTimePlay":"yes"})"), JsonException);
    EXPECT_THROW(JSON::Deserialize<UserProfile>(R"({"Company":{"ProgramType":300}})"), JsonException);
}

TEST(RecordReflection, SerializesPropertiesThenFieldsAndReadsBack)
{
    UserProfile p;
    // The embedded quote has to be escaped on the way out and restored on the way back.
    p.Nickname = "K\"m";
    p.AvailableLocales = {"en"};
    p.Company.Name = "Acme";
    p.Company.DatabaseId = 4;
    p._computed = "v";
    // Sub-second ticks and the clock kind have no place in the date form.
    p.Seen = *platform::DateTime::FromParts(2021, 12, 31, 23, 5, 9, platform::DateTimeKind::Utc);
    p.Seen.ticks += 1234;
    std::string text = JSON::Serialize(p);
    // Unset pointers and optionals are written as null instead of being left out, and hour 23
    // becomes 11 PM.
    EXPECT_EQ(text,
              R"({"Computed":"c:v","Nickname":"K\"m","ExtUserId":"","IsFirstTimePlay":false,)"
              R"("AvailableLocales":["en"],"Company":{"Name":"Acme","CompanyGuid":"","DataVersion":0,)"
              R"("ProgramType":0,"DatabaseId":4},"Previous":null,"CurrentLocale":null,"PictureVersion":0,)"
              R"("Seen":"12/31/2021 11:05:09 PM"})");
    auto back = JSON::Deserialize<UserProfile>(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Nickname, p.Nickname);
    EXPECT_EQ(back->Company.DatabaseId, 4);
    EXPECT_EQ(back->Seen, *platform::DateTime::FromParts(2021, 12, 31, 23, 5, 9));
    // Unreadable date text gives the first day of the calendar, not an error.
    auto unreadable = JSON::Deserialize<UserProfile>(R"({"Seen":"soon"})");
    ASSERT_TRUE(unreadable);
    EXPECT_EQ(unreadable->Seen, platform::DateTime{});
    // The platform reader of the same declaration takes what the helper library wrote, dates
    // aside: the platform's date form is ISO 8601, this library's is its own.
    CompanyData viaPlatform;
    // Only the company part is handed across, since it holds no date.
    ASSERT_TRUE(platform::json::JsonRecord::Parse(JSON::Serialize(p.Company), viaPlatform));
    EXPECT_EQ(viaPlatform.Name, "Acme");
    EXPECT_EQ(viaPlatform.DatabaseId, 4);
}

TEST(RecordReflection, AnOwnDescriptionWinsOverTheFieldList)
{
    auto d = JSON::Deserialize<SelfDescribed>(R"({"A":1,"B":2})");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->A, 1);
    // The key B is present in the input but ignored without an error, because the description in
    // use does not know it.
    EXPECT_EQ(d->B, 0);
    EXPECT_EQ(JSON::Serialize(*d), R"({"A":1})");
}
