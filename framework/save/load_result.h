#pragma once

#include <memory>
#include <string>
#include <utility>

namespace Brindle::SaveManager {

enum class LoadStatus { Missing, Loaded, Failed };

// What loading a record gave: the record, nothing stored under the id, or a stored value that could
// not be read (with the reason). Reads like the record pointer: empty unless loaded.
template <class T>
class LoadResult {
public:
    static LoadResult Missing() { return LoadResult(LoadStatus::Missing, nullptr, {}); }
    static LoadResult Loaded(std::shared_ptr<T> record) {
        return LoadResult(LoadStatus::Loaded, std::move(record), {});
    }
    static LoadResult Failed(std::string error) { return LoadResult(LoadStatus::Failed, nullptr, std::move(error)); }

    LoadStatus status() const { return _status; }
    bool missing() const { return _status == LoadStatus::Missing; }
    bool failed() const { return _status == LoadStatus::Failed; }
    explicit operator bool() const { return _status == LoadStatus::Loaded; }

    const std::shared_ptr<T>& value() const { return _value; }
    T* operator->() const { return _value.get(); }
    T& operator*() const { return *_value; }
    // Empty unless failed.
    const std::string& error() const { return _error; }

    // The loaded record, or a new one with its defaults (what an owner starts from when nothing
    // usable is stored; a failure has already been logged and its text kept aside).
    std::shared_ptr<T> ValueOrNew() const { return _value ? _value : std::make_shared<T>(); }

private:
    LoadResult(LoadStatus s, std::shared_ptr<T> v, std::string e)
        : _status(s), _value(std::move(v)), _error(std::move(e)) {}
    LoadStatus _status;
    std::shared_ptr<T> _value;
    std::string _error;
};

}  // namespace Brindle::SaveManager
