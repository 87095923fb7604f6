/*
 * Exercises the web request client over real sockets against a local development server. The
 * fixture gives each test its own server and test driver. A typical test adds a route, sends a
 * request and pumps the network and frames in turn until the completion runs on the main loop. It
 * then checks both ends: the request object for result class, status, error and body, and the
 * server's record for the bytes and headers that arrived.
 */
#include "HttpTestSupport.h"
#include "devserver/DevServer.h"
#include "devserver/MediaMaker.h"
#include "platform/http/WebRequest.h"
#include "platform/video/RemoteVideoProbe.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <thread>

using engine::testing::TestDriver;
using platform::http::Bytes;
using platform::http::WebRequest;

namespace {

Bytes ToBytes(std::string_view s)
{
    // Copies by range, so a NUL inside the view is kept: the view carries its own length and
    // nothing stops at a terminator.
    return Bytes(s.begin(), s.end());
}

class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override { server.Start(); }

    // Joins the parts as they are. Callers pass paths without a leading slash, while routes are
    // registered with one. The address is only asked for in test bodies, after SetUp has started
    // the server.
    std::string Url(const std::string& path) const { return server.BaseUrl() + path; }

    // Sends and waits for the completion, which must arrive inside a frame.
    void SendAndWait(const std::shared_ptr<WebRequest>& request)
    {
        bool done = false;
        // The callback must receive the very object the caller holds, which is why addresses are
        // compared. It only sets a flag, and the loop below ends on the first check after the flag
        // is set.
        request->SendWebRequest([&](WebRequest& r) {
            EXPECT_TRUE(driver.engine().inFrame()) << "completion must arrive on the main loop";
            EXPECT_EQ(&r, request.get());
            done = true;
        });
        ASSERT_TRUE(http_test::PumpUntil(driver, [&] { return done; }));
    }

    // The server outlives the client, so its connections close first.
    devserver::DevServer server;
    TestDriver driver;
};

} // namespace

TEST_F(WebRequestTest, GetDeliversBodyStatusAndHeadersOnTheMainLoop)
{
    server.Route("GET", "/media/a.png", [](const devserver::Request&) {
        // The length of 6 is needed because the body has a NUL as its fifth byte. Built from the
        // bare literal, the string would end after 4 bytes and the test would no longer cover
        // binary bodies.
        return devserver::Response::Bytes(std::string("\x89PNG\0\x01", 6), "image/png");
    });
    // The query has to reach the server unchanged but stay out of route matching: the route is
    // found by path alone and the query is recorded separately.
    auto request = WebRequest::Get(Url("media/a.png?fm=jpg&q=50"));
    request->SetRequestHeader("X-Test", "one");
    SendAndWait(request);

    EXPECT_EQ(request->result(), WebRequest::Result::Success);
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->data(), ToBytes(std::string_view("\x89PNG\0\x01", 6)));
    // Asked for in lower case on purpose, since header names match in any case.
    EXPECT_EQ(request->GetResponseHeader("content-type"), "image/png");

    auto seen = server.Requests("GET", "/media/a.png");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].query, "fm=jpg&q=50");
    EXPECT_EQ(seen[0].Header("X-Test"), "one");
}

