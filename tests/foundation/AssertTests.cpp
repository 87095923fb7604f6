/*
 * Checks the assertion helpers by whether they throw and by the text of the exception. FailureOf
 * runs one check and turns its outcome into a string, which lets a table of lambdas be compared
 * with expected messages in a single loop. Checks that should pass are mostly wrapped in
 * EXPECT_NO_THROW. The type checks use a small class family to tell an object's dynamic type from
 * the static type of the reference.
 */
#include "foundation/Assert.h"

#include <gtest/gtest.h>

namespace {

// Only std::runtime_error is caught, so another exception type escapes and fails the test.
// "<passed>" matches none of the expected messages, so a check that passes by mistake shows up as
// a mismatch.
template <class F> std::string FailureOf(F check)
{
    try {
        check();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "<passed>";
}

} // namespace

TEST(Assert, Messages)
{
    struct Case {
        std::function<void()> check;
        const char* message;
    };
    // The table's lambdas capture these two by reference, so they are declared before it and live
    // through the loop.
    std::optional<std::string> none;
    std::vector<int> three{1, 2, 3};
    // Less and LessOrEqual given a string answer with a fixed text in place of the caller's
    // message. The null pointers are cast to a list type because a bare nullptr carries no element
    // type.
    const Case cases[] = {
        {[] { Assert::Fail("m"); }, "m"},
        {[] { Assert::FailBug("m"); }, "BUG!m"},
        {[] { Assert::FailTodo("m"); }, "TODO: m"},
        {[] { Assert::IsInRange(5, 1, 3, "m"); }, "m\n Expected: between [1, 3]\n But was: 5 - Not in range"},
        {[] { Assert::IsNotInRange(2, 1, 3, "m"); },
         "m\n Expected: out size of [1, 3]\n But was: 2 - in size"},
        {[] { Assert::IsNotZero(0, "m"); }, "m\n Expected: not 0\n But was: 0"},
        {[] { Assert::IsPositive(0, "m"); }, "m\n Expected: is positive number\n But was: 0"},
        {[] { Assert::IsTrue(false, "m"); }, "m\n Expected: True\n But was: False"},
        {[] { Assert::Greater(1, 2.5, "m"); }, "m\n Expected: 1 > 2.5\n Actual: 1 <= 2.5"},
        {[] { Assert::Less(std::string{"a"}, 1, "m"); }, "Unsupported comparations without number"},
        {[] { Assert::LessOrEqual(1, std::string{"a"}, "m"); },
         "Unsupported comparation with value is not number"},
        {[] { Assert::AreEqual(1, 2, "m"); }, "m\n Expected: 1\n Actual: 2"},
        {[] { Assert::IsNotNullOrEmptyString(std::string{}, "m"); },
         "m\n Expected: not null or empty string\n But was: <String.Empty>"},
        {[&] { Assert::IsNotNullOrEmptyString(none, "m"); },
         "m\n Expected: not null or empty string\n But was: <null>"},
        {[&] { Assert::IsNullOrEmptyList(&three, "m"); },
         "m\n Expected: null or empty collection\n But count was: 3"},
        {[] { Assert::IsNotNullOrEmptyList(static_cast<std::vector<int>*>(nullptr), "m"); },
         "m\n Expected: not null or empty the collection\n But was: null"},
        {[&] { Assert::AreEqualList(three, std::vector<long>{1}, "m"); },
         "m\nThe number of elements in 2 lists are not equal\n Expected: count = 3\n Actual: count = 1"},
        {[&] { Assert::Contains(9, &three, "m"); }, "m\n The collection does not contains 9"},
        {[] { Assert::Contains(9, static_cast<std::vector<int>*>(nullptr), "m"); },
         "m\n Could not check with a null collection"},
        {[] { Assert::AreSame(1, 1.0, "m"); }, "m\n Wrong compare for different types beetween"},
    };
    // Only the start of the text is compared, up to the length of the expected message, so
    // whatever follows is left unchecked.
    for (auto& c : cases)
        EXPECT_EQ(FailureOf(c.check).substr(0, std::string_view{c.message}.size()), c.message);
}

TEST(Assert, PassingChecks)
{
    int x = 1;
    EXPECT_NO_THROW(Assert::AreEqual(1, 1.0, "m"));              // both numbers
    EXPECT_NO_THROW(Assert::AreEqual(std::string{"1"}, 1, "m")); // compared as texts
    EXPECT_NO_THROW(Assert::AreEqual(true, true, "m"));
    // Both ends belong to the range: 3 is inside [1, 3].
    EXPECT_NO_THROW(Assert::IsInRange(3, 1, 3, "m"));
    EXPECT_NO_THROW(Assert::GreaterOrEqual(2, 2, "m"));
    EXPECT_NO_THROW(Assert::AreSame(&x, &x, "m"));
    EXPECT_NO_THROW(Assert::IsNull(std::shared_ptr<int>{}, "m"));
    EXPECT_NO_THROW(Assert::IsNotNull(&x, "m"));
    EXPECT_NO_THROW(Assert::IsNumber(2.5f, "m"));
    EXPECT_EQ(FailureOf([] { Assert::IsNumber(std::string{"x"}, "m"); }),
              "m\n Expected input is number.\n But was: x");
}

namespace {
// The virtual destructor makes the class polymorphic, so the dynamic type can be found through a
// base reference.
struct Shape {
    virtual ~Shape() = default;
};
struct Circle : Shape {};
struct Square : Shape {};
} // namespace

TEST(Assert, IsTypeOfTakesTheDynamicTypeAndItsBases)
{
    Circle circle;
    const Shape& shape = circle;
    EXPECT_NO_THROW(Assert::IsTypeOf<Circle>(shape, "m"));
    EXPECT_NO_THROW(Assert::IsTypeOf<Shape>(circle, "m"));
    // One match in the type list is enough. The extra parentheses keep the comma between the types
    // from splitting the macro's argument.
    EXPECT_NO_THROW((Assert::IsTypeOf<Square, Circle>(shape, "m")));
    // Caught by hand because the text matters too; ADD_FAILURE reports a check that did not throw.
    // The expected names contain the anonymous namespace, so moving the classes out of it would
    // change the text.
    try {
        Assert::IsTypeOf<Square>(shape, "m");
        ADD_FAILURE() << "a circle is no square";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string{e.what()},
                  "m\n Expected: <(anonymous namespace)::Square>\n But was: <(anonymous "
                  "namespace)::Circle>");
    }
    try {
        // With several types the caller's message stands alone, without the expected and actual
        // names.
        Assert::IsTypeOf<Square, int>(shape, "only mine");
        ADD_FAILURE() << "neither type";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string{e.what()}, "only mine");
    }
    EXPECT_THROW(Assert::IsTypeOf<std::string>(42, "m"), std::runtime_error);
}
