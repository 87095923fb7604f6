/*
 * Runs HttpRequest against a local DevServer and checks what its callback, state and response
 * report for ranges, failures, time-outs, aborts and redirects. The fixture starts the server with
 * a 1000-byte archive; Stream sends a GET and gathers what the callbacks deliver into a Run, and
 * Wait pumps the driver until the request is done. Faults injected into the server produce the bad
 * cases, and the server's own record of requests shows which headers were really sent. The address
 * rules are also tested directly, without a server.
 */
#include "HttpTestSupport.h"
#include "devserver/DevServer.h"
#include "platform/http/AddressRule.h"
#include "platform/http/HttpRequest.h"
#include "platform/http/Transfer.h"

#include <gtest/gtest.h>

using engine::testing::TestDriver;
using platform::http::Bytes;
using platform::http::HttpMethod;
using platform::http::HttpRequest;
using platform::http::HttpRequestState;
using platform::http::HttpResponse;

namespace {

// Letters follow a fixed step of 7 through the alphabet, so neighbouring bytes differ and a lost
// or shifted piece shows up in a comparison. The pattern repeats every 26 bytes.
std::string Archive(size_t size)
{
    std::string s(size, '\0');
    for (size_t i = 0; i < size; ++i)
        s[i] = static_cast<char>('a' + (i * 7) % 26);
    return s;
}

class HttpRequestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.Start();
        server.Blob("/archive.zip", archive, "application/zip");
    }

    // The callbacks write into this by reference, so a Run has to outlive the request it was
    // passed to. Starting values such as status -1 are ones no HTTP answer carries, which shows
    // when nothing arrived.
    struct Run {
        std::vector<HttpRequestState> states;
        std::string streamed;
        std::vector<int64_t> progress;
        int64_t expected{-2};
        int status{-1};
        bool hadResponse{false};
        bool streamingFinished{false};
        bool recycle{false}; // hands each fragment back once appended, as the downloader does
    };

    // Sends a streaming GET and collects every state change and fragment.
    std::shared_ptr<HttpRequest> Stream(const std::string& path, Run& run, int64_t rangeStart = -1,
                                        size_t fragmentSize = 400)
    {
        auto request = HttpRequest::Create(server.BaseUrl() + path, HttpMethod::Get,
                                           [&run](HttpRequest& r, HttpResponse* response) {
                                               run.states.push_back(r.state());
                                               run.hadResponse = response != nullptr;
                                               // A request that ends without an answer has no
                                               // response; its state has already been recorded
                                               // above.
                                               if (!response)
                                                   return;
                                               run.status = response->statusCode();
                                               // Fragments are taken out of the response, so each
                                               // call appends only what is new and the pieces add
                                               // up to the body in order.
                                               auto fragments = response->TakeFragments();
                                               for (auto& f : fragments)
                                                   run.streamed.append(f.begin(), f.end());
                                               if (run.recycle)
                                                   response->RecycleFragments(std::move(fragments));
                                               run.streamingFinished = response->isStreamingFinished();
                                           });
        request->SetStreamFragmentSize(fragmentSize);
        if (rangeStart >= 0)
            request->SetRangeStart(rangeStart);
        request->SetProgressCallback([&run](HttpRequest&, int64_t done, int64_t length) {
            run.progress.push_back(done);
            run.expected = length;
        });
        request->Send();
        return request;
    }

    // False means the pump gave up before the request was done. Any end state counts as done, so
    // the tests check the state separately.
    bool Wait(const std::shared_ptr<HttpRequest>& r)
    {
        return http_test::PumpUntil(driver, [&] { return r->IsDone(); });
    }

    // Declared before the server and the driver, so it is destroyed after both. The driver goes
    // first, while the server is still there.
    std::string archive{Archive(1000)};
    devserver::DevServer server;
    TestDriver driver;
};

} // namespace

