/*
 * Builds a Dear ImGui window each frame and renders it over the current framebuffer. Input arrives
 * through ProcessEvent and frame times through CountFrame; Draw then opens a frame, shows the
 * average time and fills the tabs. In the objects tab, a click in the tree stores the selection
 * that the inspector below reads in the same pass. Every method that enters ImGui from outside
 * first makes this overlay's context current, because ImGui works on one global context.
 */
#include "desktop/dev_overlay.h"

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/settings.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"
#include "engine/devtools/dev_pages.h"
#include "desktop/imgui_toolkit.h"

namespace desktop {

namespace {

// Settings that name objects show the object's name.
engine::Json NameOf(const engine::Object* o) {
    // Tries the object type first, then components, which read like "Button of Panel", or "Button
    // of ?" without an owner.
    if (!o) return nullptr;
    if (const auto* go = dynamic_cast<const engine::GameObject*>(o)) return go->name();
    if (const auto* c = dynamic_cast<const engine::Component*>(o))
        return c->typeInfo().name + " of " + (c->gameObject() ? c->gameObject()->name() : std::string("?"));
    return "object";
}

}  // namespace

std::unique_ptr<DevOverlay> DevOverlay::Create(SDL_Window* window, SDL_GLContext context, std::string& error) {
    IMGUI_CHECKVERSION();
    ImGuiContext* imgui = ImGui::CreateContext();
    // CreateContext leaves an already current context in place, so with a second window the new
    // one has to be selected explicitly.
    ImGui::SetCurrentContext(imgui);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing written next to the game
    ImGui::StyleColorsDark();
    if (!ImGui_ImplSDL2_InitForOpenGL(window, context)) {
        ImGui::DestroyContext(imgui);
        error = "the developer overlay cannot use the window";
        return nullptr;
    }
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        // Undoes the steps already taken, in reverse order, so that a failed start leaves no
        // context or backend behind.
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext(imgui);
        error = "the developer overlay cannot use the OpenGL context";
        return nullptr;
    }
    std::unique_ptr<DevOverlay> o(new DevOverlay());
    // Set once both backends run, so the destructor can shut down both without checking.
    o->_imgui = imgui;
    return o;
}

DevOverlay::~DevOverlay() {
    // The backends keep their data in the current context, so it must be selected before they shut
    // down and destroyed after them.
    ImGui::SetCurrentContext(_imgui);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(_imgui);
}

void DevOverlay::ProcessEvent(const SDL_Event& event) {
    ImGui::SetCurrentContext(_imgui);
    ImGui_ImplSDL2_ProcessEvent(&event);
}

bool DevOverlay::wantsMouse() const {
    // While hidden, no new ImGui frames are started and the capture flag could be stale, so the
    // pointer is left to the game.
    if (!_visible) return false;
    ImGui::SetCurrentContext(_imgui);
    return ImGui::GetIO().WantCaptureMouse;
}

// A ring of 60 slots: the counter keeps growing, and the 61st frame overwrites slot 0.
void DevOverlay::CountFrame(float seconds) { _frames[_frameCount++ % _frames.size()] = seconds; }

std::vector<std::string> DevOverlay::SettingLines(const engine::Component& component) {
    std::vector<std::string> lines;
    const engine::TypeInfo& info = component.typeInfo();
    // A type that declares no fields, or gives no way to reach its data, yields no lines; the
    // inspector then says so.
    if (!info.fields || !info.self) return lines;
    const void* self = info.self(const_cast<engine::Component*>(&component));
    engine::JsonWriter writer;
    writer.writeRef = NameOf;
    for (const auto& field : *info.fields) {
        std::string value;
        // Caught for each field, so one that cannot be written still leaves the others visible.
        try {
            value = field->WriteJson(self, writer).dump();
        } catch (const std::exception& e) {
            value = std::string("(cannot show: ") + e.what() + ")";
        }
        // Longer values keep 197 bytes and gain three dots, which makes 200 again.
        if (value.size() > 200) value = value.substr(0, 197) + "...";
        lines.push_back(field->name() + ": " + value);
    }
    return lines;
}

void DevOverlay::DrawObject(engine::GameObject& go) {
    const engine::Transform* t = go.transform();
    // With opening tied to the arrow, a click on the name is free to select the object.
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (t->childCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
    if (_selected.get() == &go) flags |= ImGuiTreeNodeFlags_Selected;
    if (!go.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.55f, 0.55f, 0.55f, 1.0f));
    // The object's address is the node's identity, so siblings with the same name stay apart. The
    // name goes through "%s" so that a percent sign in it is not read as a format.
    const bool open = ImGui::TreeNodeEx(static_cast<void*>(&go), flags, "%s", go.name().c_str());
    if (!go.activeInHierarchy()) ImGui::PopStyleColor();
    // Asks about the last item submitted, so it must come before the children are drawn.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) _selected = engine::Ref<engine::GameObject>(&go);
    if (open) {
        const std::vector<engine::Transform*> kids = t->children();
        for (engine::Transform* child : kids)
            if (child && child->gameObject() && !child->gameObject()->IsDestroyed()) DrawObject(*child->gameObject());
        ImGui::TreePop();
    }
}

