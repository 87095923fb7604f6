/*
 * Offers checks that return quietly when they hold and throw when they do not. The templates pick
 * their comparison at compile time from the argument types, using IsChar, IsText and _IsNumber, so
 * a type without a given operator can still be used where that branch is not taken. Failures go
 * through Compose or straight to Fail, and values are rendered for the message by Text. Since both
 * are marked noreturn, code after a failed check relies on never being reached.
 */
#pragma once

#include <charconv>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

// Throwing checks: a failed check raises std::runtime_error whose message starts with the
// caller's message. Nothing is logged or caught here.
class Assert {
public:
    // signed char and unsigned char are not in this set, so 8-bit integers count as numbers.
    template <class T>
    static constexpr bool IsChar =
        std::is_same_v<T, char> || std::is_same_v<T, char16_t> || std::is_same_v<T, char32_t>;
    // Covers std::string, string literals and char pointers, that is, whatever turns into a
    // string_view by itself.
    template <class T> static constexpr bool IsText = std::is_convertible_v<const T&, std::string_view>;

    [[noreturn]] static void Fail(std::string_view message)
    {
        // The text is copied into a string because runtime_error has no constructor taking a
        // string_view.
        throw std::runtime_error{std::string{message}};
    }
    [[noreturn]] static void FailBug(std::string_view message) { Fail("BUG!" + std::string{message}); }
    [[noreturn]] static void FailTodo(std::string_view message) { Fail("TODO: " + std::string{message}); }
    [[noreturn]] static void FailNotSupported(std::string_view message)
    {
        Fail("Not Supported: " + std::string{message});
    }
    [[noreturn]] static void FailOverride(std::string_view message)
    {
        Fail("Abstract Function: " + std::string{message});
    }

    static void IsInRange(int32_t n, int32_t start, int32_t end, std::string_view message);
    static void IsNotInRange(int32_t n, int32_t start, int32_t end, std::string_view message);
    static void IsZero(int32_t n, std::string_view message);
    static void IsNotZero(int32_t n, std::string_view message);
    static void IsPositive(int32_t n, std::string_view message);
    static void IsZeroOrPositive(int32_t n, std::string_view message);
    static void IsNegative(int32_t n, std::string_view message);
    static void IsZeroOrNegative(int32_t n, std::string_view message);

    static void IsTrue(bool condition, std::string_view message);
    static void IsFalse(bool condition, std::string_view message);

    // bool and the character types are arithmetic in C++, so they have to be excluded by name.
    template <class T>
    static constexpr bool _IsNumber = std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !IsChar<T>;

    template <class T> static void IsNumber(const T& n, std::string_view message)
    {
        // Decided by the type alone: for a number type the body is empty, and for another type
        // each call throws. A string holding "5" therefore fails.
        if constexpr (!_IsNumber<T>)
            Compose(message, "Expected input is number.\n But was: " + Text(n));
    }

    // The first argument is the left operand: Greater(5, 3) passes, and Greater(2, 3) fails with
    // "Expected: 2 > 3" and "Actual: 2 <= 3".
    template <class A, class B>
    static void Greater(const A& expected, const B& actual, std::string_view message)
    {
        Compare(expected, actual, message, "Unsupported comparations without number", " > ",
                " <= ", [](double a, double b) { return a > b; });
    }
    // The two signs given to Compare must be exact opposites, since the second describes the
    // failed case in the message.
    template <class A, class B>
    static void GreaterOrEqual(const A& expected, const B& actual, std::string_view message)
    {
        Compare(expected, actual, message, "Unsupported comparations without number", " >= ", " < ",
                [](double a, double b) { return a >= b; });
    }
    template <class A, class B> static void Less(const A& expected, const B& actual, std::string_view message)
    {
        Compare(expected, actual, message, "Unsupported comparations without number", " < ",
                " >= ", [](double a, double b) { return a < b; });
    }
    template <class A, class B>
    static void LessOrEqual(const A& expected, const B& actual, std::string_view message)
    {
        Compare(expected, actual, message, "Unsupported comparation with value is not number", " <= ", " > ",
                [](double a, double b) { return a <= b; });
    }

    // Absent: a null pointer (raw or shared) or an empty optional.
    template <class P> static void IsNull(const P& p, std::string_view message)
    {
        // *p is evaluated only once p is known to hold something. An object without a text form is
        // shown by its type name.
        if (Present(p))
            Compose(message, "Expected: null\n But was: <" + Text(*p) + ">");
    }
    template <class P> static void IsNotNull(const P& p, std::string_view message)
    {
        if (!Present(p))
            Compose(message, "Expected: not null\n But was: null");
    }

    static void IsNullOrEmptyString(const std::optional<std::string>& s, std::string_view message);
    static void IsNotNullOrEmptyString(const std::optional<std::string>& s, std::string_view message);

