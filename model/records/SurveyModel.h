#pragma once

#include <string>

// The texts of a survey prompt, handed to the survey popup.
struct SurveyModel {
    std::string Title;
    std::string Content;
    std::string FormUrl;
    std::string SubmitLabel;
};
