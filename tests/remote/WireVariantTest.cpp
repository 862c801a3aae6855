// Variants on the wire: every type there and back, the plain JSON a host may write, and values that
// are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/automation/Dispatchable.h"
#include "platform/automation/VariantArray.h"
#include "remote/RpcError.h"
#include "remote/WireVariant.h"

namespace quillmet {
namespace {

using json = nlohmann::json;

// Objects by a number of the test's own.
class Objects : public remote::ObjectMapper {
public:
    // Numbers each object by the list size after appending it, so the first object is 1 and
    // DecodeObject subtracts 1 to index. The same object encoded twice gets two numbers. A
    // reference of 0 wraps round and at() throws out_of_range.
    json EncodeObject(const ObjectRef& object) override {
        held.push_back(object);
        return json{{"$agent", held.size()}};
    }
    ObjectRef DecodeObject(const json& reference) override { return held.at(reference["$agent"].get<size_t>() - 1); }
    std::vector<ObjectRef> held;
};

TEST(WireVariant, EveryTypeComesBackAsItWent) {
    Objects objects;
    // Two cells get values of different types, so the round trip of the table covers mixed element
    // types.
    VariantArray table(1, 2, 0, 1);
    table.At(1, 0) = Variant(1.5);
    table.At(2, 1) = Variant("b");
    struct Row {
        const char* description;
        Variant value;
        json wire;  // null: not checked
    };
    // clang-format off
    const Row rows[] = {
        {"Empty", Variant(), json{{"$type", "Empty"}}},
        {"Null", Variant::Null(), json()},
        {"Missing", Variant::Missing(), json{{"$type", "Missing"}}},
        {"Boolean", Variant(true), json(true)},
        {"Integer", Variant(int16_t{-7}), json{{"$type", "Integer"}, {"value", -7}}},
        {"Long", Variant(int32_t{123456}), json(123456)},
        {"Single", Variant(2.5f), json{{"$type", "Single"}, {"value", 2.5}}},
        {"Double", Variant(0.1), json(0.1)},
        {"a whole Double", Variant(3.0), json()},
        {"String", Variant("CB INTERNAL"), json("CB INTERNAL")},
        {"Date", Variant(Date{45000.25}), json{{"$type", "Date"}, {"value", 45000.25}}},
        {"Nothing", Variant(ObjectRef()), json{{"$type", "Nothing"}}},
        {"a unit of lines", Variant(VariantArray::Of({"XY", "BC INTERNAL"})), json({"XY", "BC INTERNAL"})},
        {"an array from 1", Variant(VariantArray::FromVector({Variant(1), Variant("x")}, 1)),
         json{{"$type", "Array"}, {"bounds", {{1, 2}}}, {"elements", {1, "x"}}}},
        {"a table", Variant(table), json()},
        {"an empty array", Variant(VariantArray()), json::array()},
        {"nested arrays", Variant(VariantArray::Of({Variant(VariantArray::Of({1, 2})), Variant(int16_t{3})})), json()},
    };
    // clang-format on
    for (const Row& row : rows) {
        const json wire = remote::EncodeVariant(row.value, objects);
        // A null wire normally means "not checked". The Null row expects JSON null itself, so the
        // value's IsNull picks that row out and its encoding is still compared.
        if (!row.wire.is_null() || row.value.IsNull()) {
            EXPECT_EQ(wire, row.wire) << row.description;
        }
        // Going through dump and parse means the decoder sees the number kinds that JSON text
        // gives back, not the json types the encoder built in memory.
        const Variant back = remote::DecodeVariant(json::parse(wire.dump()), objects);
        // The type is compared on its own, so a row fails if its value comes back as another type,
        // for example Integer -7 read back as Long.
        EXPECT_EQ(back.Type(), row.value.Type()) << row.description << ": " << wire.dump();
        EXPECT_TRUE(back == row.value) << row.description << ": " << wire.dump();
    }
}

TEST(WireVariant, NumbersThatAreNotFiniteAndObjectsCross) {
    Objects objects;
    // Plain JSON numbers cannot hold an infinity, so this round trip through text checks the form
    // the encoder uses for them instead.
    for (double value : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        const Variant back =
            remote::DecodeVariant(json::parse(remote::EncodeVariant(Variant(value), objects).dump()), objects);
        EXPECT_EQ(back.ToDouble(), value);
    }
    // NaN goes straight from the encoded json to the decoder, and isnan is used because NaN never
    // compares equal to itself.
    const Variant nan = remote::DecodeVariant(remote::EncodeVariant(Variant(std::nan("")), objects), objects);
    EXPECT_TRUE(std::isnan(nan.ToDouble()));

    // The fresh mapper holds nothing yet, so this first object is numbered 1.
    auto object = std::make_shared<Dispatchable>();
    const json wire = remote::EncodeVariant(Variant(ObjectRef(object)), objects);
    EXPECT_EQ(wire, json({{"$agent", 1}}));
    // Decoding looks up held[0], which is the same shared pointer that was encoded.
    EXPECT_EQ(remote::DecodeVariant(wire, objects).ToObject(), object);
}

TEST(WireVariant, PlainJsonReadsAsTheNaturalType) {
    Objects objects;
    // Whole numbers within the 32-bit range of Long read as Long. 3000000000 and its negative lie
    // beyond that range and read as Double, as do numbers written with a point or an exponent,
    // such as 7.0 and 1e3.
    struct Row {
        const char* text;
        VariantType type;
    };
    // clang-format off
    const Row rows[] = {
        {"7", VariantType::Long},           {"7.0", VariantType::Double},     {"1e3", VariantType::Double},
        {"3000000000", VariantType::Double}, {"-3000000000", VariantType::Double}, {"\"7\"", VariantType::String},
        {"null", VariantType::Null},        {"false", VariantType::Boolean},  {"[]", VariantType::Array},
    };
    // clang-format on
    for (const Row& row : rows)
        EXPECT_EQ(remote::DecodeVariant(json::parse(row.text), objects).Type(), row.type) << row.text;
}

TEST(WireVariant, WhatIsNoVariantIsRefusedSayingWhy) {
    Objects objects;
    // clang-format off
    const char* rows[] = {
        R"({"x":1})",
        R"({"$type":"Integer","value":1.5})",
        R"({"$type":"Long","value":4000000000})",
        R"({"$type":"Double"})",
        R"({"$type":"Array","bounds":[],"elements":[]})",
        R"({"$type":"Array","bounds":[[0,1],[0,1],[0,1]],"elements":[1,2,3,4,5,6,7,8]})",
        R"({"$type":"Array","bounds":[[3,1]],"elements":[]})",
        R"({"$type":"Array","bounds":[[0,1]],"elements":[1]})",
    };
    // clang-format on
    for (const char* text : rows) {
        // Covered here: an object without $type, typed values that do not fit their type (1.5 as
        // Integer, 4000000000 as Long), a missing value, and bad arrays. The three-dimension row
        // gives 2 × 2 × 2 = 8 elements, matching its bounds, so it is refused for its dimensions
        // alone.
        try {
            remote::DecodeVariant(json::parse(text), objects);
            // ADD_FAILURE records the failure and carries on, so every remaining row is still
            // tried.
            ADD_FAILURE() << text << " was taken";
        } catch (const remote::RpcError& error) {
            // Every refusal must carry kInvalidParams, and its message must contain the "invalid
            // value: " prefix.
            EXPECT_EQ(error.Code(), remote::rpcError::kInvalidParams) << text;
            EXPECT_NE(std::string(error.what()).find("invalid value: "), std::string::npos) << text;
        }
    }
}

}  // namespace
}  // namespace quillmet