    // Takes a pointer so that a missing container can be told from an empty one; both pass. C
    // needs only empty() and size().
    template <class C> static void IsNullOrEmptyArray(const C* arr, std::string_view message)
    {
        if (arr && !arr->empty())
            Compose(message,
                    "Expected: null or empty array object\n But length was: " + std::to_string(arr->size()));
    }
    template <class C> static void IsNullOrEmptyList(const C* collection, std::string_view message)
    {
        if (collection && !collection->empty())
            Compose(message, "Expected: null or empty collection\n But count was: " +
                                 std::to_string(collection->size()));
    }
    template <class C> static void IsNullOrEmptyDictionary(const C* dictionary, std::string_view message)
    {
        if (dictionary && !dictionary->empty())
            Compose(message, "Expected: null or empty dictionary\n But count was: " +
                                 std::to_string(dictionary->size()));
    }
    template <class C> static void IsNotNullOrEmptyArray(const C* arr, std::string_view message)
    {
        // The null test comes first, so empty() is not called through a null pointer, and the
        // message repeats the test to say which case failed.
        if (!arr || arr->empty())
            Compose(message, "Expected: not null or empty array object\n " +
                                 (arr ? "But length was: " + std::to_string(arr->size())
                                      : std::string{"But was: null"}));
    }
    template <class C> static void IsNotNullOrEmptyList(const C* collection, std::string_view message)
    {
        if (!collection || collection->empty())
            Compose(message, "Expected: not null or empty the collection\n " +
                                 (collection ? "But count was: " + std::to_string(collection->size())
                                             : std::string{"But was: null"}));
    }
    template <class C> static void IsNotNullOrEmptyDictionary(const C* dictionary, std::string_view message)
    {
        if (!dictionary || dictionary->empty())
            Compose(message, "Expected: not null or empty the dictionary\n " +
                                 (dictionary ? "But count was: " + std::to_string(dictionary->size())
                                             : std::string{"But was: null"}));
    }

    // Bools as bools, characters as characters, a text against anything as texts, numbers as
    // 64-bit floating point, otherwise the values' own ==.
    template <class A, class B>
    static void AreEqual(const A& expected, const B& actual, std::string_view message)
    {
        bool equal;
        // Rendered before the comparison, because the text branch compares these very strings.
        std::string shownExpected = Text(expected), shownActual = Text(actual);
        // One text operand is enough: AreEqual("5", 5) holds since 5 is rendered as "5", and true
        // equals "True".
        if constexpr (IsText<A> || IsText<B>) {
            equal = shownExpected == shownActual;
        } else if constexpr (_IsNumber<A> && _IsNumber<B>) {
            // Going through double lets different number types meet, so 1 equals 1.0.
            equal = static_cast<double>(expected) == static_cast<double>(actual);
            // Rendered again from the doubles, so the message shows what was compared: 0.1f
            // against 0.1 appears as 0.10000000149011612 against 0.1.
            shownExpected = Text(static_cast<double>(expected));
            shownActual = Text(static_cast<double>(actual));
        } else {
            // Reached by bools, characters and objects; A and B must have an == between them or
            // the call does not compile.
            equal = expected == actual;
        }
        if (!equal)
            Compose(message, "Expected: " + shownExpected + "\n Actual: " + shownActual);
    }

    template <class C> static void AreEqualArray(const C& expected, const C& actual, std::string_view message)
    {
        // Only the sizes are compared. The detail starts at the line's beginning, as the joint
        // given here has no space after the break.
        if (expected.size() != actual.size())
            Compose(message,
                    std::string{"The number of elements in 2 arrays are not equal\n Expected: length = "} +
                        std::to_string(expected.size()) +
                        "\n Actual: length = " + std::to_string(actual.size()),
                    "\n");
    }
    template <class C1, class C2>
    static void AreEqualList(const C1& expected, const C2& actual, std::string_view message)
    {
        if (expected.size() != actual.size())
            Compose(message,
                    std::string{"The number of elements in 2 lists are not equal\n Expected: count = "} +
                        std::to_string(expected.size()) +
                        "\n Actual: count = " + std::to_string(actual.size()),
                    "\n");
    }

    // Values of one type: bools, characters, numbers and texts by value; objects by identity.
    template <class A, class B>
    static void AreSame(const A& expected, const B& actual, std::string_view message)
    {
        // The branches are chosen at compile time, so two types that cannot be compared still
        // compile and fail with this message when run.
        if constexpr (!std::is_same_v<A, B>) {
            Compose(message,
                    "Wrong compare for different types beetween " + TypeName<A>() + " and " + TypeName<B>());
        } else if constexpr (std::is_pointer_v<A>) {
            // This branch precedes the text one, so two char pointers are compared by address, not
            // by their characters.
            if (expected != actual)
                Compose(message, "Expected: " + Text(expected) + "\n Actual: " + Text(actual));
        } else if constexpr (std::is_arithmetic_v<A> || IsText<A>) {
            // A and B are the same type here, so AreEqual compares like with like.
            AreEqual(expected, actual, message);
        } else {
            // Objects passed by value end here whatever they hold; identity is checked by passing
            // pointers.
            Compose(message, "Not yet support compare for " + TypeName<A>() + " type");
        }
    }
    template <class T> static void AreNotSame(const T* expected, const T* actual, std::string_view message)
    {
        // Compares addresses, so two equal objects in different places pass, while two null
        // pointers count as the same.
        if (expected == actual)
            Compose(message, "Expected 2 values are not same. But was same");
    }

