/*
 * Checks the notices a BaseList sends when its content changes. With a MainThreadQueue in the
 * scene, a change only queues them and the next frame delivers them in order; without one,
 * listeners run inside the change. A Recorder turns the notices into short strings, so a test can
 * compare a whole sequence at once. Failing calls must send nothing.
 */
#include "engine/testing/TestDriver.h"
#include "helpernet/BaseList.h"
#include "helpernet/MainThreadQueue.h"

#include <gtest/gtest.h>

using namespace ZarvoHelper;
using engine::testing::TestDriver;

namespace {

// Records every notice as "+i:item", "-i:item" or "reset", with the sender it came from.
struct Recorder {
    std::vector<std::string> seen;
    std::vector<const void*> senders;
    // Dropping a connection ends the listening. The handlers hold this recorder's address, so it
    // must stay in place while connected; declared last, the connections are also destroyed before
    // the vectors they write to.
    std::vector<engine::Connection> connections;

    void Listen(BaseList<std::string>& list)
    {
        connections.push_back(list.Added.Connect([this](auto sender, const ListEventArgs<std::string>& e) {
            senders.push_back(sender);
            seen.push_back("+" + std::to_string(e.Index) + ":" + e.Item);
        }));
        connections.push_back(list.Removed.Connect([this](auto sender, const ListEventArgs<std::string>& e) {
            senders.push_back(sender);
            seen.push_back("-" + std::to_string(e.Index) + ":" + e.Item);
        }));
        connections.push_back(list.Reseted.Connect([this](auto sender, const EventArgs&) {
            senders.push_back(sender);
            seen.push_back("reset");
        }));
    }
};

using Seen = std::vector<std::string>;

class BaseListTest : public ::testing::Test {
protected:
    // The component's presence is what switches the lists from immediate to deferred notices.
    void SetUp() override { engine::GameObject::Create("Queue")->AddComponent<MainThreadQueue>(); }
    TestDriver driver;
};

} // namespace

TEST_F(BaseListTest, ChangesAreNotifiedAtTheNextFrameInOrder)
{
    BaseList<std::string> list;
    Recorder r;
    r.Listen(list);
    list.Add("A");
    list.Add("B");
    list.Insert(1, "C"); // A C B
    list.Set(1, "D");    // A D B
    list.RemoveAt(0);    // D B
    EXPECT_TRUE(list.Remove("B"));
    EXPECT_FALSE(list.Remove("zz"));
    EXPECT_TRUE(r.seen.empty()) << "notices never run inside the change";
    driver.Step();
    // Set gives a removal and an addition at the same index. Indexes are those at the time of the
    // change: B was added at 1, moved to 2 when C was inserted, and was back at 1 when removed.
    EXPECT_EQ(r.seen, (Seen{"+0:A", "+1:B", "+1:C", "-1:C", "+1:D", "-0:A", "-1:B"}));
    for (const void* s : r.senders)
        EXPECT_EQ(s, &list);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list[0], "D");
}

TEST_F(BaseListTest, ClearAndResetNotifyOnlyWhenSomethingChanges)
{
    BaseList<std::string> list;
    Recorder r;
    r.Listen(list);
    list.Clear();
    // Without a collection Reset does nothing, unlike the empty collection below.
    list.Reset(std::nullopt);
    driver.Step();
    EXPECT_TRUE(r.seen.empty());
    list.Reset(std::vector<std::string>{}); // an empty collection still replaces the content
    list.Reset(std::vector<std::string>{"x", "y"});
    // Clearing two items gives one "reset", not a removal for each.
    list.Clear();
    driver.Step();
    EXPECT_EQ(r.seen, (Seen{"reset", "reset", "reset"}));
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(BaseListTest, ListenersAtTheMomentOfTheChangeGetIt)
{
    BaseList<std::string> list;
    list.Add("unheard"); // no listener yet: never notified
    Recorder late;
    late.Listen(list);
    driver.Step();
    EXPECT_TRUE(late.seen.empty());

    Recorder gone;
    gone.Listen(list);
    list.Add("x");
    // A listener that goes away before the delivery is not called.
    gone.connections.clear();
    driver.Step();
    EXPECT_TRUE(gone.seen.empty());
    // The index is 1 because "unheard" already holds place 0, though its own addition was not
    // announced.
    EXPECT_EQ(late.seen, (Seen{"+1:x"}));

    // Nor is anything delivered once the list itself is gone.
    Recorder r;
    {
        BaseList<std::string> shortLived;
        r.Listen(shortLived);
        shortLived.Add("y");
    }
    driver.Step();
    EXPECT_TRUE(r.seen.empty());
}

TEST(BaseListWithoutQueue, ListenersRunInsideTheChange)
{
    TestDriver driver;
    BaseList<std::string> list(std::vector<std::string>{"a"});
    Recorder r;
    r.Listen(list);
    list.Add("b");
    // No frame has been stepped, so the notice can only have come from within Add.
    EXPECT_EQ(r.seen, (Seen{"+1:b"}));
}

TEST(BaseListErrors, BadIndexesAndModifiedEnumerationFailWithoutNotices)
{
    TestDriver driver;
    BaseList<int> list(std::vector<int>{1, 2, 3});
    int notices = 0;
    auto c = list.Added.Connect([&](auto, const ListEventArgs<int>&) { ++notices; });
    auto d = list.Removed.Connect([&](auto, const ListEventArgs<int>&) { ++notices; });
    // With three items, Set already fails at index 3, while Insert is tried one place further, at
    // 4.
    EXPECT_THROW(list.Set(3, 0), std::out_of_range);
    EXPECT_THROW(list.RemoveAt(-1), std::out_of_range);
    EXPECT_THROW(list.Insert(4, 0), std::out_of_range);
    EXPECT_THROW((void)list[5], std::out_of_range);
    std::vector<int> small(2);
    EXPECT_THROW(list.CopyTo(small, 0), std::invalid_argument);
    std::vector<int> room(4);
    // Copying starts at place 1, so place 0 keeps its zero and the three items exactly fill the
    // rest.
    list.CopyTo(room, 1);
    EXPECT_EQ(room, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(notices, 0);

    int sum = 0;
    for (int v : list)
        sum += v;
    EXPECT_EQ(sum, 6);
    // Adding during the loop succeeds; it is the enumeration that throws when it goes on. The 9 is
    // therefore in the list afterwards, at index 3.
    EXPECT_THROW(
        {
            for (int v : list)
                if (v == 2)
                    list.Add(9);
        },
        std::logic_error);
    EXPECT_EQ(list.IndexOf(9), 3);
    EXPECT_TRUE(list.Contains(2));
    EXPECT_FALSE(list.IsReadOnly());
}
