#pragma once

#include "model/ports/DownloadErrorRoute.h"

#include <memory>
#include <string>

class TasksModel;

namespace model {

// What the tasks model asks of the session object that owns it. Failed downloads and requests
// go to the download-error route with a retry action.
class TasksSession : public DownloadErrorRoute {
public:
    // The trainee's external user id, as stored.
    virtual std::string UserId() const = 0;
    // The company's content base URL; empty when the tasks come from the backend instead.
    virtual std::string ContentBaseUrl() const = 0;
    // The configured password of the content archives (a setting, never logged).
    virtual std::string ContentArchivePassword() const = 0;
    // The tasks model the session holds; none leaves loaded tasks with the model that loaded them.
    virtual std::shared_ptr<TasksModel> SessionTasksModel() const = 0;
};

} // namespace model
