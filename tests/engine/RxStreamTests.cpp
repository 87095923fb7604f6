/*
 * Exercises the reactive streams: hot and cold sources, operators, error handling, subjects, and
 * bindings to a component's life. A Trace turns the values, error or completion an observer
 * receives into strings, so a whole exchange is compared as one list. Events are delivered inside
 * the call that causes them, which is why checks can follow directly; a driver is created where
 * the engine's log or game objects are needed.
 */
#include "engine/Lifetime.h"
#include "engine/rx/Rx.h"
#include "engine/testing/TestDriver.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::rx;
using engine::testing::TestDriver;

namespace {

// The message is the same for every status, so a test that sees the number must have reached the
// typed exception and not just its text.
struct WebLikeError : std::runtime_error {
    WebLikeError(int status) : std::runtime_error("web"), status(status) {}
    int status;
};

// What an observer saw, as one line per event.
struct Trace {
    std::vector<std::string> events;
    // The observer captures this Trace by address, so the Trace must stay alive and in place for
    // as long as events can arrive.
    template <class T> Observer<T> Observe()
    {
        return Observer<T>([this](const T& v) { events.push_back("next:" + Text(v)); },
                           [this](std::exception_ptr e) { events.push_back("error:" + ErrorMessage(e)); },
                           [this] { events.push_back("done"); });
    }
    static std::string Text(const std::string& s) { return s; }
    static std::string Text(const Unit&) { return "()"; }
    // Takes the numbers. Strings, Unit and lists match the plain overloads exactly, and those win
    // over the template.
    template <class T> static std::string Text(const T& v) { return std::to_string(v); }
    static std::string Text(const std::vector<std::string>& v)
    {
        // A list of a and b becomes "[a,b]" and an empty one "[]", so an empty answer still
        // differs from no answer.
        std::string out;
        for (auto& s : v)
            out += (out.empty() ? "" : ",") + s;
        return "[" + out + "]";
    }
};

using Events = std::vector<std::string>;

} // namespace

TEST(RxStream, HotSingleResultKeepsOutcomeUntilSubscribed)
{
    int started = 0;
    auto ok = Start<std::string>([&](const Observer<std::string>& o) {
        ++started;
        o.OnNext("body");
        o.OnCompleted();
    });
    EXPECT_EQ(started, 1); // work ran inside the call
    // An exception thrown by the work does not leave Start; it becomes the stream's outcome and
    // reaches whoever subscribes later.
    auto failed = Start<std::string>([](const Observer<std::string>&) { throw WebLikeError(404); });

    Trace a, b;
    ok.Subscribe(a.Observe<std::string>());
    failed.Subscribe(b.Observe<std::string>());
    EXPECT_EQ(a.events, (Events{"next:body", "done"}));
    EXPECT_EQ(b.events, (Events{"error:web"}));
    EXPECT_EQ(started, 1); // subscribing does not restart the work
}

TEST(RxStream, HotResultArrivingLaterAndDisposeCancelsNothing)
{
    Observer<int> feed;
    bool workEnded = false;
    // Keeps a copy of the observer so the test can deliver the result after Start has returned.
    auto stream = Start<int>([&](const Observer<int>& o) { feed = o; });
    Trace early, dropped;
    stream.Subscribe(early.Observe<int>());
    auto sub = stream.Subscribe(dropped.Observe<int>());
    // Ends this one subscription. The result still arrives, and the other subscriber gets it.
    sub.Dispose();
    feed.OnNext(7);
    feed.OnCompleted();
    workEnded = true;
    EXPECT_TRUE(workEnded);
    EXPECT_EQ(early.events, (Events{"next:7", "done"}));
    EXPECT_TRUE(dropped.events.empty());
}

TEST(RxStream, ColdStreamStartsAtSubscribeAndDisposeStopsDelivery)
{
    int starts = 0;
    Observer<int> feed;
    bool torn = false;
    auto cold = Observable<int>::Create([&](const Observer<int>& o) {
        ++starts;
        feed = o;
        // The returned Subscription is the source's clean-up, run when the subscriber disposes.
        return Subscription([&] { torn = true; });
    });
    EXPECT_EQ(starts, 0);
    Trace t;
    auto sub = cold.Subscribe(t.Observe<int>());
    EXPECT_EQ(starts, 1);
    feed.OnNext(1);
    sub.Dispose();
    EXPECT_TRUE(torn);
    // The work can see that its observer no longer listens. What it sends after that is dropped,
    // the completion included.
    EXPECT_TRUE(feed.IsStopped());
    feed.OnNext(2);
    feed.OnCompleted();
    EXPECT_EQ(t.events, (Events{"next:1"}));
    cold.Subscribe([](int) {});
    EXPECT_EQ(starts, 2); // each subscription runs its own work
}

