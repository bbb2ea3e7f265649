#pragma once
// The one failure type of the calculator: a message that ends the running
// handlers and is shown to the user by the error display.
#include <optional>
#include <stdexcept>
#include <string>

namespace tamsel {

class Failure : public std::runtime_error {
public:
    explicit Failure(const std::string& message) : std::runtime_error(message), message_(message) {}
    // The whole message: what() stops at a NUL, which a pasted text can hold.
    const std::string& message() const { return message_; }

private:
    std::string message_;
};

namespace msg {
inline constexpr const char* InvalidOp = "Invalid floating point operation";
inline constexpr const char* DivByZero = "Floating point division by zero";
inline constexpr const char* Overflow = "Floating point overflow";
inline constexpr const char* IntOverflow = "Integer overflow";
} // namespace msg

// A figure whose computation fails is empty; whatever shows it goes on with
// the rest (a row of the schedule, a cell, a field of a file).
template <class Compute> auto figureOrEmpty(Compute&& compute) -> std::optional<decltype(compute())>
{
    try {
        return compute();
    } catch (const Failure&) {
        return std::nullopt;
    }
}

} // namespace tamsel
