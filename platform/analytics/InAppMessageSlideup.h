/*
 * Carries a slide-up's text and image address to the code that shows it; the constructor fixes the
 * kind and type text, and there are no setters.
 */
#pragma once

#include "platform/analytics/InAppMessageBase.h"

#include <string>

namespace platform {

// A slide-up message: a text and an image to fetch.
class InAppMessageSlideup final : public InAppMessageBase {
public:
    InAppMessageSlideup(std::string message, std::string imageUri, std::map<std::string, std::string> extras)
        : InAppMessageBase(Kind::Slideup, "slideup", std::move(extras)), _message(std::move(message)),
          _imageUri(std::move(imageUri))
    {}

    const std::string& Message() const { return _message; }
    const std::string& ImageURI() const { return _imageUri; }

private:
    std::string _message;
    // Kept as given; nothing here loads or checks it.
    std::string _imageUri;
};

} // namespace platform
