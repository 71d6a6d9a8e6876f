#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace tilemint {

// The outcome of a reader: a value, or an error that says what was wrong and where.
// The error text is for tests and logs; the user sees the command's own message.
template <typename T> class Result {
public:
    Result(T value) : value_(std::move(value)) {}
    static Result failure(QString error) { return Result(std::move(error), 0); }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const T &value() const { return *value_; }
    T &value() { return *value_; }
    const T &operator*() const { return *value_; }
    const T *operator->() const { return &*value_; }
    const QString &error() const { return error_; }

private:
    Result(QString error, int) : error_(std::move(error)) {}
    std::optional<T> value_;
    QString error_;
};

} // namespace tilemint