TEST(RxStream, TypedErrorsCanBeToldApart)
{
    auto web = std::make_exception_ptr(WebLikeError(400));
    auto other = std::make_exception_ptr(std::logic_error("parse"));
    // An ASSERT, because the next line dereferences the result.
    ASSERT_TRUE(ErrorAs<WebLikeError>(web));
    EXPECT_EQ(ErrorAs<WebLikeError>(web)->status, 400);
    EXPECT_FALSE(ErrorIs<WebLikeError>(other));
    EXPECT_EQ(ErrorMessage(other), "parse");

    Trace t;
    // The handler swaps the error for a one-value stream, so the subscriber sees 500 and a normal
    // end.
    Observable<std::string>::Throw(WebLikeError(500))
        .Catch<WebLikeError>(
            [](const WebLikeError& e) { return Observable<std::string>::Return(std::to_string(e.status)); })
        .Subscribe(t.Observe<std::string>());
    // A different type of error passes through Catch unchanged, and the handler returning "no"
    // never runs.
    Observable<std::string>::Throw(std::logic_error("parse"))
        .Catch<WebLikeError>([](const WebLikeError&) { return Observable<std::string>::Return("no"); })
        .Subscribe(t.Observe<std::string>());
    EXPECT_EQ(t.events, (Events{"next:500", "done", "error:parse"}));
}

TEST(RxStream, UnhandledErrorIsLogged)
{
    TestDriver driver;
    // The subscriber gives only a value handler. With nowhere else to go, the error lands in the
    // log instead of being thrown at the caller.
    Observable<int>::Throw(std::runtime_error("nobody listens")).Subscribe([](int) {});
    EXPECT_TRUE(driver.log().Contains(LogType::Exception, "nobody listens"));
}

TEST(RxStream, Operators)
{
    Subject<int> source;
    Trace t;
    // The 0 stops at Where. The 2 becomes 20, passes Do, and First then completes and lets go of
    // the source, so the 3 does not even reach Do.
    source.AsObservable()
        .Where([](int v) { return v > 0; })
        .Select([](int v) { return v * 10; })
        .Do([&](int v) { t.events.push_back("do:" + std::to_string(v)); })
        .First()
        .Subscribe(t.Observe<int>());
    source.OnNext(0);
    source.OnNext(2);
    source.OnNext(3);
    EXPECT_EQ(t.events, (Events{"do:20", "next:20", "done"}));
    EXPECT_FALSE(source.HasObservers());

    Trace empty;
    // First promises a value, so a source that ends without one is an error rather than a quiet
    // completion.
    Observable<int>::Empty().First().Subscribe(empty.Observe<int>());
    EXPECT_EQ(empty.events, (Events{"error:Sequence contains no elements."}));

    Trace thrown;
    Observable<int>::Return(1)
        .Select([](int) -> int { throw std::runtime_error("bad map"); })
        .Subscribe(thrown.Observe<int>());
    EXPECT_EQ(thrown.events, (Events{"error:bad map"}));
}

TEST(RxStream, SelectManyChainsRequests)
{
    Trace t;
    Observable<int>::Return(2)
        .SelectMany([](int v) { return Observable<std::string>::Return("page" + std::to_string(v)); })
        .Subscribe(t.Observe<std::string>());
    EXPECT_EQ(t.events, (Events{"next:page2", "done"}));

    Subject<int> outer;
    Subject<std::string> inner;
    Trace u;
    auto sub = outer.AsObservable()
                   .SelectMany([&](int) { return inner.AsObservable(); })
                   .Subscribe(u.Observe<std::string>());
    outer.OnNext(1);
    // The end of the outer stream does not end the result while an inner one is still running, so
    // the value and the error that follow still get through.
    outer.OnCompleted();
    inner.OnNext("a");
    inner.OnError(std::make_exception_ptr(std::runtime_error("inner failed")));
    EXPECT_EQ(u.events, (Events{"next:a", "error:inner failed"}));
}

