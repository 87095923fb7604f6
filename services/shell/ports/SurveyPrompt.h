#pragma once

#include <string>

// What the survey prompt shows of a module survey record.
struct SurveyPrompt {
    std::string Title;
    std::string Content;
    std::string FormUrl;
    std::string SubmitLabel;
};
