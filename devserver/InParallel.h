#pragma once

#include <cstddef>
#include <functional>

namespace devserver {

// Runs work(0) ... work(count - 1) on a few threads (this one among them) and returns when all
// are done. When some fail, the failure of the lowest index is thrown, as a loop in order would
// have thrown it; the others still run to their end.
void InParallel(size_t count, const std::function<void(size_t)>& work);

} // namespace devserver
