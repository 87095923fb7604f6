/*
 * Checks the import of face animation files on two levels: FaceAnimationFile and BoneTransform on
 * text alone, and the character's import with the clips and log lines it leaves behind. An import
 * runs in two steps, first the face graph, which gives a reference loop and one pose clip per node
 * with bones, then the animations of the character's own group. If the first step fails, the
 * second is not run. The expected numbers follow from three rules: x is mirrored, positions are
 * multiplied by the scale factor, and keys before time 0 shift the whole animation.
 */
#include "FaceFixtures.h"
#include "engine/testing/TestDriver.h"
#include "model/content/ContentfulAsset.h"
#include "model/records/GameData.h"
#include "roleplay/face/BoneTransform.h"
#include "roleplay/face/FaceAnimationFile.h"

#include <gtest/gtest.h>

using namespace roleplay;
using namespace facetest;
using engine::LogType;
using engine::testing::TestDriver;

namespace {

// Gives the first binding that matches both names, or null, which tests also use to show that a
// curve was left out. The pointer refers into the clip, so it must not be used after the clip is
// replaced.
const engine::CurveBinding* Find(const engine::AnimationClip& clip, const std::string& path,
                                 const std::string& property)
{
    for (const auto& b : clip.bindings())
        if (b.path == path && b.property == property)
            return &b;
    return nullptr;
}

// Holds one character per test. The driver is declared first, so it exists before the folder and
// the character and is destroyed after the folder.
class FaceImport : public ::testing::Test {
public:
    void SetUp() override { character = MakeCharacter(); }
    engine::Animation& Player() { return *character->GetComponent<engine::Animation>(); }
    // Runs the two steps in their required order and stops if the face graph is refused. True
    // speaks for the first step only: a file without animations still gives true, and the outcome
    // of the second step shows in the log and the clips.
    bool Import(const std::string& xml)
    {
        std::string path = folder.Write("faces.xml", xml);
        if (!character->ImportXML(path))
            return false;
        character->ImportXMLAnimations(path);
        return true;
    }

    TestDriver driver;
    TempFolder folder;
    RoleplayCharacterV2* character{};
};

} // namespace

TEST_F(FaceImport, ReferenceLoopAndPoseClipsFromTheFaceGraph)
{
    ASSERT_TRUE(Import(Actor(FaceGraph())));
    auto* loop = Player().state("facefx_loop_anim");
    ASSERT_TRUE(loop);
    EXPECT_TRUE(loop->clip()->legacy());
    // Both bones, ten curves each; x is mirrored.
    EXPECT_EQ(loop->clip()->bindings().size(), 20u);
    // The reference loop holds the rest position, so its start and end values are the same.
    const auto* headX = Find(*loop->clip(), "Rig/Neck/Head", "localPosition.x");
    ASSERT_TRUE(headX);
    EXPECT_FLOAT_EQ(headX->curve.Evaluate(0), -0.1f);
    EXPECT_FLOAT_EQ(headX->curve.Evaluate(1), -0.1f);

    auto* pose = Player().state("facefx Head_Yaw_Pos");
    ASSERT_TRUE(pose);
    // A pose clip runs from the reference at time 0 to the full pose at time 1, which is why the
    // yaw goes from 0 to 0.0872.
    const auto* yaw = Find(*pose->clip(), "Rig/Neck/Head", "localRotation.y");
    ASSERT_TRUE(yaw);
    EXPECT_FLOAT_EQ(yaw->curve.Evaluate(0), 0);
    EXPECT_FLOAT_EQ(yaw->curve.Evaluate(1), 0.0872f);
    EXPECT_FLOAT_EQ(Find(*pose->clip(), "Rig/Neck/Head", "localPosition.x")->curve.Evaluate(1), -0.5f);
    // A node without bones has nothing to pose: it gets no clip and is named in a warning.
    EXPECT_FALSE(Player().state("facefx Blink"));
    EXPECT_TRUE(driver.log().Contains(LogType::Log,
                                      "Imported the following 1 additive bone pose animations:\n "
                                      "facefx Head_Yaw_Pos"));
    EXPECT_TRUE(driver.log().Contains(LogType::Warning, "because they contained no bones:\n facefx Blink"));
    EXPECT_TRUE(driver.log().Contains(LogType::Warning, "No facial animations imported."));

    // Kept when overwriting is off.
    character->OverwriteExistingAnimations = false;
    // The first import's lines would satisfy or blur the checks below, so the log starts empty for
    // the second one.
    driver.log().Clear();
    ASSERT_TRUE(Import(Actor(FaceGraph())));
    EXPECT_FALSE(character->QueryForOverwrite);
    EXPECT_TRUE(driver.log().Contains(
        LogType::Log, "The following 1 bone pose animations were already present and were not replaced: \n "
                      "facefx Head_Yaw_Pos"));
    EXPECT_TRUE(driver.log().Contains(LogType::Warning, "No bone pose animations were imported."));
}

