/*
 * Builds a photo question's option list, withholding every option when the right answer is
 * missing.
 */
#include "model/records/QnAMultipleChoiceImage.h"

ResponseList QnAMultipleChoiceImage::GetResponses() const
{
    if (!CorrectResponse)
        return {};
    ResponseList all{Responses};
    all.push_back(CorrectResponse);
    return all;
}
