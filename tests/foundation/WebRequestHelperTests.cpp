/*
 * Runs the web helpers against a local server and checks what their streams deliver, what is
 * logged and when the authentication event fires. The fixture starts the server, registers one
 * route per status and method, and counts events; Collect subscribes to a stream and pumps frames
 * until it ends. WebRequestHelper starts its exchange at the call and reports failures to the log,
 * whereas WebViewLoadHelper waits for a subscriber and logs nothing. Since sending and delivery
 * need the pump, a test that skips it sees only what happens inside the call or the subscription.
 */
#include "devserver/DevServer.h"
#include "foundation/web/HttpPutHelper.h"
#include "foundation/web/WebError.h"
#include "foundation/web/WebRequestHelper.h"
#include "foundation/web/WebViewLoadHelper.h"
#include "tests/platform/HttpTestSupport.h"

#include <gtest/gtest.h>

using engine::LogType;
using engine::rx::ErrorAs;
using engine::rx::ErrorMessage;
using engine::rx::Observable;
using engine::testing::TestDriver;

namespace {

// What a subscriber saw of one stream.
struct Outcome {
    std::vector<std::string> values;
    std::exception_ptr error;
    bool completed{false};
    bool ended() const { return completed || error; }
    // Empty while there is no error, and also when the error is of another type, so test it before
    // reading through it.
    std::optional<WebError> web() const { return ErrorAs<WebError>(error); }
};

class WebRequestHelperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.Start();
        for (int status : {200, 401, 403, 404, 500}) {
            for (const char* method : {"GET", "POST", "PUT"}) {
                // The 200 route echoes the request body, so a test chooses its own answer text;
                // the other statuses share one fixed JSON body.
                server.Route(method, "/s" + std::to_string(status), [status](const devserver::Request& r) {
                    return devserver::Response::Json(status == 200 ? r.body : R"({"error":"invalid_grant"})",
                                                     status);
                });
            }
        }
        // The event is static and shared by all requests. The handler notes the warning count at
        // the moment it runs, which lets a test prove that the event came before the log line.
        authConnection = WebRequestHelper::OnAuthenticationError.Connect([this] {
            ++authEvents;
            warningsAtAuthEvent = driver.log().Count(LogType::Warning);
        });
    }

    // The base address ends in a slash, so paths are given without one: Url("s200") reaches the
    // route "/s200".
    std::string Url(const std::string& path) const { return server.BaseUrl() + path; }

    Outcome Collect(const Observable<std::string>& stream, bool wait = true)
    {
        // The handlers share ownership of the outcome, because without waiting they can outlive
        // this call. The caller gets a copy, so with wait false it holds only what arrived during
        // Subscribe itself.
        auto out = std::make_shared<Outcome>();
        stream.Subscribe([out](const std::string& v) { out->values.push_back(v); },
                         [out, this](std::exception_ptr e) {
                             out->error = e;
                             authEventsAtError = authEvents;
                         },
                         [out] { out->completed = true; });
        if (wait) {
            EXPECT_TRUE(http_test::PumpUntil(driver, [&] { return out->ended(); }));
        }
        return *out;
    }

    // Members are destroyed in reverse order: the event connection ends first, then the driver
    // goes, and the server last, so the handler cannot run on a fixture that is half gone.
    devserver::DevServer server;
    TestDriver driver;
    engine::Connection authConnection;
    int authEvents{0};
    // Stays at -1 until an error handler has run, which differs from 0, an error that arrived with
    // no event before it.
    int authEventsAtError{-1};
    size_t warningsAtAuthEvent{0};
    WebRequestHelper::Headers bearer{{"Authorization", "Bearer secret-access-token"}};
};

} // namespace