TEST_F(FaceImport, WarningsForMissingBonesAndTheScaleFactor)
{
    // Three bones that fare differently: Head is in the rig and in the reference, Tail is in the
    // reference but not in the rig, and Ear appears only in the pose.
    std::string graph =
        "<face_graph><bones><bone name=\"Head\">1 2 3 1 0 0 0 1 1 1</bone>"
        "<bone name=\"Tail\">0 0 0 1 0 0 0 1 1 1</bone></bones><nodes>"
        "<node name=\"Head_Pitch_Pos\"><bones><bone name=\"Head\">2 2 3 1 0 0 0 1 1 1</bone>"
        "<bone name=\"Ear\">0 0 0 1 0 0 0 1 1 1</bone><bone name=\"Tail\">1 1 1 1 0 0 0 1 1 1</bone>"
        "</bones></node></nodes></face_graph>";
    ASSERT_TRUE(Import(Actor(graph, " scalefactor=\"2.5\"")));
    EXPECT_FLOAT_EQ(character->ScaleFactor, 2.5f);
    EXPECT_TRUE(driver.log().Contains(LogType::Log, "Using scale factor from XML file:2.5"));
    EXPECT_TRUE(driver.log().Contains(LogType::Warning, "Warning: Couldn't find refbone: Tail"));
    EXPECT_TRUE(driver.log().Contains(LogType::Warning, "Warning! Bone not in reference pose! Ear"));
    auto* pose = Player().state("facefx Head_Pitch_Pos");
    ASSERT_TRUE(pose);
    // Ten curves are one bone's worth, so Head alone made it into the clip.
    EXPECT_EQ(pose->clip()->bindings().size(), 10u); // the unfound Tail is skipped silently
    const auto* x = Find(*pose->clip(), "Rig/Neck/Head", "localPosition.x");
    // The reference x of 1 becomes 1 x 2.5, mirrored to -2.5, and the pose's 2 becomes -5. The y
    // below is scaled but not mirrored: 2 x 2.5 = 5.
    EXPECT_FLOAT_EQ(x->curve.Evaluate(0), -2.5f);
    EXPECT_FLOAT_EQ(x->curve.Evaluate(1), -5.0f);
    EXPECT_FLOAT_EQ(Find(*pose->clip(), "Rig/Neck/Head", "localPosition.y")->curve.Evaluate(0), 5.0f);

    // A later file without the attribute keeps the factor.
    driver.log().Clear();
    // The factor is kept on the character, so 2.5 from the first file applies here as well. Files
    // imported into the same character therefore depend on their order.
    ASSERT_TRUE(Import(Actor(graph)));
    EXPECT_TRUE(driver.log().Contains(LogType::Log, "Using the character's scale factor:2.5"));
}

TEST_F(FaceImport, LinkFunctionsRejectTheFile)
{
    // The group in this file is well formed, yet it must not be imported either: the links make
    // the first step fail, and that ends the import.
    EXPECT_FALSE(Import(Actor(FaceGraph({}, "<links><link from=\"a\" to=\"b\"/></links>") +
                              Group("Vendrae", Anim("line_01", Curve("open", 1, "0 1 0 0"))))));
    EXPECT_EQ(Player().GetClipCount(), 0);
    EXPECT_TRUE(driver.log().Contains(LogType::Error, "link functions"));
}

