#pragma once

#include "engine/rx/Rx.h"
#include "model/core/CoreContent.h"
#include "model/core/TrainingProgress.h"
#include "model/ports/Backend.h"

#include <cstdint>
#include <memory>
#include <string>

namespace model {

// The module-process flags (brief, trailer and survey shown) and the trainee's profile flags, sent
// as the trainee passes them.
class ProcessFlags {
public:
    ProcessFlags(const CoreContent& content, TrainingProgress& progress,
                 std::shared_ptr<const Backend> backend)
        : _content(content), _progress(progress), _backend(std::move(backend))
    {}

    // The module must have a progress record (an error stream otherwise).
    engine::rx::Observable<std::string> PostModuleProcess(int64_t moduleId, bool playedTrailer);
    engine::rx::Observable<std::string> PutModuleProcess(int64_t moduleId);
    // The body both requests carry, one member per line.
    std::string ModuleProcessBody(const ModuleProgress& progress) const;

    // A bodiless PUT with the JSON headers; the answer is only logged.
    void PutUserFirstTimePlay(bool finished);
    void PutUserTermsAndPolicy(bool accept);
    void PutUserProfileFlag(const std::string& url);

private:
    const CoreContent& _content;
    TrainingProgress& _progress;
    std::shared_ptr<const Backend> _backend;
};

} // namespace model