TEST_F(WebRequestHelperTest, TextArrivesOnTheMainLoopAsOneValueThenCompletion)
{
    bool inFrame = false;
    auto stream = WebRequestHelper::Post(Url("s200"), WebRequestHelper::Utf8(R"({"a":1})"), bearer);
    // The call has already started the exchange, but nothing reaches the server until the client
    // is pumped.
    EXPECT_EQ(server.Requests().size(), 0u) << "nothing before the pump"; // started, not yet sent
    Outcome out;
    stream.Subscribe(
        [&](const std::string& v) {
            // Read inside the callback, since the flag says whether a frame is running at that
            // very moment.
            inFrame = driver.engine().inFrame();
            out.values.push_back(v);
        },
        [&](std::exception_ptr e) { out.error = e; }, [&] { out.completed = true; });
    ASSERT_TRUE(http_test::PumpUntil(driver, [&] { return out.ended(); }));
    EXPECT_TRUE(inFrame);
    EXPECT_EQ(out.values, std::vector<std::string>{R"({"a":1})"});
    EXPECT_TRUE(out.completed);
    EXPECT_EQ(server.Requests("POST", "/s200").at(0).Header("Authorization"), "Bearer secret-access-token");
}

TEST_F(WebRequestHelperTest, TheExchangeStartsAtTheCallAndALateSubscriberGetsTheOutcome)
{
    auto stream = WebRequestHelper::Get(Url("s200"), WebRequestHelper::Headers{});
    // Nobody has subscribed yet, so a request seen here proves that the call alone starts the
    // exchange.
    ASSERT_TRUE(http_test::PumpUntil(driver, [&] { return server.Requests().size() == 1; }));
    // Extra frames give the answer time to arrive before the subscription, so that Collect has to
    // be served from a kept outcome.
    driver.Steps(5);
    Outcome out = Collect(stream);
    EXPECT_TRUE(out.completed);
    // A GET has no body and the route echoes it, hence one empty value rather than none.
    EXPECT_EQ(out.values, std::vector<std::string>{""}) << "an empty 200 gives the empty text";
}