TEST_F(HttpRequestTest, StreamsFragmentsFromARangeStart)
{
    Run run;
    auto request = Stream("archive.zip", run, 100);
    ASSERT_TRUE(Wait(request));
    EXPECT_EQ(request->state(), HttpRequestState::Finished);
    // 206 shows that the server honoured the range; a plain 200 would mean the body started at
    // byte 0.
    EXPECT_EQ(run.status, 206);
    EXPECT_EQ(run.streamed, archive.substr(100));
    EXPECT_TRUE(run.streamingFinished);
    EXPECT_EQ(run.states.back(), HttpRequestState::Finished);
    // Written as i + 1 < size because size() - 1 would wrap round to a huge number for an empty
    // list. The last entry is left out, being the Finished checked above.
    for (size_t i = 0; i + 1 < run.states.size(); ++i)
        EXPECT_EQ(run.states[i], HttpRequestState::Processing);
    ASSERT_FALSE(run.progress.empty());
    // Progress counts the part being fetched and not the whole resource: 1000 bytes from offset
    // 100 leave 900.
    EXPECT_EQ(run.progress.back(), 900);
    EXPECT_EQ(run.expected, 900);

    auto seen = server.Requests("GET", "/archive.zip");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].Header("Range"), "bytes=100-");
    // The end of a content range is inclusive, hence 999 for the last of 1000 bytes. The header is
    // looked up in lower case here, so the name's case does not matter.
    EXPECT_EQ(request->response()->GetFirstHeaderValue("content-range"), "bytes 100-999/1000");
}

TEST_F(HttpRequestTest, RecycledFragmentsCarryOnlyTheirNewBytes)
{
    // Larger than what may wait for its owner, so that it arrives over several pumps and later
    // fragments refill recycled ones.
    const size_t size = platform::http::Transfer::kMaxWaitingFragmentBytes * 2 + 123;
    const std::string big = Archive(size);
    server.Blob("/big.bin", big, "application/octet-stream");
    // No range, a range from 100, and a range that leaves only the final byte: with size - 1 as
    // the start, a single byte is due.
    for (int64_t start : {int64_t{-1}, int64_t{100}, static_cast<int64_t>(size) - 1}) {
        SCOPED_TRACE(start);
        Run run;
        run.recycle = true;
        auto request = Stream("big.bin", run, start, 65536);
        ASSERT_TRUE(Wait(request));
        // Compared inside EXPECT_TRUE so that a failure does not print both long strings. The max
        // turns the -1 of a request without a range into offset 0.
        EXPECT_TRUE(run.streamed == big.substr(static_cast<size_t>(std::max<int64_t>(0, start))));
        EXPECT_TRUE(run.streamingFinished);
        // Only the full download is sure to be large enough for this; more than two callbacks show
        // that the body came in portions.
        if (start < 0) {
            EXPECT_GT(run.states.size(), 2u);
        }
    }
}

TEST_F(HttpRequestTest, RangeOutcomesAsTheServerAnswers)
{
    // The fault applies once, so the request further down gets normal range handling again.
    server.InjectFault("GET", "/archive.zip", devserver::Fault{.ignoreRange = true, .times = 1});
    Run whole;
    auto ignored = Stream("archive.zip", whole, 300);
    ASSERT_TRUE(Wait(ignored));
    EXPECT_EQ(whole.status, 200);
    // The request asked for byte 300 onward but hands over the body from byte 0, uncut. A caller
    // that resumes a file must look at the status before it appends.
    EXPECT_EQ(whole.streamed, archive);

    Run past;
    // The last byte has index 999, so a start of 1000 lies just past the end and cannot be
    // satisfied.
    auto beyond = Stream("archive.zip", past, 1000);
    ASSERT_TRUE(Wait(beyond));
    EXPECT_EQ(beyond->state(), HttpRequestState::Finished) << "any HTTP status finishes";
    EXPECT_EQ(past.status, 416);
    EXPECT_FALSE(beyond->response()->isSuccess());
    EXPECT_TRUE(past.streamed.empty()) << "a failure answer is not streamed";
}

TEST_F(HttpRequestTest, ErrorStatusBodyReadsAsText)
{
    server.Route("GET", "/bad",
                 [](const devserver::Request&) { return devserver::Response::Json("{\"e\":1}", 500); });
    Run run;
    auto request = Stream("bad", run);
    ASSERT_TRUE(Wait(request));
    EXPECT_EQ(request->state(), HttpRequestState::Finished);
    EXPECT_EQ(request->response()->statusCode(), 500);
    EXPECT_EQ(request->response()->statusMessage(), "Internal Server Error");
    // The body of a failure is kept for bodyText, and is not handed out as fragments.
    EXPECT_EQ(request->response()->bodyText(), "{\"e\":1}");
}