TEST_F(FaceImport, AnimationsOfTheCharactersGroupWithShiftAndEndKeys)
{
    // The earliest key, at -0.2, sets the shift for the whole of line_01. Curve W announces three
    // keys, which need 12 numbers, but has 8. The second animation starts at 0 and carries an
    // event whose payload is of another kind.
    std::string anims =
        Anim("line_01",
             Curve("open", 2, "-0.2 0.5 0 0 0.8 1 0 0") + Curve("Eyebrow Raise", 1, "0.3 0.4 0 0") +
                 Curve("W", 3, "0 1 0 0 0.5 1 0 0") + Curve("Head_Yaw_Pos", 1, "0 0.2 0 0"),
             "<event start_time=\"0.1\" payload=\"game: playanim wave\"/>") +
        Anim("line_02", Curve("open", 1, "0 1 0 0"), "<event payload=\"say hello\"/>");
    std::string xml =
        Actor(FaceGraph() + Group("Vendrae", anims) + "<animation_groups><animation_group name=\"vendrae\">" +
              Anim("line_09", "") + "</animation_group></animation_groups>");
    ASSERT_TRUE(Import(xml));
    EXPECT_TRUE(driver.log().Contains(LogType::Error,
                                      "There is an error in the XML file.  There are insufficient keys."));
    // The names are the group and the animation joined by an underscore. line_01 is listed
    // although one of its curves was dropped, so a bad curve costs only itself.
    EXPECT_EQ(character->ImportedAnimations(),
              (std::vector<std::string>{"Vendrae_line_01", "Vendrae_line_02"}));
    EXPECT_FALSE(Player().state("Vendrae_line_09")); // the group's case differs
    ASSERT_TRUE(Player().state("Vendrae_line_01_eventtrack"));
    EXPECT_FALSE(Player().state("Vendrae_line_02_eventtrack")); // no "game: playanim " payload
    EXPECT_FLOAT_EQ(Player().state("Vendrae_line_01_eventtrack")->length(), 0);

    const auto& clip = *Player().state("Vendrae_line_01")->clip();
    // Every key moves by 0.2 s; the end E is open's last key, 1.0 s.
    EXPECT_FLOAT_EQ(clip.length(), 1.0f);
    // The empty path stands for the character's own object, as opposed to the bones, which are
    // addressed by their path in the rig.
    const auto* open = Find(clip, "", "open");
    ASSERT_TRUE(open);
    EXPECT_EQ(open->type, RoleplayCharacterV2::kTAG);
    // With the shift of 0.2 the keys at -0.2 and 0.8 land on 0 and 1.0.
    EXPECT_FLOAT_EQ(open->curve.keys().front().time, 0);
    EXPECT_FLOAT_EQ(open->curve.keys().back().time, 1.0f);
    const auto* brow = Find(clip, "", "Eyebrow_Raise"); // no such field on this class: kept, drives nothing
    ASSERT_TRUE(brow);
    // The one key at 0.3 moves to 0.5. The added keys at 0 and 1.0 repeat its value 0.4, so the
    // curve covers the clip's full length without changing shape.
    ASSERT_EQ(brow->curve.length(), 3); // a key at 0 and one at E added, with its own value
    EXPECT_FLOAT_EQ(brow->curve.keys()[0].time, 0);
    EXPECT_FLOAT_EQ(brow->curve.keys()[1].time, 0.5f);
    EXPECT_FLOAT_EQ(brow->curve.keys()[2].value, 0.4f);
    EXPECT_FALSE(Find(clip, "", "W")); // too few numbers
    const auto* start = Find(clip, "", "audio_start_time");
    ASSERT_TRUE(start);
    // A flat curve carries the shift, so the sound can be started 0.2 later and stay in step with
    // the moved keys.
    EXPECT_FLOAT_EQ(start->curve.Evaluate(0), 0.2f);
    EXPECT_FLOAT_EQ(start->curve.Evaluate(1), 0.2f);

    // Starting at or after 0 moves nothing.
    const auto& second = *Player().state("Vendrae_line_02")->clip();
    EXPECT_FLOAT_EQ(Find(second, "", "audio_start_time")->curve.Evaluate(0), 0);

    // A second import replaces the clips and lists the names again.
    auto* before = Player().state("Vendrae_line_01");
    ASSERT_TRUE(Import(xml));
    // The state object survives the second import, so only its clip is exchanged. The list of
    // names is not cleared in between, hence 2 + 2 = 4 entries with repeats.
    EXPECT_EQ(Player().state("Vendrae_line_01"), before);
    EXPECT_EQ(character->ImportedAnimations().size(), 4u);
}

