/*
 * Builds the one registry on the first Instance call, thread-safely.
 */
#include "helpernet/reflect/TypeRegistry.h"

namespace ZarvoHelper {

TypeRegistry& TypeRegistry::Instance()
{
    static TypeRegistry registry;
    return registry;
}

} // namespace ZarvoHelper