    template <class T, class C>
    static void Contains(const T& expected, const C* collection, std::string_view message)
    {
        // Compose throws, which keeps the loop below from dereferencing a null collection.
        if (!collection)
            Compose(message, "Could not check with a null collection");
        for (auto& item : *collection) {
            if (item == expected)
                return;
        }
        // Reached when no element matched, which includes an empty collection.
        Compose(message, "The collection does not contains " + Text(expected));
    }

    // `t` is of a type of the list or derives from one, by its dynamic type when it has one. With
    // one type the message names both types; with several it is the caller's message alone.
    template <class... Expected, class T> static void IsTypeOf(const T& t, std::string_view message)
    {
        // Without it an empty list would compile, since an empty || fold is false, and each call
        // would fail.
        static_assert(sizeof...(Expected) > 0, "name at least one type");
        // The caller names the Expected types and T is deduced from t. The fold stops at the first
        // type that matches.
        if ((IsKindOf<Expected>(t) || ...))
            return;
        // typeid(t) gives the dynamic type of a polymorphic object, so a base reference is
        // reported under its real class.
        if constexpr (sizeof...(Expected) == 1)
            Compose(message, "Expected: <" + (TypeName<Expected>() + ...) + ">\n But was: <" +
                                 Demangle(typeid(t).name()) + ">");
        else
            Fail(message);
    }

    // The default text form: integers in decimal, floats in their shortest round-trip form.
    template <class T> static std::string Text(const T& value)
    {
        // bool and the characters must be tested before the arithmetic branch, or they would be
        // printed as numbers.
        if constexpr (std::is_same_v<T, bool>) {
            return value ? "True" : "False";
        } else if constexpr (IsChar<T>) {
            return std::string(1, value);
        } else if constexpr (std::is_arithmetic_v<T>) {
            // The shortest form of a double takes at most 24 characters and a 64-bit integer at
            // most 20, so both fit. to_chars writes no terminating zero, hence the end taken from
            // result.ptr.
            char buffer[40];
            auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
            return std::string{buffer, result.ptr};
        } else if constexpr (IsText<T>) {
            // Placed before the pointer branch so that a char pointer shows its characters rather
            // than "object".
            return std::string{std::string_view{value}};
        } else if constexpr (std::is_pointer_v<T>) {
            return value ? "object" : "";
        } else {
            // Other types have no general text form, so the type's name stands for the value.
            return TypeName<T>();
        }
    }

private:
    // The explicit cast works for raw pointers, shared pointers and optionals alike. It asks
    // whether something is held, not what: an optional<bool> holding false is present.
    template <class P> static bool Present(const P& p) { return static_cast<bool>(p); }

    // typeid ignores references and top-level const, so neither shows up in the name.
    template <class T> static std::string TypeName() { return Demangle(typeid(T).name()); }
    // The type's name as written in code ("Derived", "std::vector<int, ...>").
    static std::string Demangle(const char* mangled);

    template <class E, class T> static bool IsKindOf(const T& t)
    {
        // A base known at compile time needs no look at the object, and this also serves classes
        // without virtual functions.
        if constexpr (std::is_base_of_v<E, T>)
            return true;
        else if constexpr (std::is_polymorphic_v<T> && std::is_polymorphic_v<E>)
            return dynamic_cast<const E*>(&t) != nullptr;
        else
            return false;
    }

    // "{0}\n " + detail, or with another joint.
    [[noreturn]] static void Compose(std::string_view message, const std::string& detail,
                                     std::string_view joint = "\n ");

    template <class A, class B, class Op>
    static void Compare(const A& expected, const B& actual, std::string_view message, const char* unsupported,
                        const char* holds, const char* fails, Op op)
    {
        // Tested at compile time, since the casts below may not exist for other types. This
        // failure carries the unsupported text in place of the caller's message.
        if constexpr (!_IsNumber<A> || !_IsNumber<B>) {
            Fail(unsupported);
        } else {
            double a = static_cast<double>(expected), b = static_cast<double>(actual);
            // A NaN on either side makes each of the four operators false, so such a comparison
            // fails.
            if (!op(a, b))
                Compose(message,
                        "Expected: " + Text(a) + holds + Text(b) + "\n Actual: " + Text(a) + fails + Text(b));
        }
    }
};
