#pragma once

#include <memory>
#include <string>

namespace engine {

// A reference to a shared data asset (a typed record loaded once from content and shared by everyone
// who names it), by its asset path. The content loader resolves the path to the one shared instance.
template <class T>
class AssetRef {
public:
    AssetRef() = default;
    explicit AssetRef(std::shared_ptr<T> asset, std::string path = {})
        : _asset(std::move(asset)), _path(std::move(path)) {}

    T* get() const { return _asset.get(); }
    T* operator->() const { return _asset.get(); }
    T& operator*() const { return *_asset; }
    explicit operator bool() const { return _asset != nullptr; }
    const std::string& path() const { return _path; }
    const std::shared_ptr<T>& shared() const { return _asset; }

    friend bool operator==(const AssetRef& a, const AssetRef& b) { return a._asset == b._asset; }

private:
    std::shared_ptr<T> _asset;
    std::string _path;
};

}  // namespace engine
