/*
 * Checks that weak handles read as null once their owner is destroyed or has invalidated them, so
 * that callbacks which test the handle first do nothing.
 */
#include "engine/WeakFactory.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using engine::WeakFactory;
using engine::WeakPtr;

namespace {

struct Base {
    virtual ~Base() = default;
    int value{7};
};

struct Owner : Base {
    std::vector<std::function<void()>> queued;
    // Declared last so that it is destroyed first: handles already read as none while the other
    // members are torn down.
    WeakFactory<Owner> weak{this};
};

} // namespace

TEST(WeakFactory, HandlesReadAsNoneOnceTheOwnerIsGone)
{
    auto owner = std::make_unique<Owner>();
    WeakPtr<Owner> handle = owner->weak.GetWeakPtr();
    WeakPtr<Base> asBase = handle;
    ASSERT_TRUE(handle);
    EXPECT_EQ(asBase->value, 7);
    EXPECT_TRUE(owner->weak.HasWeakPtrs());

    owner.reset();
    EXPECT_FALSE(handle);
    EXPECT_EQ(asBase.Get(), nullptr);
}

TEST(WeakFactory, QueuedWorkThatOutlivesItsOwnerDoesNothing)
{
    std::vector<std::function<void()>> queue;
    // Declared outside the block, as the callback refers to it after the owner is gone.
    int ran = 0;
    {
        Owner owner;
        queue.push_back([self = owner.weak.GetWeakPtr(), &ran] {
            if (self)
                ++ran;
        });
        queue.front()();
    }
    queue.front()();
    EXPECT_EQ(ran, 1);
}

TEST(WeakFactory, InvalidatingDropsEarlierHandlesOnly)
{
    Owner owner;
    auto before = owner.weak.GetWeakPtr();
    // Invalidating does not end the factory: handles taken afterwards work.
    owner.weak.InvalidateWeakPtrs();
    auto after = owner.weak.GetWeakPtr();
    EXPECT_FALSE(before);
    EXPECT_EQ(after.Get(), &owner);
}