TEST(FaceAnimationFile, CountsAreCheckedBeforeTheyAreUsed)
{
    struct Case {
        const char* numKeys;
        const char* numbers;
        bool sufficient;
        size_t keys;
    };
    // A key takes four numbers, so two keys need 8 and 7 are too few. Surplus numbers are ignored,
    // as the sixth row shows. Counts that are negative or do not fit a 64-bit integer fail in the
    // same way as missing numbers, and zero keys is a valid, empty curve.
    const Case cases[] = {
        {"2", "0 1 0 0 1 0 0 0", true, 2},
        {"2", "0 1 0 0 1 0 0", false, 0},
        {"-1", "0 1 0 0", false, 0},
        {"4611686018427387904", "0 1 0 0", false, 0}, // 4 x this wraps to 0 in 64 bits
        {"99999999999999999999", "0 1 0 0", false, 0},
        {"1", "0 1 0 0 9 9", true, 1},
        {"1", "0 x 0 0", false, 0},
        {"1", "0  1 0 0", false, 0}, // a doubled blank makes an empty field
        {"0", "", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.numKeys) + ": " + c.numbers);
        std::string error;
        std::string curve =
            std::string("<curve name=\"open\" num_keys=\"") + c.numKeys + "\">" + c.numbers + "</curve>";
        auto file = FaceAnimationFile::Parse(Actor(Group("Vendrae", Anim("a", curve))), &error);
        // A bad curve does not refuse the file: parsing succeeds, and the channel is kept, marked
        // insufficient and without keys. Compare the cases below, where the file as a whole is
        // refused.
        ASSERT_TRUE(file) << error;
        const auto& channel = file->groups.at(0).animations.at(0).channels.at(0);
        EXPECT_EQ(channel.sufficient, c.sufficient);
        EXPECT_EQ(channel.keys.size(), c.keys);
    }

    std::string error;
    EXPECT_FALSE(FaceAnimationFile::Parse("<actor><face_graph>", &error));
    EXPECT_NE(error.find("not XML"), std::string::npos);
    EXPECT_FALSE(FaceAnimationFile::Parse("<other/>", &error));
    EXPECT_FALSE(FaceAnimationFile::Parse(Actor("", " scalefactor=\"big\""), &error));
    // No document type is read: a declared entity is never expanded.
    auto entity = FaceAnimationFile::Parse("<!DOCTYPE actor [<!ENTITY x \"0 1 0 0 \">]>" +
                                               Actor(Group("Vendrae", Anim("a", Curve("open", 1, "&x;")))),
                                           &error);
    // The document still parses, but the reference supplies no numbers, so its one key lacks the
    // four it needs.
    ASSERT_TRUE(entity) << error;
    EXPECT_FALSE(entity->groups[0].animations[0].channels[0].sufficient);
}

