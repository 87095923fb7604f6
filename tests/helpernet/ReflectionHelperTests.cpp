/*
 * Exercises type queries on ordinary C++ types and the wiring of events to a method picked by
 * name. The source and listener structs register their events and methods in Describe;
 * AddHandlerForAllEvents works from those registrations, attaches one handler per event and
 * returns the handlers in order. RemoveHandlerForAllEvents takes such a list back and detaches it
 * from the source it belongs to. A failed attach must leave the source without listeners, which
 * the last test checks.
 */
#include "helpernet/BaseList.h"
#include "helpernet/DeferredEvent.h"
#include "helpernet/EventArgs.h"
#include "helpernet/ReflectionHelper.h"

#include <gtest/gtest.h>
#include <list>
#include <map>
#include <set>

using namespace ZarvoHelper;
using std::type_index;

namespace {

// Implements the typed-collection interface twice: the first listed wins.
struct TwoCollections {
    using CollectionElementTypes = std::tuple<double, std::string>;
};

// Has neither a default constructor nor a collection interface, so asking for its element type
// must compile without creating an instance and give an empty result.
struct NoDefault {
    explicit NoDefault(int) {}
};

} // namespace

TEST(ReflectionHelper, CollectionAndArrayElementTypes)
{
    EXPECT_TRUE(ReflectionHelper::IsImplementGenericICollectionInterface<std::vector<int>>());
    EXPECT_EQ(ReflectionHelper::TryGetElementTypeOfACollectionType<std::vector<int>>(),
              type_index(typeid(int)));
    EXPECT_EQ(ReflectionHelper::TryGetElementTypeOfACollectionType<std::list<std::string>>(),
              type_index(typeid(std::string)));
    EXPECT_EQ(ReflectionHelper::TryGetElementTypeOfACollectionType<std::set<long>>(),
              type_index(typeid(long)));
    EXPECT_EQ(ReflectionHelper::TryGetElementTypeOfACollectionType<TwoCollections>(),
              type_index(typeid(double)));
    // A map counts as a collection of its entries. The key is const inside the pair, so a plain
    // pair of std::string and int would not match. The extra parentheses keep the template comma
    // from splitting the macro arguments.
    EXPECT_EQ((ReflectionHelper::TryGetElementTypeOfACollectionType<std::map<std::string, int>>()),
              (type_index(typeid(std::pair<const std::string, int>))));
    EXPECT_EQ(ReflectionHelper::TryGetElementTypeOfACollectionType<BaseList<float>>(),
              type_index(typeid(float)));
    EXPECT_TRUE(ReflectionHelper::IsImplementGenericICollectionInterface<std::string[2]>());
    // Text is treated as a single value, not as a collection of characters.
    EXPECT_FALSE(ReflectionHelper::IsImplementGenericICollectionInterface<std::string>());
    EXPECT_FALSE(ReflectionHelper::IsImplementGenericICollectionInterface<int>());
    EXPECT_EQ(ReflectionHelper::TryGetElementTypeOfACollectionType<NoDefault>(), std::nullopt);

    EXPECT_EQ(ReflectionHelper::TryGetElementTypeOfArrayType<std::string[3]>(),
              type_index(typeid(std::string)));
    EXPECT_EQ((ReflectionHelper::TryGetElementTypeOfArrayType<std::array<int, 2>>()),
              type_index(typeid(int)));
    // A list is no array type.
    EXPECT_EQ(ReflectionHelper::TryGetElementTypeOfArrayType<std::vector<std::string>>(), std::nullopt);
}

TEST(ReflectionHelper, InstancesDefaultsAndCallbackSignatures)
{
    EXPECT_EQ(ReflectionHelper::Instantiate<std::vector<int>>().size(), 0u);
    // Asking for the default of std::string yields an int zero inside the any, so the cast below
    // must name int; a cast to std::string would throw.
    std::any d = ReflectionHelper::GetDefault<std::string>();
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(std::any_cast<int>(d), 0);

    using Cb = std::function<bool(int, const std::string&)>;
    // The second parameter is a const reference, but typeid ignores references and top-level
    // const, so it compares equal to std::string.
    EXPECT_EQ(ReflectionHelper::GetDelegateParameterTypes<Cb>(),
              (std::vector<type_index>{typeid(int), typeid(std::string)}));
    EXPECT_EQ(ReflectionHelper::GetDelegateReturnType<Cb>(), type_index(typeid(bool)));
    EXPECT_EQ(ReflectionHelper::GetDelegateParameterTypes<void (*)()>().size(), 0u);
    // The message text matters here, which EXPECT_THROW cannot check; FAIL covers the case in
    // which nothing is thrown.
    try {
        ReflectionHelper::GetDelegateParameterTypes<std::string>();
        FAIL() << "a text type is no callback type";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Not a delegate.");
    }
    EXPECT_THROW(ReflectionHelper::GetDelegateReturnType<int>(), std::invalid_argument);
}

