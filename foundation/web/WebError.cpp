/*
 * Joins the error's texts once, at construction, so what() returns a stored string that later
 * changes to the public fields do not alter.
 */
#include "foundation/web/WebError.h"

// The member _text is declared last, so ToString reads fields that are already initialised.
WebError::WebError(std::string errorText, std::string errorDetail, int32_t statusCode)
    : ErrorDetail(std::move(errorDetail)), HasResponse(true), ErrorText(std::move(errorText)),
      StatusCode(statusCode), _text(ToString())
{}

WebError::WebError(std::string errorText, std::string errorDetail)
    : ErrorDetail(std::move(errorDetail)), HasResponse(false), ErrorText(std::move(errorText)),
      _text(ToString())
{}

std::string WebError::ToString() const
{
    return ErrorText.empty() ? ErrorDetail : ErrorDetail + " " + ErrorText;
}
