#include "HttpTestSupport.h"
#include "devserver/DevServer.h"
#include "platform/http/HttpRequest.h"
#include "platform/http/WebRequest.h"

#include <gtest/gtest.h>

// A request still in flight when its engine ends is let go without a callback: nothing leaks
// (the sanitizer build checks) and nothing is called on the dead world.
TEST(HttpAbandon, RequestsInFlightWhenTheEngineEndsAreReleased)
{
    devserver::DevServer server;
    server.Start();
    devserver::Fault hold;
    hold.neverAnswer = true;
    server.Route("GET", "/slow", [](const devserver::Request&) { return devserver::Response{}; });
    server.InjectFault("GET", "/slow", hold);
    bool called = false;
    std::weak_ptr<platform::http::WebRequest> web;
    std::weak_ptr<platform::http::HttpRequest> low;
    {
        engine::testing::TestDriver driver;
        auto a = platform::http::WebRequest::Get(server.BaseUrl() + "slow");
        a->SendWebRequest([&](platform::http::WebRequest&) { called = true; });
        web = a;
        auto b =
            platform::http::HttpRequest::Create(server.BaseUrl() + "slow", platform::http::HttpMethod::Get,
                                                [&](platform::http::HttpRequest&, auto*) { called = true; });
        b->Send();
        low = b;
        driver.Steps(3);
    }
    EXPECT_FALSE(called);
    EXPECT_TRUE(web.expired());
    EXPECT_TRUE(low.expired());
}
