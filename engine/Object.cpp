/*
 * Gives each object an id, counting up from 1 across threads, and marks it dead on destruction.
 */
#include "engine/Object.h"

namespace engine {

namespace {
std::atomic<int64_t> nextInstanceId{1};
}

Object::Object(std::string name) : _name(std::move(name)), _instanceId(nextInstanceId.fetch_add(1)) {}

Object::~Object()
{
    MarkDead();
}

} // namespace engine