TEST_F(WebRequestHelperTest, Status401RaisesTheEventOnceBeforeTheWarningAndTheHandler)
{
    struct Case {
        const char* name;
        std::function<Observable<std::string>()> send;
    };
    const std::vector<Case> cases = {
        {"Get", [&] { return WebRequestHelper::Get(Url("s401"), bearer); }},
        {"Post", [&] { return WebRequestHelper::Post(Url("s401"), WebRequestHelper::Utf8("x"), bearer); }},
        {"Put", [&] { return WebRequestHelper::Put(Url("s401"), std::nullopt, bearer); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter and the log are shared by the three cases, so both start afresh; otherwise
        // the second case would see two events.
        authEvents = 0;
        driver.log().Clear();
        Outcome out = Collect(c.send());
        EXPECT_EQ(authEvents, 1);
        EXPECT_EQ(warningsAtAuthEvent, 0u) << "the event comes before the warning";
        // The error handler copied the event count when it ran: 1 means the event had already
        // fired, 0 would mean it came later.
        EXPECT_EQ(authEventsAtError, 1) << "and before the subscriber's handler";
        ASSERT_TRUE(out.web());
        EXPECT_EQ(out.web()->StatusCode, 401);
        EXPECT_EQ(driver.log().Count(LogType::Warning), 1u);
        EXPECT_TRUE(driver.log().Contains(LogType::Warning, "\nRequest URL:" + Url("s401")));
        // The bearer value was sent with the request, so every entry is searched to show that it
        // does not leak into the log.
        for (const auto& e : driver.log().Entries())
            EXPECT_EQ(e.message.find("secret-access-token"), std::string::npos) << e.message;
    }
}

TEST_F(WebRequestHelperTest, OtherFailuresDoNotRaiseTheEvent)
{
    for (int status : {403, 500}) {
        Outcome out = Collect(WebRequestHelper::Get(Url("s" + std::to_string(status)), bearer));
        ASSERT_TRUE(out.web());
        EXPECT_EQ(out.web()->StatusCode, status);
    }
    EXPECT_EQ(authEvents, 0);
}

TEST_F(WebRequestHelperTest, AMediumsStatusFailsItsDownloadAnd401RaisesNoAuthenticationError)
{
    // A medium's address carries no token: a 401 there says nothing of the session's.
    for (int status : {401, 403, 404, 500}) {
        SCOPED_TRACE(status);
        driver.log().Clear();
        // GetRequest yields request objects while Collect takes text, so Select turns each into an
        // empty string. On these statuses no request is yielded, the mapping does not run and
        // values stays empty.
        Outcome out =
            Collect(WebRequestHelper::GetRequest(Url("s" + std::to_string(status))).Select([](const auto&) {
                return std::string();
            }));
        ASSERT_TRUE(out.web());
        EXPECT_EQ(out.web()->StatusCode, status);
        EXPECT_TRUE(out.values.empty());
        EXPECT_TRUE(
            driver.log().Contains(LogType::Warning, "\nRequest URL:" + Url("s" + std::to_string(status))));
    }
    EXPECT_EQ(authEvents, 0);
}

TEST_F(WebRequestHelperTest, ErrorValues)
{
    Outcome notFound = Collect(WebRequestHelper::Get(Url("s404"), bearer));
    ASSERT_TRUE(notFound.web());
    EXPECT_TRUE(notFound.values.empty());
    // ErrorText is the status line alone; ErrorDetail adds a line break and the answer's body. The
    // warning is that detail followed by the request's address.
    EXPECT_EQ(notFound.web()->ErrorText, "HTTP/1.1 404 Not Found");
    EXPECT_EQ(notFound.web()->ErrorDetail, "HTTP/1.1 404 Not Found\n{\"error\":\"invalid_grant\"}");
    EXPECT_TRUE(notFound.web()->HasResponse);
    EXPECT_TRUE(driver.log().Contains(LogType::Warning,
                                      "HTTP/1.1 404 Not Found\n{\"error\":\"invalid_grant\"}\nRequest URL:" +
                                          Url("s404")));

    // With no listener on the port there is no status line, so the code is 0. HasResponse is true
    // all the same, so it cannot tell a refused connection from an answered one; the status code
    // can. The missing body leaves the detail as the text plus a bare line break.
    auto refusedUrl = "http://127.0.0.1:" + std::to_string(devserver::ClosedLoopbackPort()) + "/x";
    Outcome refused = Collect(WebRequestHelper::Get(refusedUrl, bearer));
    ASSERT_TRUE(refused.web());
    EXPECT_EQ(refused.web()->StatusCode, 0);
    EXPECT_TRUE(refused.web()->HasResponse);
    EXPECT_EQ(refused.web()->ErrorDetail, refused.web()->ErrorText + "\n");
}

TEST_F(WebRequestHelperTest, ZeroByteBodies)
{
    // Not waiting is part of the check: the error has to arrive while subscribing, with no frame
    // run. It is an ordinary error and not a WebError, since no exchange took place.
    Outcome post = Collect(WebRequestHelper::Post(Url("s200"), WebRequestHelper::Bytes{}, bearer), false);
    EXPECT_EQ(ErrorMessage(post.error), "Cannot create a data handler without payload data");
    EXPECT_FALSE(post.web());
    EXPECT_EQ(driver.log().Count(LogType::Error), 1u);
    EXPECT_TRUE(driver.log().Contains(LogType::Error, "payload data\nRequest URL:" + Url("s200")));

    driver.log().Clear();
    Outcome put = Collect(WebRequestHelper::Put(Url("s200"), WebRequestHelper::Bytes{}, bearer), false);
    EXPECT_EQ(ErrorMessage(put.error), "Cannot create a data handler without payload data");
    EXPECT_EQ(driver.log().Entries().size(), 0u) << "a refused PUT is not logged";

    // No body and an empty body are different things to Put: std::nullopt is sent as a PUT with
    // zero bytes, whereas an empty Bytes value is refused.
    Outcome noBody = Collect(WebRequestHelper::Put(Url("s200"), std::nullopt, bearer));
    EXPECT_TRUE(noBody.completed);
    auto seen = server.Requests();
    ASSERT_EQ(seen.size(), 1u) << "only the PUT without a body went out";
    EXPECT_EQ(seen[0].method, "PUT");
    EXPECT_EQ(seen[0].body, "");
}

TEST_F(WebRequestHelperTest, MissingHeaderDictionaryFailsWithoutSending)
{
    // A missing header set is an error, while the empty Headers{} used by other tests is valid and
    // sends the request.
    Outcome out = Collect(WebRequestHelper::Get(Url("s200"), std::nullopt), false);
    EXPECT_TRUE(out.error);
    EXPECT_EQ(driver.log().Count(LogType::Error), 1u);
    // A request queued by mistake would leave during these frames and show up at the server.
    driver.Steps(3);
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(WebRequestHelperTest, ADroppedSubscriptionStillLogsAndRaisesTheEvent)
{
    // The delay holds the answer back so that Dispose surely comes first.
    server.InjectFault("GET", "/s401", devserver::Fault{.delaySeconds = 0.05});
    bool handled = false;
    auto sub = WebRequestHelper::Get(Url("s401"), bearer)
                   .Subscribe([](const std::string&) {}, [&](std::exception_ptr) { handled = true; });
    sub.Dispose();
    // The subscriber is gone, so the wait watches the event counter instead of the stream. Logging
    // and the event therefore belong to the exchange, not to a subscription.
    ASSERT_TRUE(http_test::PumpUntil(driver, [&] { return authEvents == 1; }));
    EXPECT_FALSE(handled);
    EXPECT_EQ(driver.log().Count(LogType::Warning), 1u);
}

TEST_F(WebRequestHelperTest, GetRequestYieldsTheFinishedRequestWithoutHeaders)
{
    server.Route("GET", "/media/x.pdf", [](const devserver::Request&) {
        // The length is given because the body ends in a zero byte; built from the bare literal,
        // the string would stop after four bytes and the size check below would fail.
        return devserver::Response::Bytes(std::string("%PDF\0", 5), "application/pdf");
    });
    WebRequestHelper::Request got;
    bool completed = false;
    // The handler keeps the request beyond the callback, and its address, data and headers are
    // still readable after the stream has completed. The test disposes it once it has finished
    // reading.
    WebRequestHelper::GetRequest(Url("media/x.pdf"))
        .Subscribe([&](const WebRequestHelper::Request& r) { got = r; }, [](std::exception_ptr) {},
                   [&] { completed = true; });
    ASSERT_TRUE(http_test::PumpUntil(driver, [&] { return completed; }));
    ASSERT_TRUE(got);
    EXPECT_EQ(got->url(), Url("media/x.pdf"));
    EXPECT_EQ(got->data().size(), 5u);
    EXPECT_EQ(got->GetResponseHeader("Content-Type"), "application/pdf");
    EXPECT_EQ(got->responseCode(), 200);
    EXPECT_FALSE(server.Requests().at(0).Header("Authorization"));
    got->Dispose();
}

TEST_F(WebRequestHelperTest, WebViewLoadStartsOnlyWhenSubscribedAndStaysQuiet)
{
    auto stream = WebViewLoadHelper::LoadByObservable(nullptr, Url("s200"));
    // Under WebRequestHelper::Get, frames like these would already have sent the request; here the
    // server must stay untouched until Collect subscribes.
    driver.Steps(5);
    EXPECT_TRUE(server.Requests().empty());
    Outcome page = Collect(stream);
    EXPECT_TRUE(page.completed);
    EXPECT_EQ(server.Requests().size(), 1u);

    Outcome denied = Collect(WebViewLoadHelper::LoadByObservable(nullptr, Url("s401")));
    ASSERT_TRUE(denied.web());
    EXPECT_EQ(denied.web()->StatusCode, 401);
    // The same 401 that raises the event through WebRequestHelper reaches only the subscriber
    // here.
    EXPECT_EQ(authEvents, 0);
    EXPECT_EQ(driver.log().Entries().size(), 0u);
}

TEST_F(WebRequestHelperTest, HttpPutHelperDeliversAnyStatusBodyAsText)
{
    Outcome failed =
        Collect(HttpPutHelper::Put(Url("s500"), std::nullopt, {{"Content-Type", "application/json"}}));
    // A 500 counts as a delivered answer: the stream completes with the body as its value. Only an
    // exchange with no answer, like the refused one below, ends in an error.
    EXPECT_TRUE(failed.completed);
    EXPECT_EQ(failed.values, std::vector<std::string>{R"({"error":"invalid_grant"})"});
    auto seen = server.Requests("PUT", "/s500");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].Header("Content-Length"), "0");
    EXPECT_EQ(seen[0].Header("Content-Type"), "application/json");

    auto refusedUrl = "http://127.0.0.1:" + std::to_string(devserver::ClosedLoopbackPort()) + "/x";
    Outcome refused = Collect(HttpPutHelper::Put(refusedUrl, WebRequestHelper::Utf8("b"), {}));
    ASSERT_TRUE(refused.web());
    EXPECT_EQ(refused.web()->StatusCode, 0);
    EXPECT_FALSE(refused.web()->ErrorDetail.empty());
}

TEST_F(WebRequestHelperTest, ATextAnswerPastTheLimitFailsAndOneWithinItArrives)
{
    const size_t limit = WebRequestHelper::kMaxTextAnswerBytes;
    // The limit itself is still accepted and one byte more is not. Both passes register the same
    // route, so the second relies on its handler taking the place of the first.
    for (size_t size : {limit, limit + 1}) {
        // One byte, then two-byte characters: the kilobyte kept ends inside a character.
        server.Route("GET", "/big", [size](const devserver::Request&) {
            std::string body = "x";
            while (body.size() + 2 <= size)
                body += "\xC3\xA9";
            // The body always has an odd length after the loop, 1 plus pairs of 2, so an even size
            // is filled up with one blank.
            body.resize(size, ' ');
            return devserver::Response::Json(body, 200);
        });
        Outcome got = Collect(WebRequestHelper::Get(Url("big"), WebRequestHelper::Headers{}));
        if (size == limit) {
            ASSERT_EQ(got.values.size(), 1u);
            EXPECT_EQ(got.values[0].size(), limit);
            continue;
        }
        EXPECT_TRUE(got.values.empty());
        ASSERT_TRUE(got.web());
        EXPECT_NE(got.web()->ErrorText.find("larger than"), std::string::npos) << got.web()->ErrorText;
        EXPECT_EQ(authEvents, 0);
        // The detail and the log line keep the answer's first kilobyte, cut on a character, and
        // the size received; not the megabytes that came.
        const std::string detail = got.web()->ErrorDetail;
        // The expected opening includes the body's first byte. Another 511 characters of two bytes
        // follow, 1 + 1022 = 1023; byte 1024 would be the first half of the next character, so the
        // cut falls before it.
        const std::string start = got.web()->ErrorText + "\nx";
        EXPECT_EQ(detail.rfind(start, 0), 0u);
        EXPECT_LT(detail.size(), 1200u);
        const size_t note = detail.find("\n[the first 1023 of ");
        ASSERT_NE(note, std::string::npos) << detail.substr(detail.size() - 80);
        EXPECT_EQ(note, start.size() + 1022) << "1023 bytes: the one-byte start and 511 whole characters";
        EXPECT_NE(detail.find(" bytes received]", note), std::string::npos);
        for (const auto& e : driver.log().Entries())
            EXPECT_LT(e.message.size(), 1400u);
        EXPECT_TRUE(driver.log().Contains(LogType::Warning, detail + "\nRequest URL:" + Url("big")));
    }
}

TEST_F(WebRequestHelperTest, AWholeErrorAnswerKeepsItsBodyInTheDetail)
{
    // At 3014 bytes the body is well past the kilobyte kept from an oversized answer. The detail
    // must hold all of it, which shows that the shortening applies to answers over the limit and
    // not to long error bodies.
    const std::string body = "{\"message\":\"" + std::string(3000, 'a') + "\"}";
    server.Route("GET", "/long500",
                 [body](const devserver::Request&) { return devserver::Response::Json(body, 500); });
    Outcome got = Collect(WebRequestHelper::Get(Url("long500"), bearer));
    ASSERT_TRUE(got.web());
    EXPECT_EQ(got.web()->ErrorDetail, got.web()->ErrorText + "\n" + body);
}
