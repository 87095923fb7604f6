#pragma once

#include "helpernet/Log.h"

#include <memory>

namespace ZarvoHelper {

// The library's own loggers, made once on first use in this order.
struct K4Logs {
    std::shared_ptr<Log> Default;
    std::shared_ptr<Log> Test;
    std::shared_ptr<Log> Net;
    std::shared_ptr<Log> NetSocket;
    std::shared_ptr<Log> Rpc;
    std::shared_ptr<Log> Platforms;
    std::shared_ptr<Log> JsonPlayerEngine;
    std::shared_ptr<Log> PlayerEngine;
    std::shared_ptr<Log> DevEngine;
    std::shared_ptr<Log> ServerEngine;

    static const K4Logs& Get();
};

} // namespace ZarvoHelper
