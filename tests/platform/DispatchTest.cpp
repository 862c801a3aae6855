// Calls by member name, the class registry and the type library listing.
#include <gtest/gtest.h>

#include "platform/automation/ClassRegistry.h"
#include "platform/automation/Dispatchable.h"
#include "tests/testing/ErrorNumberOf.h"

namespace quillmet {
namespace {

using testing::ErrorNumberOf;

// A Dispatchable exposes its members through one static table, built on the first call and shared
// by every Counter. Each entry holds a name, kind, parameters, return type and a function that
// casts the object back to Counter.
class Counter : public Dispatchable {
public:
    int32_t value = 0;
    const DispatchTable* Table() const override {
        static const DispatchTable table(
            "Counter", "Test.Counter",
            {
                {"Value",
                 MemberKind::PropertyGet,
                 {},
                 DispatchType::Long,
                 [](Dispatchable& self, std::span<Variant>) { return Variant(static_cast<Counter&>(self).value); }},
                {"Value",
                 MemberKind::PropertyLet,
                 {{"iValue", DispatchType::Long}},
                 DispatchType::Void,
                 [](Dispatchable& self, std::span<Variant> args) {
                     static_cast<Counter&>(self).value = args[0].ToLong();
                     return Variant();
                 }},
                {"Add",
                 MemberKind::Method,
                 {{"iBy", DispatchType::Long}, {"vResult", DispatchType::Variant, true, true}},
                 DispatchType::Boolean,
                 [](Dispatchable& self, std::span<Variant> args) {
                     auto& counter = static_cast<Counter&>(self);
                     counter.value += args[0].ToLong();
                     // A left-out optional argument arrives as Missing and is left alone.
                     // Otherwise the new total is written into the caller's argument slot.
                     if (!args[1].IsMissing()) args[1] = counter.value;
                     return Variant(true);
                 }},
            });
        return &table;
    }
};

// Lookup ignores case in the member name and picks the Get or the Let entry of Value by kind.
TEST(Dispatch, CallsMembersByNameWithoutCase) {
    Counter counter;
    Variant value = 41;
    Invoke(counter, "value", MemberKind::PropertyLet, std::span(&value, 1));
    EXPECT_EQ(Invoke(counter, "VALUE", MemberKind::PropertyGet).ToLong(), 41);

    // Passing the vector lets the Add body write slot 1, so afterwards it holds 41 + 1 = 42.
    std::vector<Variant> arguments{1, Variant()};
    EXPECT_TRUE(Invoke(counter, "Add", MemberKind::Method, arguments).ToBoolean());
    EXPECT_EQ(arguments[1].ToLong(), 42) << "the by-reference argument is written back";

    std::vector<Variant> shortArguments{2};
    Invoke(counter, "add", MemberKind::Method, shortArguments);
    EXPECT_EQ(counter.value, 44) << "a left-out optional argument arrives as Missing";
}

// An unknown name and a known name with the wrong kind both raise 438. Too few required arguments
// and too many both raise 450.
TEST(Dispatch, RaisesForUnknownMembersAndWrongArguments) {
    Counter counter;
    EXPECT_EQ(ErrorNumberOf([&] { Invoke(counter, "Reset", MemberKind::Method); }), 438);
    EXPECT_EQ(ErrorNumberOf([&] { Invoke(counter, "Add", MemberKind::PropertyGet); }), 438);
    EXPECT_EQ(ErrorNumberOf([&] { Invoke(counter, "Add", MemberKind::Method); }), 450);
    std::vector<Variant> tooMany{1, 2, 3};
    EXPECT_EQ(ErrorNumberOf([&] { Invoke(counter, "Add", MemberKind::Method, tooMany); }), 450);
}

// Listing numbers the entries from 1 in table order, marks plain parameters ByVal and puts the
// optional by-reference one in brackets.
TEST(Dispatch, ListsTheInterfaceInOrder) {
    Counter counter;
    EXPECT_EQ(counter.Table()->Listing(),
              "class Counter (\"Test.Counter\")\n"
              "  [1] Property Get Value() As Long\n"
              "  [2] Property Let Value(ByVal iValue As Long)\n"
              "  [3] Method Add(ByVal iBy As Long, [ByRef vResult As Variant]) As Boolean\n");
}

// CreateObject raises 429 for an unregistered identifier, matches identifiers without case and
// calls the factory on every call. Registrations nest: the inner one shadows the outer until its
// scope ends. A factory that returns an empty ObjectRef also raises 429. Once the last scope ends,
// nothing is registered.
TEST(ClassRegistry, CreatesByClassIdentifier) {
    EXPECT_EQ(ErrorNumberOf([] { CreateObject("Test.Counter"); }), 429);
    {
        ScopedClassRegistration registration("Test.Counter", [] { return std::make_shared<Counter>(); });
        auto first = CreateObject("test.counter");
        auto second = CreateObject("Test.Counter");
        ASSERT_TRUE(std::dynamic_pointer_cast<Counter>(first));
        EXPECT_NE(first, second) << "every creation is a new object";
        {
            ScopedClassRegistration failing("Test.Counter", [] { return ObjectRef(); });
            EXPECT_EQ(ErrorNumberOf([] { CreateObject("Test.Counter"); }), 429);
        }
        EXPECT_TRUE(CreateObject("Test.Counter")) << "the earlier registration is back";
    }
    EXPECT_FALSE(ClassRegistry::Instance().IsRegistered("Test.Counter"));
}

}  // namespace
}  // namespace quillmet
