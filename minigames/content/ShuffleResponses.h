#pragma once

#include "engine/Random.h"
#include "foundation/ListExtensions.h"

#include <string>
#include <vector>

// Fisher–Yates from the back on the engine's random integers; 0 or 1 options stay as they are.
template <class T> void ShuffleResponses(std::vector<T>& options)
{
    for (size_t k = options.size(); k-- > 1;) {
        auto j = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(k) + 1));
        ListExtensions::Swap(options, k, j);
    }
}

// A step's wrong answers and its correct one, shuffled; none without a step.
template <class Step> std::vector<std::string> ShuffledAnswers(const Step* step)
{
    std::vector<std::string> answers;
    if (!step)
        return answers;
    answers = step->Responses;
    if (step->CorrectResponse)
        answers.push_back(step->CorrectResponse->Answer);
    ShuffleResponses(answers);
    return answers;
}
