/*
 * Keeps the list of developer pages and draws one on request, found by id or by title. Ids count
 * up from 1, so 0 can mean "no page". An owned page dies with its owner without any callback: the
 * lookups, and Add, first call DropGone, which sweeps out pages whose owner reference has become
 * empty. Drawing goes by title to an id, then through Find to the stored function.
 */
#include "engine/devtools/dev_pages.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

DevPages& DevPages::Current() { return Engine::Current().System<DevPages>(); }

int DevPages::Add(std::string title, DrawFunction draw, Ref<Object> owner) {
    DropGone();
    if (!draw) {
        Log::Error("The developer page \"{}\" has nothing to draw.", title);
        return 0;
    }
    // Has sweeps again, so a dead owner's title can be taken over at once.
    if (Has(title)) {
        Log::Error("A developer page \"{}\" is already listed.", title);
        return 0;
    }
    // Noted before the move empties `owner`; DropGone needs it to tell a page that never had an
    // owner from one whose owner is gone.
    const bool owned = static_cast<bool>(owner);
    _pages.push_back({_nextId, std::move(title), std::move(draw), std::move(owner), owned});
    return _nextId++;
}

void DevPages::Remove(int id) {
    std::erase_if(_pages, [id](const Page& p) { return p.id == id; });
}

void DevPages::RemoveFromCurrent(int& id) {
    if (Engine* e = Engine::TryCurrent(); e && id) e->System<DevPages>().Remove(id);
    id = 0;
}

void DevPages::DropGone() {
    std::erase_if(_pages, [](const Page& p) { return p.owned && !p.owner; });
}

DevPages::Page* DevPages::Find(int id) {
    DropGone();
    auto it = std::find_if(_pages.begin(), _pages.end(), [id](const Page& p) { return p.id == id; });
    // The pointer aims into the vector, so it holds only until a page is added or removed.
    return it == _pages.end() ? nullptr : &*it;
}

std::vector<DevPages::Entry> DevPages::List() {
    DropGone();
    std::vector<Entry> out;
    out.reserve(_pages.size());
    for (const Page& p : _pages) out.push_back({p.id, p.title});
    return out;
}

bool DevPages::Has(std::string_view title) {
    DropGone();
    return std::any_of(_pages.begin(), _pages.end(), [title](const Page& p) { return p.title == title; });
}

bool DevPages::Draw(int id, DevToolkit& kit) {
    Page* page = Find(id);
    if (!page) return false;
    // A copy: the page may add or remove pages while it draws.
    const DrawFunction draw = page->draw;
    draw(kit);
    return true;
}

bool DevPages::Draw(std::string_view title, DevToolkit& kit) {
    DropGone();
    for (const Page& p : _pages)
        if (p.title == title) return Draw(p.id, kit);
    return false;
}

}  // namespace engine