namespace {

// Events of two handler types that share one signature, and one of another signature.
struct Source {
    DeferredEvent<int, std::string> Started;
    DeferredEvent<int, std::string> Stopped;
    static void Describe(TypeBuilder<Source>& b)
    {
        b.Event("Started", &Source::Started).Event("Stopped", &Source::Stopped);
    }
};

struct DerivedSource : Source {
    DeferredEvent<int, std::string> Paused;
    static void Describe(TypeBuilder<DerivedSource>& b)
    {
        // The own event is registered before the base, which gives the handler order Paused,
        // Started, Stopped.
        b.Event("Paused", &DerivedSource::Paused).Base<Source>();
    }
};

// The two events carry different arguments, so OnAny fits Named but not Reset. The attach call
// must refuse the whole object, leaving even the matching event without a listener.
struct MixedSource {
    DeferredEvent<int, std::string> Named;
    DeferredEvent<const BaseList<int>*, EventArgs> Reset;
    static void Describe(TypeBuilder<MixedSource>& b)
    {
        b.Event("Named", &MixedSource::Named).Event("Reset", &MixedSource::Reset);
    }
};

struct Listener {
    std::vector<std::string> heard;
    void OnAny(int id, const std::string& what) { heard.push_back(std::to_string(id) + what); }
    // Both overloads are registered, but neither takes the int and string that the events of
    // Source pass.
    void Twice(int) {}
    void Twice(double) {}
    // Fits the event signature but is left out of Describe, so a lookup by name does not find it.
    void Private(int, const std::string&) {}
    static void Describe(TypeBuilder<Listener>& b)
    {
        // The explicit template argument says which Twice overload is meant, since the bare name
        // is ambiguous.
        b.Method("OnAny", &Listener::OnAny)
            .Method<int>("Twice", &Listener::Twice)
            .Method<double>("Twice", &Listener::Twice);
    }
};

} // namespace

TEST(ReflectionHelper, HandlersForAllEventsAttachInOrderAndDetachByPosition)
{
    DerivedSource source;
    auto listener = std::make_shared<Listener>();
    std::vector<EventHandler> handlers = ReflectionHelper::AddHandlerForAllEvents(source, listener, "OnAny");
    // One handler per event, inherited ones included; the count must hold before the list is
    // indexed.
    ASSERT_EQ(handlers.size(), 3u);
    EXPECT_EQ(handlers[0].EventName(), "Paused");
    EXPECT_EQ(handlers[2].EventName(), "Stopped");
    source.Started.Raise(1, "start");
    source.Paused.Raise(2, "pause");
    // Entries follow the order of raising, not of attaching: Paused was attached first but is
    // heard second.
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"1start", "2pause"}));

    // Handlers of another object's events are not detached from this one's.
    DerivedSource other;
    std::vector<EventHandler> foreign = ReflectionHelper::AddHandlerForAllEvents(other, listener, "OnAny");
    ReflectionHelper::RemoveHandlerForAllEvents(source, foreign);
    EXPECT_TRUE(foreign[0].IsAttached());

    ReflectionHelper::RemoveHandlerForAllEvents(source, handlers);
    source.Stopped.Raise(3, "stop");
    EXPECT_FALSE(source.Stopped.HasListeners());
    EXPECT_EQ(listener->heard.size(), 2u);

    // The handlers do not keep their target alive, and call nothing once it is gone.
    std::weak_ptr<Listener> watch = listener;
    // The foreign handlers are still attached to the other source, so an expired pointer shows
    // that they hold no strong reference, and the raise below meets a target that is gone.
    listener.reset();
    EXPECT_TRUE(watch.expired());
    other.Started.Raise(4, "late");
}

TEST(ReflectionHelper, HandlersForAllEventsFailWithoutAttaching)
{
    auto listener = std::make_shared<Listener>();
    MixedSource mixed;
    EXPECT_THROW(ReflectionHelper::AddHandlerForAllEvents(mixed, listener, "OnAny"), std::invalid_argument);
    EXPECT_FALSE(mixed.Named.HasListeners());
    Source source;
    EXPECT_THROW(ReflectionHelper::AddHandlerForAllEvents(source, listener, "Twice"), std::invalid_argument);
    // Only registered public operations can be named.
    EXPECT_THROW(ReflectionHelper::AddHandlerForAllEvents(source, listener, "Private"),
                 std::invalid_argument);
    EXPECT_FALSE(source.Started.HasListeners());
}
