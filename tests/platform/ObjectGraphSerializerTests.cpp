/*
 * Checks the cache file format for object graphs and the snapshots taken from such graphs. One
 * sample model, full of edge values and shared objects, is written and read back, damaged in
 * several ways, and copied. A file that can't be used must read as no cache with a warning that
 * gives the reason, and a failed write must leave the previous file alone. Snapshots are judged by
 * encoding them and comparing the bytes with the original's.
 */
#include "RecordModels.h"
#include "TempDir.h"
#include "engine/Debug.h"
#include "platform/serialize/ObjectGraphSerializer.h"
#include "platform/serialize/RecordSnapshot.h"

#include <gtest/gtest.h>

using namespace testmodels;
using platform::ObjectGraphSerializer;

namespace {

// Builds new objects on every call, so two samples are equal in value but share no pointers. Tests
// can compare plain fields with a second sample, but must check identity inside one graph.
CoreModel SampleModel()
{
    CoreModel model;
    GameData game;
    game.DatabaseId = 9;
    game.Name = "Match it";
    game.Weight = 0.1f;
    game.GameType = GameTypeDefine::Matching;
    auto matching = std::make_shared<MatchingQuestionData>();
    matching->Question = "Pair them";
    matching->Pairs = {"x", "y"};
    auto plain = std::make_shared<QuestionData>();
    plain->Question = "Plain";
    // The same object stands at positions 0 and 2 with a base class object between them. This
    // covers both shared identity and the choice of subclass per element.
    game.QuestionsAnswers = {matching, plain, matching};
    game.ChatMapperSims = "runtime only";
    model.Games = {game};
    model.Names = {{-1, "minus"}, {42, "answer"}};
    // Covers the largest signed value and a key whose list is empty, which must not vanish.
    model.Lists = {{"k", {1, INT64_MAX}}, {"empty", {}}};
    // The tick count is odd and above 2^59, where doubles are 128 apart, so passing it through a
    // double would change it.
    model.AwardTime = platform::DateTime{637'508'000'000'000'123, platform::DateTimeKind::Utc};
    model.Groups = {std::make_shared<GroupData>(GroupData{"A", {1}}),
                    std::make_shared<GroupData>(GroupData{"B", {}})};
    // Points at the second group itself, so the graph has two paths to one object.
    model.CurrentGroup = model.Groups[1];
    // Present but empty. NoneText is left unset, and the two states must stay different after
    // reading.
    model.EmptyText = "";
    model.Flag = true;
    model.Small = -5;
    model.Ratio = 1.0 / 3.0;
    model.Big = UINT64_MAX;
    model._guidelinesVersion = 7;
    return model;
}

// A record in its own right, but missing from the subclasses that the QuestionsAnswers field
// lists. Pushing one into that list is how the tests provoke a refusal.
struct UnlistedQuestion : QuestionData {
    VOXLA_RECORD(UnlistedQuestion, VOXLA_BASE(QuestionData))
};

} // namespace

TEST(ObjectGraphSerializer, RoundTripOfAModelShapedGraph)
{
    TempDir dir;
    auto path = dir / "caches/core.zarvo";
    ASSERT_TRUE(ObjectGraphSerializer::Write(path, SampleModel()));
    auto read = ObjectGraphSerializer::Read<CoreModel>(path);
    ASSERT_TRUE(read);

    ASSERT_EQ(read->Games.size(), 1u);
    auto& game = read->Games[0];
    EXPECT_EQ(game.DatabaseId, 9);
    EXPECT_EQ(game.Name, "Match it");
    EXPECT_EQ(game.Weight, 0.1f);
    EXPECT_EQ(game.GameType, GameTypeDefine::Matching);
    EXPECT_EQ(game.ChatMapperSims, ""); // not kept
    ASSERT_EQ(game.QuestionsAnswers.size(), 3u);
    auto matching = std::dynamic_pointer_cast<MatchingQuestionData>(game.QuestionsAnswers[0]);
    ASSERT_TRUE(matching);
    EXPECT_EQ(matching->Pairs, (std::vector<std::string>{"x", "y"}));
    EXPECT_FALSE(std::dynamic_pointer_cast<MatchingQuestionData>(game.QuestionsAnswers[1]));
    // Compares pointers: the repeated question must come back as one object, not as two equal
    // ones.
    EXPECT_EQ(game.QuestionsAnswers[2], game.QuestionsAnswers[0]);

    // Values only, so comparing with a newly built sample works here.
    EXPECT_EQ(read->Names, SampleModel().Names);
    EXPECT_EQ(read->Lists, SampleModel().Lists);
    EXPECT_EQ(read->AwardTime, SampleModel().AwardTime);
    ASSERT_EQ(read->Groups.size(), 2u);
    EXPECT_EQ(read->CurrentGroup, read->Groups[1]); // one object, not a copy
    EXPECT_EQ(read->CurrentGroup->Title, "B");
    EXPECT_FALSE(read->NoneText);
    EXPECT_EQ(read->EmptyText, std::optional<std::string>{""});
    EXPECT_TRUE(read->Flag);
    EXPECT_EQ(read->Small, -5);
    EXPECT_EQ(read->Ratio, 1.0 / 3.0);
    EXPECT_EQ(read->Big, UINT64_MAX);
    EXPECT_EQ(read->_guidelinesVersion, 7);
}

TEST(ObjectGraphSerializer, DamagedTruncatedOrForeignFilesReadAsNoCache)
{
    auto good = ObjectGraphSerializer::Encode(SampleModel());
    ASSERT_FALSE(good.empty());
    struct Case {
        const char* name;
        platform::Bytes bytes;
        const char* reason;
    };
    auto flipped = good;
    // XOR with a non-zero value always changes the byte. The lengths stay right, so only the
    // checksum can notice.
    flipped[flipped.size() / 2] ^= 0x5A;
    auto otherVersion = good;
    // The reader takes the format number from this position, as the expected "cache format 99"
    // shows.
    otherVersion[8] = 99;
    // Each reason names the check that must catch the damage, so a file refused for some other
    // cause fails the test. A file one byte too long is refused just like one cut short, and an
    // intact file that holds another record type is refused by its name.
    std::vector<Case> cases = {
        {"empty", {}, "not a cache file"},
        {"truncated header", platform::Bytes(good.begin(), good.begin() + 14), "truncated header"},
        {"truncated payload", platform::Bytes(good.begin(), good.end() - 10), "expected"},
        {"longer",
         [&] {
             auto b = good;
             b.push_back(0);
             return b;
         }(),
         "expected"},
        {"flipped byte", flipped, "checksum"},
        {"other version", otherVersion, "cache format 99"},
        {"foreign", platform::Bytes{'{', '}'}, "not a cache file"},
        {"other record", ObjectGraphSerializer::Encode(GroupData{"x", {}}), "holds GroupData"},
    };
    TempDir dir;
    for (auto& c : cases) {
        auto path = dir / "core.zarvo";
        ASSERT_TRUE(platform::File::WriteAllBytes(path, c.bytes));
        // Created inside the loop, so a warning from an earlier case can't satisfy this one.
        engine::LogCapture logs;
        EXPECT_FALSE(ObjectGraphSerializer::Read<CoreModel>(path)) << c.name;
        EXPECT_TRUE(logs.Contains(engine::LogType::Warning, c.reason)) << c.name;
    }
    engine::LogCapture logs;
    EXPECT_FALSE(ObjectGraphSerializer::Read<CoreModel>(dir / "missing.zarvo"));
    EXPECT_EQ(logs.Count(engine::LogType::Warning), 0u); // no cache yet is not a fault
}

TEST(ObjectGraphSerializer, AnUnlistedSubclassIsRefusedAndTheOldFileStays)
{
    TempDir dir;
    auto path = dir / "core.zarvo";
    // Leaves a good file in place first, so the failed write below has something it could destroy.
    ASSERT_TRUE(ObjectGraphSerializer::Write(path, SampleModel()));
    auto model = SampleModel();
    model.Games[0].QuestionsAnswers.push_back(std::make_shared<UnlistedQuestion>());
    auto status = ObjectGraphSerializer::Write(path, model);
    EXPECT_FALSE(status);
    EXPECT_NE(status.error().find("unlisted subclass"), std::string::npos);
    // The refusal must come before the file is replaced; otherwise one bad object would cost the
    // user the last good cache.
    EXPECT_TRUE(ObjectGraphSerializer::Read<CoreModel>(path));
}

TEST(ObjectGraphSerializer, ASnapshotEncodesLikeItsOriginalAndSharesNothingWithIt)
{
    auto original = SampleModel();
    std::string error;
    auto copy = platform::RecordSnapshot::Take(original, &error);
    EXPECT_EQ(error, "");
    // Equal bytes cover every kept field at once, and also the sharing, since the encoding
    // preserves which references point to one object.
    EXPECT_EQ(ObjectGraphSerializer::Encode(copy), ObjectGraphSerializer::Encode(original));

    // Shared in the original, shared in the copy, and never the original's objects.
    EXPECT_EQ(copy.CurrentGroup, copy.Groups[1]);
    EXPECT_NE(copy.Groups[1], original.Groups[1]);
    auto& questions = copy.Games[0].QuestionsAnswers;
    EXPECT_EQ(questions[2], questions[0]);
    EXPECT_NE(questions[0], original.Games[0].QuestionsAnswers[0]);
    EXPECT_TRUE(std::dynamic_pointer_cast<MatchingQuestionData>(questions[0]));
    EXPECT_EQ(copy.Games[0].ChatMapperSims, "") << "what the cache does not keep is not copied";
    EXPECT_EQ(copy.Doubled(), original.Doubled());

    // Taken before the original is changed. The edits below go through shared pointers and clear a
    // list, so any object still held in common would alter the second encoding.
    const auto before = ObjectGraphSerializer::Encode(copy);
    original.Groups[1]->Title = "changed";
    original.Games[0].QuestionsAnswers[0]->Question = "changed";
    original.Games.clear();
    EXPECT_EQ(ObjectGraphSerializer::Encode(copy), before);

    // What the encoder refuses, the snapshot reports in the same words.
    original = SampleModel();
    original.Games[0].QuestionsAnswers.push_back(std::make_shared<UnlistedQuestion>());
    std::string encodeError;
    // An empty result is how Encode reports failure, with the text placed in the second argument.
    EXPECT_TRUE(ObjectGraphSerializer::Encode(original, &encodeError).empty());
    platform::RecordSnapshot::Take(original, &error);
    EXPECT_EQ(error, encodeError);
}

TEST(ObjectGraphSerializer, ASnapshotTakesTheCopiesMadeAheadInsteadOfCopyingTheirOriginals)
{
    auto original = SampleModel();
    platform::RecordSnapshot::Known known;
    // Copies only the groups. Take later uses these copies in place of the originals, and copies
    // the rest of the model itself.
    known.Copy(original.Groups);
    // Taken ahead, so a change made afterwards is not in the snapshot: the copies stand in for
    // objects that have not changed since.
    original.Groups[0]->Title = "after the copies";
    std::string error;
    auto copy = platform::RecordSnapshot::Take(original, &error, &known);
    EXPECT_EQ(error, "");
    ASSERT_EQ(copy.Groups.size(), 2u);
    // Still "A", the title at the time of copying, which shows that the prepared copy was used and
    // the group was not read again.
    EXPECT_EQ(copy.Groups[0]->Title, "A");
    EXPECT_NE(copy.Groups[1], original.Groups[1]);
    EXPECT_EQ(copy.CurrentGroup, copy.Groups[1]) << "a reference to a known original gets its copy";
    // Puts the original back to the state it was copied in, so that the two encodings can match.
    original.Groups[0]->Title = "A";
    EXPECT_EQ(ObjectGraphSerializer::Encode(copy), ObjectGraphSerializer::Encode(original));

    // Copies that could not be made whole are not used: the snapshot copies those objects itself.
    platform::RecordSnapshot::Known partial;
    partial.Copy(original.Games[0].QuestionsAnswers); // its subclasses are listed only by the field
    copy = platform::RecordSnapshot::Take(original, &error, &partial);
    EXPECT_EQ(error, "");
    // The subclass survives. Had the partial copies been used, this question could have lost its
    // own type and its Pairs.
    EXPECT_TRUE(std::dynamic_pointer_cast<MatchingQuestionData>(copy.Games[0].QuestionsAnswers[0]));
    EXPECT_EQ(ObjectGraphSerializer::Encode(copy), ObjectGraphSerializer::Encode(original));
}

TEST(ObjectGraphSerializer, CraftedPayloadsReadAsNoCacheAndTheNextSaveReplacesThem)
{
    // Valid frame, valid checksum, a payload of nested one-element arrays around a null.
    auto nested = [](size_t levels) {
        // Each level costs one byte, so a small file can nest very deeply. Frame adds a matching
        // header and checksum, which gets the payload past the outer checks and on to the decoder.
        std::vector<uint8_t> payload(levels, 0x81);
        payload.push_back(0xF6);
        return ObjectGraphSerializer::Frame(CoreModel::RecordName, payload);
    };
    TempDir dir;
    const auto path = dir / "core.zarvo";
    // Tries the first depth over the limit and one far beyond it. Both must end in a warning, not
    // in exhausting the stack.
    for (size_t levels : {ObjectGraphSerializer::MaxDepth + 1, size_t{160'000}}) {
        ASSERT_TRUE(platform::File::WriteAllBytes(path, nested(levels)));
        engine::LogCapture logs;
        EXPECT_FALSE(ObjectGraphSerializer::Read<CoreModel>(path)) << levels;
        EXPECT_TRUE(logs.Contains(engine::LogType::Warning, "nests deeper than")) << levels;
    }
    // An array that claims more items than memory can hold.
    ASSERT_TRUE(platform::File::WriteAllBytes(
        path, ObjectGraphSerializer::Frame(CoreModel::RecordName,
                                           {0xA1, 0x65, 'G', 'a', 'm', 'e', 's', 0x9B, 0xFF, 0xFF, 0xFF, 0xFF,
                                            0xFF, 0xFF, 0xFF, 0xF0, 0xF6})));
    {
        engine::LogCapture logs;
        EXPECT_FALSE(ObjectGraphSerializer::Read<CoreModel>(path));
        // The claimed count must lead to an ordinary refusal, not to an attempt to reserve that
        // much memory that ends the program.
        EXPECT_TRUE(logs.Contains(engine::LogType::Warning, "damaged payload"));
    }
    // Within the limit the payload decodes (and is then refused for its shape, not its depth).
    ASSERT_TRUE(platform::File::WriteAllBytes(path, nested(ObjectGraphSerializer::MaxDepth)));
    {
        engine::LogCapture logs;
        // Exactly at the limit, so together with the MaxDepth + 1 case this pins the boundary from
        // both sides.
        EXPECT_FALSE(ObjectGraphSerializer::Read<CoreModel>(path));
        EXPECT_FALSE(logs.Contains(engine::LogType::Warning, "nests deeper than"));
    }
    // An unusable file must not block saving: the next write replaces it and the model reads back.
    ASSERT_TRUE(ObjectGraphSerializer::Write(path, SampleModel()));
    auto back = ObjectGraphSerializer::Read<CoreModel>(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Games.size(), 1u);
}