// The file is read as the reader passes through it: the first graph's bones and nodes (a node
// only with its bones), the links of every graph, the first "curves" and "event_take" of an
// animation with any element in them, and an element's first text.
TEST(FaceAnimationFile, WhatOfTheDocumentIsRead)
{
    // Each part holds something to read next to something to skip: a node without bones, a second
    // "bones" and a second "curves" element, text split by CDATA and a comment, and a second face
    // graph that counts only for its links.
    const std::string xml =
        Actor("<face_graph><bones><bone name=\"Neck\">0 1 0 1 0 0 0 1 1 1</bone></bones>"
              "<nodes><node name=\"plain\"/><node name=\"smile\"><bones><bone name=\"Jaw\"><![CDATA[1 2]]>"
              " 3<!-- c --></bone></bones><bones><bone "
              "name=\"Ignored\">9</bone></bones></node></nodes></face_graph>"
              "<face_graph><bones><bone name=\"Other\">1</bone></bones><links><link/></links></face_graph>" +
              Group("Vendrae", "<animation name=\"a\"><event_take><event start_time=\"-0.5\" payload=\"p\"/>"
                               "</event_take><curves><key name=\"open\" num_keys=\"1\">-0.25 1 0 0</key>"
                               "<curve name=\"W\" num_keys=\"0\"/></curves><curves>" +
                                   Curve("late", 1, "0 1 0 0") + "</curves></animation>"));
    std::string error;
    auto file = FaceAnimationFile::Parse(xml, &error);
    ASSERT_TRUE(file) << error;
    EXPECT_TRUE(file->hasFaceGraph);
    // The links stand in the second graph, whose bones are ignored; a reader that stopped after
    // the first graph would miss them and let the file through.
    EXPECT_TRUE(file->hasLinks);
    ASSERT_EQ(file->referenceBones.size(), 1u);
    EXPECT_EQ(file->referenceBones[0].name, "Neck");
    ASSERT_EQ(file->nodes.size(), 1u);
    EXPECT_EQ(file->nodes[0].name, "smile");
    ASSERT_EQ(file->nodes[0].bones.size(), 1u);
    // The first piece of text is the CDATA section. The " 3" after it is a separate piece and is
    // dropped.
    EXPECT_EQ(file->nodes[0].bones[0].text, "1 2");
    const auto& anim = file->groups.at(0).animations.at(0);
    // A channel is taken from an element of either name, "key" or "curve", in document order.
    // "late" belongs to the second "curves" and is missing.
    ASSERT_EQ(anim.channels.size(), 2u);
    EXPECT_EQ(anim.channels[0].name, "open");
    EXPECT_EQ(anim.channels[0].keys.size(), 1u);
    EXPECT_EQ(anim.channels[1].name, "W");
    EXPECT_TRUE(anim.channels[1].sufficient);
    ASSERT_EQ(anim.events.size(), 1u);
    EXPECT_EQ(anim.events[0].payload, "p");
    // The lowest time counts across both kinds: the event at -0.5 lies before the key at -0.25.
    EXPECT_FLOAT_EQ(anim.firstKeyOrEventNegativeTime, -0.5f);
}

