#include "helpernet/BaseList.h"
#include "helpernet/ReflectionHelper.h"

#include <gtest/gtest.h>
#include <list>
#include <map>
#include <set>

using namespace ZarvoHelper;
using std::type_index;

namespace {

// Implements the typed-collection interface twice: the first listed wins.
struct TwoCollections {
    using CollectionElementTypes = std::tuple<double, std::string>;
};

struct NoDefault {
    explicit NoDefault(int) {}
};

} // namespace

TEST(ReflectionHelper, CollectionAndArrayElementTypes)
{
    EXPECT_TRUE(ReflectionHelper::IsImplementGenericICollectionInterface<std::vector<int>>());
    EXPECT_EQ(ReflectionHelper::TryGetElementTypeOfACollectionType<std::vector<int>>(),
              type_index(typeid(int)));
    EXPECT_EQ(ReflectionHelper::TryGetElementTypeOfACollectionType<std::list<std::string>>(),
              type_index(typeid(std::string)));
    EXPECT_EQ(ReflectionHelper::TryGetElementTypeOfACollectionType<std::set<long>>(),
              type_index(typeid(long)));
    EXPECT_EQ(ReflectionHelper::TryGetElementTypeOfACollectionType<TwoCollections>(),
              type_index(typeid(double)));
    EXPECT_EQ((ReflectionHelper::TryGetElementTypeOfACollectionType<std::map<std::string, int>>()),
              (type_index(typeid(std::pair<const std::string, int>))));
    EXPECT_EQ(ReflectionHelper::TryGetElementTypeOfACollectionType<BaseList<float>>(),
              type_index(typeid(float)));
    EXPECT_TRUE(ReflectionHelper::IsImplementGenericICollectionInterface<std::string[2]>());
    EXPECT_FALSE(ReflectionHelper::IsImplementGenericICollectionInterface<std::string>());
    EXPECT_FALSE(ReflectionHelper::IsImplementGenericICollectionInterface<int>());
    EXPECT_EQ(ReflectionHelper::TryGetElementTypeOfACollectionType<NoDefault>(), std::nullopt);

    EXPECT_EQ(ReflectionHelper::TryGetElementTypeOfArrayType<std::string[3]>(),
              type_index(typeid(std::string)));
    EXPECT_EQ((ReflectionHelper::TryGetElementTypeOfArrayType<std::array<int, 2>>()),
              type_index(typeid(int)));
    // A list is no array type.
    EXPECT_EQ(ReflectionHelper::TryGetElementTypeOfArrayType<std::vector<std::string>>(), std::nullopt);
}

TEST(ReflectionHelper, InstancesDefaultsAndCallbackSignatures)
{
    EXPECT_EQ(ReflectionHelper::Instantiate<std::vector<int>>().size(), 0u);
    std::any d = ReflectionHelper::GetDefault<std::string>();
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(std::any_cast<int>(d), 0);

    using Cb = std::function<bool(int, const std::string&)>;
    EXPECT_EQ(ReflectionHelper::GetDelegateParameterTypes<Cb>(),
              (std::vector<type_index>{typeid(int), typeid(std::string)}));
    EXPECT_EQ(ReflectionHelper::GetDelegateReturnType<Cb>(), type_index(typeid(bool)));
    EXPECT_EQ(ReflectionHelper::GetDelegateParameterTypes<void (*)()>().size(), 0u);
    try {
        ReflectionHelper::GetDelegateParameterTypes<std::string>();
        FAIL() << "a text type is no callback type";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Not a delegate.");
    }
    EXPECT_THROW(ReflectionHelper::GetDelegateReturnType<int>(), std::invalid_argument);
}
