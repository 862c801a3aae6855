// UiError: the toolkit's run-time error numbers and one way to raise them with the control's path.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillmet::ui {

class Control;

constexpr int32_t kInvalidProcedureCall = 5;
constexpr int32_t kElementDoesNotExist = 340;
constexpr int32_t kObjectAlreadyLoaded = 360;
constexpr int32_t kCannotUnloadDesignControl = 362;
constexpr int32_t kInvalidPropertyValue = 380;
constexpr int32_t kPropertyReadOnly = 383;
constexpr int32_t kFormAlreadyShown = 400;
constexpr int32_t kModelessOverModal = 401;
constexpr int32_t kIndexOutOfBounds = 35600;
constexpr int32_t kElementNotFound = 35601;
constexpr int32_t kKeyNotUnique = 35602;
constexpr int32_t kInvalidKey = 35603;

// Raises AgentError(number, "Quillmet.<class>", description + ": " + path).
[[noreturn]] void ThrowUiError(int32_t number, const Control& control, const std::string& description);

// An enumerated property's value when it lies in [low, high]; raises 380 otherwise.
int16_t CheckedEnum(const Control& control, std::string_view property, int16_t value, int16_t low, int16_t high);

}  // namespace quillmet::ui