void DevOverlay::DrawInspector() {
    engine::GameObject* go = _selected.get();
    if (!go) {
        ImGui::TextDisabled("Pick an object above to see its components.");
        return;
    }
    ImGui::Text("%s  (layer %d, tag %s%s)", go->name().c_str(), go->layer(), go->tag().c_str(),
                go->activeInHierarchy() ? "" : ", inactive");
    int index = 0;
    for (const auto& c : go->components()) {
        // Two components of one type have the same header text; the index keeps their open states
        // separate.
        ImGui::PushID(index++);
        const std::string header = c->typeInfo().name + (c->enabled() ? "" : " (disabled)");
        if (ImGui::CollapsingHeader(header.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
            const std::vector<std::string> lines = SettingLines(*c);
            if (lines.empty()) ImGui::TextDisabled("  no settings");
            for (const std::string& line : lines) ImGui::BulletText("%s", line.c_str());
        }
        ImGui::PopID();
    }
}

void DevOverlay::DrawObjects(engine::Engine& engine) {
    if (ImGui::BeginChild("tree", ImVec2(0, ImGui::GetContentRegionAvail().y * 0.5f), true)) {
        std::vector<engine::Scene*> scenes = engine.scenes();
        // The persistent scene is added unless the list already holds it, since drawing it twice
        // would repeat its nodes.
        if (engine::Scene* kept = engine.persistentScene();
            kept && std::find(scenes.begin(), scenes.end(), kept) == scenes.end())
            scenes.push_back(kept);
        for (engine::Scene* s : scenes) {
            if (!s || s->rootCount() == 0) continue;
            const std::string label = s->name().empty() ? std::string("(scene)") : s->name();
            if (ImGui::TreeNodeEx(static_cast<void*>(s), ImGuiTreeNodeFlags_DefaultOpen, "%s", label.c_str())) {
                const std::vector<engine::GameObject*> roots = s->GetRootGameObjects();
                for (engine::GameObject* go : roots)
                    if (go && !go->IsDestroyed()) DrawObject(*go);
                ImGui::TreePop();
            }
        }
    }
    // Dear ImGui wants EndChild even when BeginChild returned false, unlike tree nodes and tabs,
    // which are closed only if open.
    ImGui::EndChild();
    if (ImGui::BeginChild("inspector", ImVec2(0, 0), true)) DrawInspector();
    ImGui::EndChild();
}

void DevOverlay::DrawPages(engine::Engine& engine) {
    engine::DevPages& pages = engine.System<engine::DevPages>();
    for (const engine::DevPages::Entry& page : pages.List()) {
        ImGuiTabItemFlags flags = 0;
        if (!_openPage.empty() && page.title == _openPage) {
            flags |= ImGuiTabItemFlags_SetSelected;
            // The request works once, so the user can switch tabs afterwards. A title that matches
            // no page stays pending until one with that title is listed.
            _openPage.clear();
        }
        ImGui::PushID(page.id);
        if (ImGui::BeginTabItem(page.title.c_str(), nullptr, flags)) {
            if (ImGui::BeginChild("page", ImVec2(0, 0), false)) {
                // Room for the labels, which carry the bounds of their numbers.
                ImGui::PushItemWidth(ImGui::GetContentRegionAvail().x * 0.45f);
                ImGuiToolkit kit;
                pages.Draw(page.id, kit);
                ImGui::PopItemWidth();
            }
            ImGui::EndChild();
            ImGui::EndTabItem();
        }
        ImGui::PopID();
    }
}

void DevOverlay::Draw(engine::Engine& engine) {
    if (!_visible) return;
    ImGui::SetCurrentContext(_imgui);
    // Both backends must start their frame before ImGui::NewFrame, which uses the display size and
    // input they supply.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();

    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(420, 520), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.85f);
    if (ImGui::Begin("Developer (F1)")) {
        // Averages the filled slots alone, so the zeros of the first second do not lower the
        // result. Frames of 0.02 s show as 20.00 ms and 50 fps; with no frames counted, both
        // figures are zero.
        const size_t n = std::min(_frameCount, _frames.size());
        float sum = 0.0f;
        for (size_t i = 0; i < n; ++i) sum += _frames[i];
        const float avg = n ? sum / static_cast<float>(n) : 0.0f;
        ImGui::Text("Frame %.2f ms (%.0f fps)", avg * 1000.0f, avg > 0.0f ? 1.0f / avg : 0.0f);
        ImGui::Text("Game time %.2f s, %zu objects", engine.time().time, engine.gameObjectCount());
        ImGui::Separator();
        if (ImGui::BeginTabBar("pages")) {
            if (ImGui::BeginTabItem("Objects")) {
                DrawObjects(engine);
                ImGui::EndTabItem();
            }
            DrawPages(engine);
            ImGui::EndTabBar();
        }
    }
    // Needed even when Begin returned false, as for a collapsed window.
    ImGui::End();

    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace desktop