TEST_F(WebRequestTest, FormPostCarriesFormTypeUntilReplacedAndSendsRawBytes)
{
    server.Route("POST", "/echo",
                 [](const devserver::Request& r) { return devserver::Response::Text(r.body); });

    auto plain = WebRequest::PostForm(Url("echo"));
    // The space would become a plus sign or %20 if the client form-encoded the data. Getting it
    // back as a space shows that the bytes go out as given, whatever the content type says.
    plain->SetUploadData(ToBytes("a=b&raw=1 2"));
    SendAndWait(plain);
    EXPECT_EQ(plain->text(), "a=b&raw=1 2");

    auto json = WebRequest::PostForm(Url("echo"));
    json->SetUploadData(ToBytes(R"({"k":1})"));
    // Spelled in lower case to show that it replaces the default form type and does not add a
    // second header beside it.
    json->SetRequestHeader("content-type", "application/json");
    SendAndWait(json);

    // No upload data is set at all, which is allowed: the request still carries the form type and
    // an explicit length of 0.
    auto empty = WebRequest::PostForm(Url("echo"));
    SendAndWait(empty);

    auto seen = server.Requests("POST", "/echo");
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(seen[1].Header("Content-Type"), "application/json");
    EXPECT_EQ(seen[1].body, R"({"k":1})");
    EXPECT_EQ(seen[2].Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(seen[2].body, "");
    EXPECT_EQ(seen[2].Header("Content-Length"), "0");
}

TEST_F(WebRequestTest, PutWithAndWithoutBody)
{
    server.Route("PUT", "/put",
                 [](const devserver::Request& r) { return devserver::Response::Text(r.body); });
    auto withBody = WebRequest::Put(Url("put"), ToBytes("\"badgeId\""));
    SendAndWait(withBody);
    // A missing body is passed as nullopt and is sent with length 0. An empty Bytes value is a
    // different case, which ZeroBytePayloadIsRefused covers.
    auto noBody = WebRequest::Put(Url("put"), std::nullopt);
    SendAndWait(noBody);

    auto seen = server.Requests("PUT", "/put");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].body, "\"badgeId\"");
    EXPECT_FALSE(seen[0].Header("Content-Type")) << "no type unless the caller sets one";
    EXPECT_EQ(seen[1].body, "");
    EXPECT_EQ(seen[1].Header("Content-Length"), "0");
}

TEST_F(WebRequestTest, ZeroBytePayloadIsRefused)
{
    // Caught by hand because the message text is checked too, which EXPECT_THROW alone can't do.
    // The throw comes while the request is being built, so no route is needed.
    try {
        WebRequest::Put(Url("put"), Bytes{});
        FAIL() << "expected a refusal";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Cannot create a data handler without payload data");
    }
    // Creating the post without data succeeds; the refusal comes only when zero bytes are handed
    // over.
    auto post = WebRequest::PostForm(Url("post"));
    EXPECT_THROW(post->SetUploadData(Bytes{}), std::invalid_argument);
}

TEST_F(WebRequestTest, HeaderTextThatWouldSplitTheRequestIsRefused)
{
    auto request = WebRequest::Get(Url("x"));
    // A line break in the value would end this header and start another. The refusal comes when
    // the header is set, before anything is sent.
    EXPECT_THROW(request->SetRequestHeader("X-A", "v\r\nInjected: 1"), std::invalid_argument);
    EXPECT_THROW(request->SetRequestHeader("Bad Name", "v"), std::invalid_argument);
    EXPECT_THROW(request->SetRequestHeader("", "v"), std::invalid_argument);
}

