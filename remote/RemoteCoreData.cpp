// RemoteCoreData: the registers as requests; an empty answer reads as the type's zero.
#include "remote/RemoteCoreData.h"

namespace quillmet::remote {
namespace {

// An answer counts as absent when it is empty or null; the three helpers below turn absence into
// the type's zero (0, 0.0, false) so that an absent answer is never converted.
bool Nothing(const Variant& value) { return value.IsEmpty() || value.IsNull(); }
int32_t LongOf(const Variant& value) { return Nothing(value) ? 0 : value.ToLong(); }
double DoubleOf(const Variant& value) { return Nothing(value) ? 0 : value.ToDouble(); }
// Short-circuits: an absent answer is false, and only a present one is asked for its own truth
// value.
bool BooleanOf(const Variant& value) { return !Nothing(value) && value.ToBoolean(); }

}  // namespace

// Both Variants go through unchanged as positional arguments in this order, and an absent answer
// reads as a failed initialization (false).
bool RemoteCoreData::Initialize(const Variant& process, const Variant& handle) {
    std::vector<Variant> args{process, handle};
    return BooleanOf(Call("Initialize", MemberKind::Method, args));
}

int32_t RemoteCoreData::S0() const { return LongOf(Get("S0")); }

// An absent answer gives an empty string rather than being converted to text.
std::string RemoteCoreData::S0D() const {
    const Variant value = Get("S0D");
    return Nothing(value) ? std::string() : value.ToString();
}

// The host's answer to the property let is discarded; only the request itself matters.
void RemoteCoreData::SetS0D(std::string value) {
    std::vector<Variant> args{Variant(std::move(value))};
    Call("S0D", MemberKind::PropertyLet, args);
}

double RemoteCoreData::S7() const { return DoubleOf(Get("S7")); }
double RemoteCoreData::s8() const { return DoubleOf(Get("s8")); }
double RemoteCoreData::s10() const { return DoubleOf(Get("s10")); }
double RemoteCoreData::s11() const { return DoubleOf(Get("s11")); }

// An indexed property get: the two indices are the arguments, so s(2, 3) sends member "s" with
// kind get and args [2, 3].
double RemoteCoreData::s(int32_t i, int32_t j) const {
    std::vector<Variant> args{Variant(i), Variant(j)};
    return DoubleOf(Call("s", MemberKind::PropertyGet, args));
}

// The value follows the indices, so SetS(2, 3, 1.5) sends member "s" with kind let and args [2, 3,
// 1.5].
void RemoteCoreData::SetS(int32_t i, int32_t j, double value) {
    std::vector<Variant> args{Variant(i), Variant(j), Variant(value)};
    Call("s", MemberKind::PropertyLet, args);
}

int32_t RemoteCoreData::s1() const { return LongOf(Get("s1")); }
int32_t RemoteCoreData::S4() const { return LongOf(Get("S4")); }

// Indexed like s, with one index as the only argument; an absent answer reads as 0.
int32_t RemoteCoreData::S6A(int32_t index) const {
    std::vector<Variant> args{Variant(index)};
    return LongOf(Call("S6A", MemberKind::PropertyGet, args));
}

bool RemoteCoreData::MpOnLine() const { return BooleanOf(Get("MpOnLine")); }
bool RemoteCoreData::Inches() const { return BooleanOf(Get("Inches")); }
bool RemoteCoreData::Snapshot() const { return BooleanOf(Get("Snapshot")); }
double RemoteCoreData::Altitude() const { return DoubleOf(Get("Altitude")); }
double RemoteCoreData::Clearance() const { return DoubleOf(Get("Clearance")); }
// Reset takes no arguments and its answer is ignored.
void RemoteCoreData::Reset() { Call("Reset", MemberKind::Method); }
bool RemoteCoreData::LimitTolerancing() const { return BooleanOf(Get("LimitTolerancing")); }
bool RemoteCoreData::MMCTolerancing() const { return BooleanOf(Get("MMCTolerancing")); }
int32_t RemoteCoreData::DataAddress() const { return LongOf(Get("DataAddress")); }

}  // namespace quillmet::remote
