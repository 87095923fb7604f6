#include "engine/Random.h"

#include "engine/Engine.h"

#include <random>

namespace engine {

namespace {
std::mt19937& Generator()
{
    // Without an engine (plain unit tests of helpers) a fixed-seed generator stands in.
    static std::mt19937 fallback{12345u};
    Engine* e = Engine::Current();
    return e ? e->random() : fallback;
}
} // namespace

void Random::InitState(uint32_t seed)
{
    Generator().seed(seed);
}

int Random::Range(int min, int maxExclusive)
{
    if (maxExclusive <= min)
        return min;
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(Generator());
}

float Random::Range(float min, float max)
{
    if (max <= min)
        return min;
    return std::uniform_real_distribution<float>(min, max)(Generator());
}

float Random::value()
{
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(Generator());
}

} // namespace engine