TEST_F(WebRequestTest, ResultClasses)
{
    server.Route("GET", "/missing", [](const devserver::Request&) {
        return devserver::Response::Json(R"({"error":"nope"})", 404);
    });
    server.Route("GET", "/empty", [](const devserver::Request&) { return devserver::Response::Text(""); });

    // An error status still counts as a full exchange: the code and body stay readable, and the
    // error text is the status line.
    auto missing = WebRequest::Get(Url("missing"));
    SendAndWait(missing);
    EXPECT_EQ(missing->result(), WebRequest::Result::ProtocolError);
    EXPECT_EQ(missing->responseCode(), 404);
    EXPECT_EQ(missing->error(), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(missing->text(), R"({"error":"nope"})");

    auto empty = WebRequest::Get(Url("empty"));
    SendAndWait(empty);
    EXPECT_EQ(empty->result(), WebRequest::Result::Success);
    EXPECT_EQ(empty->text(), "");

    // The address is built by hand because Url() would point at the running server. With nobody
    // listening no status ever arrives, so the code stays 0, which tells this case from a 404.
    auto refused =
        WebRequest::Get("http://127.0.0.1:" + std::to_string(devserver::ClosedLoopbackPort()) + "/x");
    SendAndWait(refused);
    EXPECT_EQ(refused->result(), WebRequest::Result::ConnectionError);
    EXPECT_EQ(refused->responseCode(), 0);
    EXPECT_FALSE(refused->error().empty());
}

TEST_F(WebRequestTest, OnlyWebSchemesAreFetched)
{
    auto request = WebRequest::Get("file:///etc/passwd");
    // The refused scheme is reported through the normal completion, not by an exception, so
    // callers need only one error path.
    SendAndWait(request);
    EXPECT_EQ(request->result(), WebRequest::Result::ConnectionError);
    EXPECT_TRUE(request->data().empty());
}

TEST_F(WebRequestTest, AStalledExchangeFailsAsNoResponse)
{
    // The client has to give up before PumpUntil does, which waits 10 real seconds by default.
    // Otherwise the helper would fail before the completion came.
    platform::http::HttpClient::Current().SetStallTimeout(1);
    server.Route("GET", "/slow", [](const devserver::Request&) { return devserver::Response::Text("late"); });
    // The route itself exists, so the failure comes from the silence and not from a 404.
    server.InjectFault("GET", "/slow", devserver::Fault{.neverAnswer = true});
    auto request = WebRequest::Get(Url("slow"));
    SendAndWait(request);
    EXPECT_EQ(request->result(), WebRequest::Result::ConnectionError);
    EXPECT_EQ(request->responseCode(), 0);
}

TEST_F(WebRequestTest, DisposeInFlightNeverCallsBack)
{
    server.Route("GET", "/later", [](const devserver::Request&) { return devserver::Response::Text("x"); });
    server.InjectFault("GET", "/later", devserver::Fault{.delaySeconds = 0.2});
    bool called = false;
    auto request = WebRequest::Get(Url("later"));
    request->SendWebRequest([&](WebRequest&) { called = true; });
    // One frame passes between sending and disposing, so the request is dropped after it was
    // started.
    driver.Step();
    request->Dispose();
    EXPECT_EQ(platform::http::HttpClient::Current().activeCount(), 0u);
    // The answer is due after 200 ms. Sleeping 300 ms gets past that point, and the three frames
    // below give a late completion the chance to run.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    driver.Steps(3);
    EXPECT_FALSE(called);
}

TEST_F(WebRequestTest, ManyInFlightAtOnce)
{
    // Echoes the number from the query, so each answer shows which request it belongs to.
    server.Route("GET", "/n",
                 [](const devserver::Request& r) { return devserver::Response::Text(r.Param("i")); });
    std::vector<std::shared_ptr<WebRequest>> requests;
    // A plain int is enough, as completions run on the main loop.
    int done = 0;
    for (int i = 0; i < 12; ++i) {
        requests.push_back(WebRequest::Get(Url("n?i=" + std::to_string(i))));
        requests.back()->SendWebRequest([&](WebRequest&) { ++done; });
    }
    // Nothing is pumped until all 12 are sent, so they overlap. Request 7, for example, must end
    // with the text "7" whatever order the answers come in.
    ASSERT_TRUE(http_test::PumpUntil(driver, [&] { return done == 12; }));
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(requests[i]->text(), std::to_string(i));
}

TEST_F(WebRequestTest, TheRemoteVideoProbeMeasuresAServedVideoAndNotAMissingOne)
{
    server.Route("GET", "/media/trailer.mp4", [](const devserver::Request&) {
        return devserver::Response::Bytes(devserver::MediaMaker::Mp4(2.5), "video/mp4");
    });
    // Measure reports failure as an empty optional, so all three calls add exactly one entry here.
    std::vector<std::optional<double>> answers;
    for (const char* path : {"media/trailer.mp4", "media/missing.mp4"})
        platform::RemoteVideoProbe::Measure(Url(path),
                                            [&](std::optional<double> length) { answers.push_back(length); });
    platform::RemoteVideoProbe::Measure("file:///etc/passwd",
                                        [&](std::optional<double> length) { answers.push_back(length); });
    ASSERT_TRUE(http_test::PumpUntil(driver, [&] { return answers.size() == 3; }));
    // The refused scheme answers at once; the two fetches follow.
    EXPECT_FALSE(answers[0]);
    // The two fetches may finish in either order, so the values are counted and not checked by
    // position: one 2.5, and two empty answers from the missing file and the refused scheme.
    EXPECT_EQ(std::count(answers.begin(), answers.end(), std::optional<double>(2.5)), 1);
    EXPECT_EQ(std::count(answers.begin(), answers.end(), std::nullopt), 2);
}
