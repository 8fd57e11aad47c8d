#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/object.h"

namespace engine {

// The enabled components a system steps each frame, in the order they were enabled. Components add
// themselves in OnEnable and leave in OnDisable; a step walks a snapshot, so a component may enable,
// disable or destroy others (or itself) while it runs; one that went off meanwhile is skipped.
template <class T>
class LiveComponents {
public:
    void Add(T* c) {
        if (std::find(_items.begin(), _items.end(), c) == _items.end()) _items.emplace_back(c);
    }
    void Remove(T* c) {
        std::erase_if(_items, [c](const Ref<T>& r) { return r.get() == c || !r; });
    }
    template <class F>
    void ForEach(F&& f) {
        const std::vector<Ref<T>> snapshot = _items;
        for (const Ref<T>& r : snapshot)
            if (T* c = r.get(); c && c->isActiveAndEnabled()) f(*c);
    }
    size_t size() const { return _items.size(); }

private:
    std::vector<Ref<T>> _items;
};

}  // namespace engine
