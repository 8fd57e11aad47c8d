#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/devtools/dev_toolkit.h"

namespace engine {

// The pages the game adds to the developer overlay: a title and a function that draws the page with
// the overlay's toolkit. The engine keeps the list; the overlay lists the titles and draws the page
// chosen. A page given an owner goes when its owner is destroyed.
class DevPages : public EngineSystem {
public:
    using DrawFunction = std::function<void(DevToolkit&)>;

    struct Entry {
        int id = 0;
        std::string title;
    };

    // The current engine's pages.
    static DevPages& Current();

    // The page's id. A title already listed is refused with an error, and 0 is returned.
    int Add(std::string title, DrawFunction draw, Ref<Object> owner = {});
    // Adds the page `owner` draws with its DrawPage(kit); it goes with `owner`.
    template <class T>
    int AddPageOf(std::string title, T* owner);
    void Remove(int id);
    // Removes page `id` from the running engine's pages, when an engine runs, and sets `id` to 0.
    static void RemoveFromCurrent(int& id);

    // The live pages in the order they were added.
    std::vector<Entry> List();
    bool Has(std::string_view title);
    // Draws one pass of the page; false when no live page has that id (or title).
    bool Draw(int id, DevToolkit& kit);
    bool Draw(std::string_view title, DevToolkit& kit);

private:
    struct Page {
        int id;
        std::string title;
        DrawFunction draw;
        Ref<Object> owner;
        bool owned;
    };
    void DropGone();
    Page* Find(int id);

    std::vector<Page> _pages;
    int _nextId = 1;
};

template <class T>
int DevPages::AddPageOf(std::string title, T* owner) {
    const Ref<T> self(owner);
    return Add(
        std::move(title), [self](DevToolkit& kit) { if (self) self->DrawPage(kit); }, Ref<Object>(owner));
}

}  // namespace engine
