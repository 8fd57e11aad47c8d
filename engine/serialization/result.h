#pragma once

#include <optional>
#include <string>
#include <utility>

namespace engine {

// The reason an operation could not give its value.
struct Failure {
    std::string message;
};

// A value, or the reason there is none. Decoders return this instead of throwing: stored data that
// is damaged is an expected outcome, not an exceptional one.
template <class T>
class Result {
public:
    Result(T value) : _value(std::move(value)) {}  // NOLINT: implicit, so `return value;` works
    Result(Failure f) : _error(std::move(f.message)) {  // NOLINT
        if (_error.empty()) _error = "failed";
    }

    bool ok() const { return _value.has_value(); }
    explicit operator bool() const { return ok(); }

    T& value() & { return *_value; }
    const T& value() const& { return *_value; }
    T&& value() && { return std::move(*_value); }
    T& operator*() & { return *_value; }
    const T& operator*() const& { return *_value; }
    T* operator->() { return &*_value; }
    const T* operator->() const { return &*_value; }

    // Empty when ok.
    const std::string& error() const { return _error; }

private:
    std::optional<T> _value;
    std::string _error;
};

}  // namespace engine
