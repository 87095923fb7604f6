/*
 * Checks WriteBehind, which takes snapshots of whole files and writes them on another thread.
 * Write hands in a path, the bytes and the opening words of the error to log; Pending gives back
 * bytes that still wait, and Flush waits and tells whether writing went well. Cancel drops what
 * waits, and the end of the writer writes it. The last test goes through ObjectGraphSerializer,
 * which uses the writer of the running engine. Bytes are shared and const, so a snapshot cannot
 * change between being handed in and being written.
 */
#include "RecordModels.h"
#include "TempDir.h"
#include "engine/Debug.h"
#include "engine/testing/TestDriver.h"
#include "platform/files/File.h"
#include "platform/files/WriteBehind.h"
#include "platform/serialize/ObjectGraphSerializer.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace platform;

namespace {

std::shared_ptr<const Bytes> BytesOf(const std::string& text)
{
    return std::make_shared<const Bytes>(text.begin(), text.end());
}

// A missing snapshot gets a text of its own, so that it cannot be mistaken for an empty one.
std::string TextOf(const std::shared_ptr<const Bytes>& bytes)
{
    return bytes ? std::string{bytes->begin(), bytes->end()} : std::string{"(none)"};
}

} // namespace

// A reader watching the file only ever finds a whole snapshot and never an older one after a
// newer; the last is there once flushed, and a second file written beside it is not held up.
TEST(WriteBehind, SnapshotsOfAFileLandInOrderAndTheNewestWins)
{
    TempDir dir;
    const auto file = dir / "cache/n.txt";
    WriteBehind writer;
    std::atomic<bool> done{false};
    std::vector<int> seen;
    bool whole = true;
    // Alone in using seen and whole until it is joined; done is atomic because both threads touch
    // it.
    std::thread reader([&] {
        while (!done) {
            auto text = File::ReadAllText(file);
            if (!text)
                continue;
            // The brackets make a torn write visible: of <299> a cut file might hold <29, which
            // without them would pass for the number 29.
            if (text->size() < 2 || text->front() != '<' || text->back() != '>') {
                whole = false;
                continue;
            }
            seen.push_back(std::stoi(text->substr(1, text->size() - 2)));
        }
    });
    for (int n = 0; n < 300; ++n) {
        writer.Write(file, BytesOf("<" + std::to_string(n) + ">"), "Cannot save n: ");
        // True for 0, 50 and so on up to 250, which is why the other file ends with 250 while the
        // main one ends with 299.
        if (n % 50 == 0) {
            writer.Write(dir / "other.txt", BytesOf(std::to_string(n)), "Cannot save other: ");
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    ASSERT_TRUE(writer.Flush());
    done = true;
    reader.join();
    EXPECT_TRUE(whole);
    // Repeats are allowed, as the reader may see one snapshot several times, and skipped numbers
    // are too, but no step back.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(File::ReadAllText(file), "<299>");
    EXPECT_EQ(File::ReadAllText(dir / "other.txt"), "250");
    EXPECT_EQ(writer.Pending(file), nullptr) << "nothing waits once flushed";
}

TEST(WriteBehind, TheNewestBytesAreReadableUntilWrittenAndTheEndWritesWhatWaits)
{
    TempDir dir;
    const auto file = dir / "a/b.txt";
    {
        // The writer lives in this scope so that its end, with no Flush before it, has to bring
        // the last snapshot to the disk.
        WriteBehind writer;
        for (int n = 1; n <= 20; ++n) {
            writer.Write(file, BytesOf("v" + std::to_string(n)), "Cannot save b: ");
            const auto pending = TextOf(writer.Pending(file));
            const auto onDisk = File::ReadAllText(file);
            // Either the save still waits, or it is on the disk already.
            EXPECT_TRUE(pending == "v" + std::to_string(n) || (pending == "(none)" && onDisk == "v20"))
                << pending;
        }
        // Pending goes by path: a file beside the written one has nothing waiting.
        EXPECT_EQ(writer.Pending(dir / "a/other.txt"), nullptr);
    }
    EXPECT_EQ(File::ReadAllText(file), "v20") << "a clean end loses nothing";
}

TEST(WriteBehind, AFailedWriteIsLoggedAndBothFlushesTellIt)
{
    TempDir dir;
    ASSERT_TRUE(File::WriteAllText(dir / "file", "x"));
    engine::LogCapture logs;
    WriteBehind writer;
    // Since file is a plain file, no folder can be made under it and this write must fail. The
    // second write shows that one file's failure does not spoil another.
    writer.Write(dir / "file/under/c.zarvo", BytesOf("c"), "Cannot save badges: ");
    writer.Write(dir / "fine.txt", BytesOf("fine"), "Cannot save fine: ");
    EXPECT_FALSE(writer.Flush(dir / "file/under/c.zarvo"));
    EXPECT_TRUE(writer.Flush(dir / "fine.txt"));
    // Asking about single paths above did not use up the failure. The flush of everything still
    // reports it, and by doing so clears it for the next call.
    EXPECT_FALSE(writer.Flush()) << "the failure since the last flush";
    EXPECT_TRUE(writer.Flush()) << "told once";
    EXPECT_TRUE(logs.Contains(engine::LogType::Error, "Cannot save badges: "));
    EXPECT_FALSE(logs.Contains(engine::LogType::Error, "Cannot save fine: "));
}

// A reset deletes the files once the cancel returns: nothing handed in before may land after.
TEST(WriteBehind, NothingHandedInBeforeACancelLandsAfterIt)
{
    TempDir dir;
    const auto folder = dir / "data";
    WriteBehind writer;
    // A hundred files of 256 KiB, about 26 MB, make it likely that writes are waiting and one is
    // under way when the cancel comes.
    const std::string big(256 * 1024, 'x');
    for (int n = 0; n < 100; ++n)
        writer.Write(folder + "/f" + std::to_string(n), BytesOf(big), "Cannot save f: ");
    // It has to wait for a write already under way as well as drop the waiting ones; otherwise
    // that write could bring the folder back after the removal below.
    writer.Cancel();
    EXPECT_EQ(writer.Pending(folder + "/f99"), nullptr);
    std::filesystem::remove_all(folder);
    // Time for a late write to show itself before the folder is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Writes dropped by a cancel do not count as failures.
    ASSERT_TRUE(writer.Flush());
    EXPECT_FALSE(std::filesystem::exists(folder));
    // The folder is gone by now, so this write also has to create it again.
    writer.Write(folder + "/after", BytesOf("new"), "Cannot save after: ");
    ASSERT_TRUE(writer.Flush());
    EXPECT_EQ(File::ReadAllText(folder + "/after"), "new") << "later saves land again";
}

// Under a running engine a cache save goes to its writer: a read right after it finds the new
// record, whether it still waits or is on the disk.
TEST(WriteBehind, ACacheReadRightAfterItsSaveFindsTheNewRecord)
{
    TempDir dir;
    // The engine has to be running for the save to go through a writer, and for Current below to
    // give one.
    engine::testing::TestDriver driver;
    const auto file = dir / "cache/record.zarvo";
    for (int n = 1; n <= 3; ++n) {
        testmodels::GroupData group;
        group.Title = "group " + std::to_string(n);
        ASSERT_TRUE(ObjectGraphSerializer::Keep(file, group, "Cannot save the group: "));
        // Must hold at once, even for the first group, whose file may not have reached the disk
        // yet.
        EXPECT_TRUE(ObjectGraphSerializer::Exists(file));
        auto read = ObjectGraphSerializer::Read<testmodels::GroupData>(file);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->Title, group.Title);
    }
    // With nothing left waiting, the last read has to be answered from the file itself.
    ASSERT_TRUE(WriteBehind::Current()->Flush());
    EXPECT_EQ(ObjectGraphSerializer::Read<testmodels::GroupData>(file)->Title, "group 3");
}
