/*
 * Checks the order in which an Event calls its handlers and how it treats handlers added or
 * removed, including during a Raise. Each handler appends to a list, so the expected list shows
 * order, repeats and omissions together.
 */
#include "engine/rx/Event.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using engine::rx::Event;
using engine::rx::EventToken;
using Calls = std::vector<std::string>;

TEST(RxEvent, RaisesInOrderOfAddingAndRemoves)
{
    Event<int> changed;
    Calls calls;
    changed.Raise(0); // no handler: nothing happens
    EXPECT_FALSE(changed.HasListeners());
    auto a = changed.Add([&](int v) { calls.push_back("a" + std::to_string(v)); });
    // The token is dropped here and the handler stays, unlike the result of Connect, which removes
    // its handler when it goes out of scope.
    changed.Add([&](int v) { calls.push_back("b" + std::to_string(v)); });
    EXPECT_TRUE(changed.HasListeners());
    changed.Raise(1);
    EXPECT_TRUE(changed.Remove(a));
    EXPECT_FALSE(changed.Remove(a));
    changed.Raise(2);
    EXPECT_EQ(calls, (Calls{"a1", "b1", "b2"}));
    {
        auto scoped = changed.Connect([&](int) { calls.push_back("scoped"); });
        EXPECT_EQ(changed.ListenerCount(), 2u);
    }
    EXPECT_EQ(changed.ListenerCount(), 1u);
}

TEST(RxEvent, DispatchRuleForHandlersChangedDuringARaise)
{
    Event<> closed;
    Calls calls;
    // Declared ahead of the handlers because the first one captures both by reference; it reads
    // them during the raise, when both have been assigned.
    EventToken self, later;
    self = closed.Add([&] {
        calls.push_back("self");
        closed.Remove(self);  // removes itself at its first call
        closed.Remove(later); // a later handler removed now is skipped in this raise
        closed.Add([&] { calls.push_back("added"); });
    });
    later = closed.Add([&] { calls.push_back("later"); });
    closed.AddOnce([&] { calls.push_back("once"); });
    closed.Raise();
    // The handler added during this raise has to wait for the next one. By then the other three
    // are gone: two were removed, and the third was good for one call.
    EXPECT_EQ(calls, (Calls{"self", "once"}));
    calls.clear();
    closed.Raise();
    EXPECT_EQ(calls, (Calls{"added"}));
}
