#include "devserver/InParallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace devserver {

namespace {

// Enough for the sample world's media and archives; more threads only wait on the allocator.
constexpr size_t kThreads = 8;

} // namespace

void InParallel(size_t count, const std::function<void(size_t)>& work)
{
    std::vector<std::exception_ptr> failures(count);
    std::atomic<size_t> next{0};
    auto run = [&] {
        for (size_t i = next++; i < count; i = next++) {
            try {
                work(i);
            } catch (...) {
                failures[i] = std::current_exception();
            }
        }
    };
    const size_t threads =
        std::min({kThreads, count, size_t{std::max(1u, std::thread::hardware_concurrency())}});
    std::vector<std::thread> helpers;
    for (size_t i = 1; i < threads; ++i) {
        try {
            helpers.emplace_back(run);
        } catch (const std::system_error&) {
            break; // this thread does the rest
        }
    }
    run();
    for (auto& helper : helpers)
        helper.join();
    for (auto& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

} // namespace devserver
