#pragma once

#include "engine/rx/ReactiveProperty.h"

#include <memory>
#include <string>

// Base of the run-time question models. `question` stays none unless the kind's model sets it.
class QuestionAnswerModel {
public:
    using ReactiveString = engine::rx::ReactiveProperty<std::string>;

    virtual ~QuestionAnswerModel() = default;

    std::shared_ptr<ReactiveString> question;
    // The record's id: a score names the question it was made for, whatever was skipped before it.
    std::string contentfulId;
};
