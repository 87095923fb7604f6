#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// The error value of an HTTP-level failure, delivered on a request stream's error channel.
class WebError : public std::exception {
public:
    // With a status code (0 when no response came): HasResponse is true.
    WebError(std::string errorText, std::string errorDetail, int32_t statusCode);
    // Without one: StatusCode 0, HasResponse false.
    WebError(std::string errorText, std::string errorDetail);

    // The facility's error text, a newline, and the response body; of an answer that did not
    // arrive whole, only its first kilobyte and the size received.
    std::string ErrorDetail;
    bool HasResponse{false};
    std::string ErrorText; // the facility's error text alone
    int32_t StatusCode{0};
    // The failure of a medium's or an archive's download, whose address carries no token: its
    // status (a 401 too) fails that download only, never the session.
    bool OfMedium{false};

    // ErrorDetail, or ErrorDetail, a blank and ErrorText when there is an error text.
    std::string ToString() const;
    const char* what() const noexcept override { return _text.c_str(); }

private:
    std::string _text;
};
