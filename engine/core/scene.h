#pragma once

#include <string>
#include <vector>

namespace engine {

class GameObject;

// A set of root objects loaded together. The engine keeps one scene for objects kept across loads.
class Scene {
public:
    Scene(int handle, std::string name, std::string path = {}, int buildIndex = -1)
        : _handle(handle), _name(std::move(name)), _path(std::move(path)), _buildIndex(buildIndex) {}

    int handle() const { return _handle; }
    const std::string& name() const { return _name; }
    const std::string& path() const { return _path; }
    int buildIndex() const { return _buildIndex; }
    bool isLoaded() const { return _loaded; }
    int rootCount() const { return static_cast<int>(_roots.size()); }
    // Root objects in order (destroyed ones are already gone from here).
    const std::vector<GameObject*>& GetRootGameObjects() const { return _roots; }

private:
    friend class Engine;
    friend class GameObject;
    friend class Transform;
    int _handle;
    std::string _name;
    std::string _path;
    int _buildIndex;
    bool _loaded = true;
    std::vector<GameObject*> _roots;
};

}  // namespace engine