// nan and inf read as numbers but are none: a file that carries one is damaged and refused whole
// (an infinite clip end would keep the face from ever returning to its ready state).
TEST(FaceAnimationFile, ANumberThatIsNotFiniteRefusesTheFile)
{
    struct Case {
        std::string xml;
        // A part of the expected error, so that each case proves which check refused it and not
        // merely that one did.
        const char* where;
    };
    // The face graph and the group are valid here, so the number under test is the only reason for
    // a refusal.
    auto anim = [](const std::string& numbers, const std::string& events = {}) {
        return Actor(FaceGraph() + Group("Vendrae", Anim("line_01", Curve("open", 2, numbers), events)));
    };
    const Case cases[] = {
        {anim("0 1 0 0 inf 1 0 0"), "a key of channel \"open\" of animation \"line_01\""},
        {anim("0 nan 0 0 1 1 0 0"), "a key of channel \"open\""},
        {anim("0 1 0 0 1 1 -INFINITY 0"), "a key of channel \"open\""},
        {anim("-inf 1 0 0 1 1 0 0"), "the first key time of animation \"line_01\""},
        {anim("0 1 0 0 1 1 0 0", "<event start_time=\"NaN\" payload=\"\"/>"),
         "an event start time of animation \"line_01\""},
        {Actor(FaceGraph("<node name=\"Head_Yaw_Pos\"><bones><bone name=\"Head\">0.5 0.2 0.3 0.9962 0 "
                         "0.0872 nan 1 1 1</bone></bones></node>")),
         "a value of bone \"Head\""},
        {Actor(FaceGraph(), " scalefactor=\"inf\""), "the scale factor is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        std::string error;
        EXPECT_FALSE(FaceAnimationFile::Parse(c.xml, &error));
        EXPECT_NE(error.find(c.where), std::string::npos) << error;
    }

    // Through the character: the reader's one error line, and nothing imported.
    TestDriver driver;
    TempFolder folder;
    auto* character = MakeCharacter();
    GameData game;
    game.XmlAnimation = std::make_shared<ContentfulAsset>();
    // Goes in through the asset's file path, as the character reads it from there. The first case
    // is used, and the log line expected below names a channel key accordingly.
    game.XmlAnimation->filePath = folder.Write("faces.xml", cases[0].xml);
    character->LoadAllAssets(game);
    ASSERT_EQ(driver.log().Count(LogType::Error), 1u);
    EXPECT_TRUE(driver.log().Contains(LogType::Error, "Cannot import the face animation file " +
                                                          game.XmlAnimation->filePath +
                                                          ": the file is damaged: a key of channel"));
    // The file's face graph was sound, yet no pose clip may exist: a damaged animation keeps the
    // whole file out.
    EXPECT_EQ(character->GetComponent<engine::Animation>()->GetClipCount(), 0);
    EXPECT_TRUE(character->ImportedAnimations().empty());

    // Finite numbers of every spelling still read.
    std::string error;
    // A leading plus, exponents with either letter case and a missing zero before the point all
    // read as numbers; the eight of them make two keys, at times 0 and 1.
    auto file = FaceAnimationFile::Parse(anim("+0 1e-3 -2.5E+1 0 1 .5 0 0"), &error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->groups[0].animations[0].channels[0].keys.size(), 2u);
}

TEST(FaceAnimationFile, AFailedReadFailsTheImportWithOneErrorLine)
{
    TestDriver driver;
    TempFolder folder;
    auto* character = MakeCharacter();
    std::string path = folder.Write("broken.xml", "<actor><face_graph><bones>");
    EXPECT_FALSE(character->ImportXML(path));
    // No animation file is set in this game data. The count that follows covers both calls, so the
    // broken file and this load together may log just one error.
    character->LoadAllAssets(GameData{});
    EXPECT_EQ(driver.log().Count(LogType::Error), 1u);
    // Checked after the count, so whatever this call logs does not enter into it.
    EXPECT_FALSE(character->ImportXML((folder.path / "missing.xml").string()));
    EXPECT_EQ(character->GetComponent<engine::Animation>()->GetClipCount(), 0);
}

TEST(BoneTransform, TenFieldsOrAnErrorAndZeros)
{
    TestDriver driver;
    // The ten fields are position, rotation with w first, and scale. With a factor of 2 the
    // position 1 2 3 becomes -2 4 6. The rotation is stored as x, y, z, w with x negated, so 0.5
    // moves to the end, and the scale stays 4 5 6.
    BoneTransform t("1 2 3 0.5 0.1 0.2 0.3 4 5 6", 2);
    EXPECT_EQ(t.Values, (std::array<float, 10>{-2, 4, 6, -0.1f, 0.2f, 0.3f, 0.5f, 4, 5, 6}));
    EXPECT_EQ(t.GetRot().w, 0.5f);
    EXPECT_EQ(t.GetScale().z, 6);

    // The blank at the end opens an eleventh, empty field. The count is then wrong, so an error is
    // logged and the values stay at zero instead of being filled from the first ten.
    BoneTransform eleven("1 2 3 1 0 0 0 1 1 1 ");
    EXPECT_EQ(eleven.Values, (std::array<float, 10>{}));
    EXPECT_TRUE(driver.log().Contains(LogType::Error,
                                      "Error in XML.  A reference boen has only this many values:11"));
    EXPECT_TRUE(driver.log().Contains(LogType::Error, "1 2 3 1 0 0 0 1 1 1 "));
}