TEST_F(HttpRequestTest, EndStates)
{
    // Refused: an error with a message and no response.
    auto refused =
        HttpRequest::Create("http://127.0.0.1:" + std::to_string(devserver::ClosedLoopbackPort()) + "/");
    refused->Send();
    ASSERT_TRUE(Wait(refused));
    EXPECT_EQ(refused->state(), HttpRequestState::Error);
    EXPECT_FALSE(refused->exceptionMessage().empty());
    EXPECT_EQ(refused->response(), nullptr);

    // Dropped after some bytes: an error, not a finished download.
    server.InjectFault("GET", "/archive.zip", devserver::Fault{.dropAfterBytes = 250});
    // The connection closes after 250 bytes of a 1000-byte answer, so the missing rest must not
    // pass for a complete body.
    Run dropped;
    auto broken = Stream("archive.zip", dropped);
    ASSERT_TRUE(Wait(broken));
    EXPECT_EQ(broken->state(), HttpRequestState::Error);
    EXPECT_FALSE(dropped.streamingFinished);
    server.ClearFaults();

    // The whole exchange is bounded by its time-out.
    server.Route("GET", "/hang", [](const devserver::Request&) { return devserver::Response::Text("x"); });
    server.InjectFault("GET", "/hang", devserver::Fault{.neverAnswer = true});
    auto slow = HttpRequest::Create(server.BaseUrl() + "hang");
    // The connection itself succeeds here, so the end is TimedOut and not ConnectionTimedOut.
    slow->SetTimeout(0.3);
    slow->Send();
    ASSERT_TRUE(Wait(slow));
    EXPECT_EQ(slow->state(), HttpRequestState::TimedOut);

    // Aborted: the callback hears it once, at once.
    std::vector<HttpRequestState> states;
    auto aborted = HttpRequest::Create(server.BaseUrl() + "hang", HttpMethod::Get,
                                       [&](HttpRequest& r, HttpResponse*) { states.push_back(r.state()); });
    aborted->Send();
    driver.Step();
    aborted->Abort();
    // No step lies between Abort and this check, so the callback has to run inside Abort itself.
    EXPECT_EQ(states, std::vector<HttpRequestState>{HttpRequestState::Aborted});
    driver.Steps(3);
    // Further steps must not report the end a second time.
    EXPECT_EQ(states.size(), 1u);
    EXPECT_EQ(platform::http::HttpClient::Current().activeCount(), 0u);
}

TEST_F(HttpRequestTest, ReleaseInFlightStopsQuietlyAndFireAndForgetRuns)
{
    server.Route("GET", "/hang", [](const devserver::Request&) { return devserver::Response::Text("x"); });
    server.InjectFault("GET", "/hang", devserver::Fault{.neverAnswer = true});
    int calls = 0;
    auto released = HttpRequest::Create(server.BaseUrl() + "hang", HttpMethod::Get,
                                        [&](HttpRequest&, HttpResponse*) { ++calls; });
    released->Send();
    // Unlike Abort, Release makes no callback, and the client has dropped the request by the time
    // it returns.
    released->Release();
    released.reset();
    EXPECT_EQ(platform::http::HttpClient::Current().activeCount(), 0u);
    EXPECT_EQ(calls, 0);

    // Nobody holds this one: it keeps itself alive until it ends.
    bool finished = false;
    // The returned pointer dies at the end of this statement, so only the sending side can keep
    // the request alive. The flag is captured by reference and has to outlast the request.
    HttpRequest::Create(
        server.BaseUrl() + "archive.zip", HttpMethod::Get,
        [&](HttpRequest& r, HttpResponse*) { finished = r.state() == HttpRequestState::Finished; })
        ->Send();
    ASSERT_TRUE(http_test::PumpUntil(driver, [&] { return finished; }));
}

