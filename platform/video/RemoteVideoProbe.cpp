/*
 * Downloads a whole video into memory, hands its bytes to the MP4 header reader and passes the
 * length, or nullopt, to `done`. Install registers Measure with the video player; Measure sends
 * the request, and the request's callback or the catch block answers.
 */
#include "platform/video/RemoteVideoProbe.h"

#include "engine/Debug.h"
#include "engine/video/Mp4Duration.h"
#include "engine/video/VideoPlayer.h"
#include "platform/http/WebRequest.h"

#include <exception>
#include <string_view>

namespace platform {

void RemoteVideoProbe::Install()
{
    engine::VideoPlayer::SetRemoteProbe(&RemoteVideoProbe::Measure);
}

void RemoteVideoProbe::Measure(const std::string& url, std::function<void(std::optional<double>)> done)
{
    std::shared_ptr<http::WebRequest> request;
    try {
        request = http::WebRequest::Get(url);
        request->SetMaxAnswerBytes(kMaxBytes);
        // Captures `done` by copy, because the catch block still needs it when sending throws.
        request->SendWebRequest([done](http::WebRequest& answer) {
            // A code such as 206 counts as a failure too, even when the result is Success.
            if (answer.result() != http::WebRequest::Result::Success || answer.responseCode() != 200) {
                engine::Debug::LogWarning("The video cannot be fetched: " + answer.error());
                done(std::nullopt);
                return;
            }
            const auto& bytes = answer.data();
            done(engine::Mp4Duration::FromBytes(
                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
        });
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string("The video cannot be fetched: ") + e.what());
        done(std::nullopt);
    }
}

} // namespace platform