TEST(RxStream, WhenAllKeepsListOrderAndFailsAtFirstError)
{
    // An AsyncSubject gives out its last value only on completion, as a request with a single
    // answer does, hence the pairs of OnNext and OnCompleted below.
    AsyncSubject<std::string> first, second, third;
    Trace t;
    WhenAll<std::string>({first.AsObservable(), second.AsObservable(), third.AsObservable()})
        .Subscribe(t.Observe<std::vector<std::string>>());
    // Finishing out of order does not reorder the answers.
    third.OnNext("c");
    third.OnCompleted();
    first.OnNext("a");
    first.OnCompleted();
    // Two of the three answers are in, and nothing is passed on until the last one completes.
    EXPECT_TRUE(t.events.empty());
    second.OnNext("b");
    second.OnCompleted();
    EXPECT_EQ(t.events, (Events{"next:[a,b,c]", "done"}));

    Subject<std::string> slow;
    Trace failed;
    // The first source never finishes, so waiting for it would hide the error of the second.
    WhenAll<std::string>({slow.AsObservable(), Observable<std::string>::Throw(std::runtime_error("404"))})
        .Subscribe(failed.Observe<std::vector<std::string>>());
    EXPECT_EQ(failed.events, (Events{"error:404"}));
    EXPECT_FALSE(slow.HasObservers()); // the others are dropped

    Trace empty;
    // With nothing to wait for, the answer is an empty list at once rather than a stream that
    // never ends.
    WhenAll<std::string>({}).Subscribe(empty.Observe<std::vector<std::string>>());
    EXPECT_EQ(empty.events, (Events{"next:[]", "done"}));
}

TEST(RxStream, SubjectDispatchRule)
{
    Subject<int> subject;
    Events seen;
    // Declared before the first handler, which captures both by reference and changes them while a
    // value is being dispatched.
    Subscription second, late;
    auto first = subject.Subscribe([&](int v) {
        seen.push_back("first:" + std::to_string(v));
        if (v == 1) {
            second.Dispose(); // removed during dispatch: gets nothing more, this value included
            late = subject.Subscribe([&](int w) { seen.push_back("late:" + std::to_string(w)); });
        }
    });
    second = subject.Subscribe([&](int v) { seen.push_back("second:" + std::to_string(v)); });
    subject.OnNext(1);
    EXPECT_EQ(seen, (Events{"first:1"})); // the one added during dispatch missed it
    subject.OnNext(2);
    // By the second value the disposed handler is gone and the one added during the first has
    // joined, after the handler that was there before it.
    EXPECT_EQ(seen, (Events{"first:1", "first:2", "late:2"}));
}

TEST(RxStream, ReactivePropertyGivesCurrentValueAndSkipsEqualSets)
{
    ReactiveProperty<int> score{0};
    Events seen;
    // Subscribing delivers the current value straight away, which is the "0". Setting 0 again is
    // skipped, and of the two sets to 5 just the first is reported.
    auto sub = score.Subscribe([&](int v) { seen.push_back(std::to_string(v)); });
    score.SetValue(0);
    score.SetValue(5);
    score.SetValue(5);
    EXPECT_EQ(seen, (Events{"0", "5"}));
    sub.Dispose();
    score.SetValue(6);
    EXPECT_EQ(seen.size(), 2u);
}

namespace {
// Has no behaviour of its own; it only gives the bindings a component to follow.
struct Owner : Component {};
} // namespace

TEST(RxStream, BindingsEndWithTheComponent)
{
    TestDriver driver;
    auto* go = GameObject::Create("owner");
    auto* owner = go->AddComponent<Owner>();
    Subject<int> subject;
    Trace untilDisable, untilDestroy;
    // Completes when the object is deactivated. Activating it again does not revive the stream, so
    // 3 is missed.
    subject.AsObservable().TakeUntilDisable(owner).Subscribe(untilDisable.Observe<int>());
    subject.AsObservable().TakeUntilDestroy(owner).Subscribe(untilDestroy.Observe<int>());
    Events added;
    // Ties the subscription to the owner's destruction. Being disabled does not end it, which is
    // why 2 is still received.
    subject.Subscribe([&](int v) { added.push_back(std::to_string(v)); }).AddTo(owner);

    subject.OnNext(1);
    go->SetActive(false);
    subject.OnNext(2);
    go->SetActive(true);
    subject.OnNext(3);
    Destroy(go);
    // Destroy is carried out during this step, so the remaining bindings have let go before 4 is
    // sent.
    driver.Step();
    subject.OnNext(4);

    EXPECT_EQ(untilDisable.events, (Events{"next:1", "done"}));
    EXPECT_EQ(untilDestroy.events, (Events{"next:1", "next:2", "next:3", "done"}));
    EXPECT_EQ(added, (Events{"1", "2", "3"}));
    EXPECT_FALSE(subject.HasObservers());

    // Binding to a component that is already gone ends at once (its memory stays until the frame ends).
    auto* other = GameObject::Create("other")->AddComponent<Owner>();
    DestroyImmediate(other->gameObject());
    Trace gone;
    subject.AsObservable().TakeUntilDestroy(other).Subscribe(gone.Observe<int>());
    EXPECT_EQ(gone.events, (Events{"done"}));
    Trace none;
    // A null owner counts as one already gone: the stream completes at once and delivers nothing.
    subject.AsObservable().TakeUntilDisable(nullptr).Subscribe(none.Observe<int>());
    EXPECT_EQ(none.events, (Events{"done"}));
}