TEST_F(HttpRequestTest, PutWithFieldsAndEmptyContentLength)
{
    server.Route("PATCH", "/p",
                 [](const devserver::Request& r) { return devserver::Response::Text(r.body); });
    server.Route("PUT", "/q", [](const devserver::Request& r) { return devserver::Response::Text(r.body); });
    auto patch = HttpRequest::Create(server.BaseUrl() + "p", HttpMethod::Patch);
    // Form encoding turns the space into + and the ampersand into %26; left bare, the ampersand
    // would start a second field.
    patch->AddField("name", "a b&c");
    patch->Send();
    auto put = HttpRequest::Create(server.BaseUrl() + "q", HttpMethod::Put);
    // A PUT without a body still has to tell the server its length, and the value seen there must
    // be a single 0.
    put->AddHeader("Content-Length", "0");
    put->Send();
    // Both requests are already in flight, and pumping for the first moves the second along too.
    ASSERT_TRUE(Wait(patch));
    ASSERT_TRUE(Wait(put));
    EXPECT_EQ(patch->response()->bodyText(), "name=a+b%26c");
    auto seen = server.Requests("PATCH", "/p");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].Header("Content-Type"), "application/x-www-form-urlencoded");
    auto puts = server.Requests("PUT", "/q");
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts[0].Header("Content-Length"), "0");
    EXPECT_EQ(put->state(), HttpRequestState::Finished);
}

TEST(AddressRuleTest, SecureRequestsNeverRedirectToPlainHttpElsewhere)
{
    using platform::http::MayRedirect;
    struct Case {
        const char* first;
        const char* hop;
        bool allowed;
    };
    const Case cases[] = {
        {"https://cdn.example.com/a.zip", "https://other.example.net/a.zip", true},
        {"https://cdn.example.com/a.zip", "http://cdn.example.com/a.zip", false},
        {"https://cdn.example.com/a.zip", "HTTP://CDN.EXAMPLE.COM/a.zip", false},
        {"https://cdn.example.com/a.zip", "http://127.0.0.1:8080/a.zip", true},
        {"https://cdn.example.com/a.zip", "http://localhost/a.zip", true},
        {"https://cdn.example.com/a.zip", "http://[::1]:9/a.zip", true},
        {"https://cdn.example.com/a.zip", "http://127.0.0.1:80@example.com/a.zip", false},
        {"https://cdn.example.com/a.zip", "http://127.0.0.1.example.com/a.zip", false},
        {"http://127.0.0.1:5000/a.zip", "http://192.0.2.1/a.zip", false},
        {"http://127.0.0.1:5000/a.zip", "http://127.0.0.1:5001/b.zip", true},
        // A caller that asked for plain http elsewhere knowingly is not second-guessed.
        {"http://192.0.2.7/a.zip", "http://192.0.2.1/a.zip", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MayRedirect(c.first, c.hop), c.allowed) << c.first << " -> " << c.hop;
    EXPECT_TRUE(platform::http::IsLoopbackHttp("http://127.8.9.10/x"));
    EXPECT_FALSE(platform::http::IsLoopbackHttp("https://127.0.0.1/x"));
    // Without a scheme nothing says that the address is secure, so it does not pass.
    EXPECT_FALSE(platform::http::IsSecureOrLoopback("//cdn.example.com/a.zip"));
}

TEST_F(HttpRequestTest, RedirectsFollowOnlyWhereTheFirstAddressAllows)
{
    server.Route("GET", "/here", [](const devserver::Request&) {
        auto r = devserver::Response::Text("", 302);
        // A location without a host is resolved against the address that was asked, so this stays
        // on the same server.
        r.headers = {{"Location", "/archive.zip"}};
        return r;
    });
    // A documentation address: nothing answers there, so only a refusal ends the request at once.
    server.Route("GET", "/away", [](const devserver::Request&) {
        auto r = devserver::Response::Text("", 302);
        r.headers = {{"Location", "http://192.0.2.1/archive.zip"}};
        return r;
    });
    Run followed;
    auto here = Stream("here", followed);
    ASSERT_TRUE(Wait(here));
    EXPECT_EQ(here->state(), HttpRequestState::Finished);
    // The bytes come from the target of the redirect, and the caller sees one finished request.
    EXPECT_EQ(followed.streamed, archive);

    Run refused;
    auto away = Stream("away", refused);
    // Long enough that a mistaken connect would still be waiting and could not pass for a prompt
    // refusal.
    away->SetConnectTimeout(30);
    ASSERT_TRUE(Wait(away));
    EXPECT_EQ(away->state(), HttpRequestState::Error);
    EXPECT_TRUE(away->redirectRefused());
    // The flag belongs to one request, and a redirect that was followed does not set it.
    EXPECT_FALSE(here->redirectRefused());
    EXPECT_TRUE(refused.streamed.empty());
}
