#include "devtools/prototypes/outer_circle.h"

#include <fmt/format.h>

#include "engine/core/transform.h"
#include "engine/core/type_info.h"
#include "engine/devtools/dev_pages.h"
#include "world/ground/planet_prop.h"

ENGINE_REGISTER_COMPONENT(CreateOuterCircleTest);

std::optional<CreateOuterCircleTest::Circle> CreateOuterCircleTest::Compute(const std::vector<Prop>& props) {
    if (props.empty()) return std::nullopt;
    if (props.size() == 1) return Circle{props[0].position, props[0].radius, 0};
    engine::Vector3 centre;
    for (const Prop& p : props) centre = centre + p.position;
    centre = centre / static_cast<float>(props.size());
    Circle circle{centre, 0.0f, -1};
    for (size_t i = 0; i < props.size(); ++i) {
        const engine::Vector3 offset = props[i].position - centre;
        const float distance = offset.magnitude();
        // Pushed outwards by its own radius; a prop on the centre has no outward direction.
        const float reach = distance < kCentreTolerance ? distance : distance + props[i].radius;
        if (circle.outermost < 0 || reach > circle.radius) {
            circle.radius = reach;
            circle.outermost = static_cast<int>(i);
        }
    }
    return circle;
}

std::optional<CreateOuterCircleTest::Circle> CreateOuterCircleTest::Compute() const {
    std::vector<Prop> props;
    for (const auto& p : _props)
        if (p) props.push_back({p->transform()->position(), p->Radius()});
    return Compute(props);
}

void CreateOuterCircleTest::DrawGizmos(IGizmoSink& sink) const {
    std::vector<engine::Vector3> positions;
    for (const auto& p : _props)
        if (p) positions.push_back(p->transform()->position());
    const std::optional<Circle> circle = Compute();
    if (!circle) return;
    sink.WireSphere(circle->centre, circle->radius, {0, 1, 0, 1});
    sink.Sphere(circle->centre, 0.1f, {0, 0, 1, 1});
    sink.Sphere(positions[static_cast<size_t>(circle->outermost)], 0.1f, {0, 1, 1, 1});
}

void CreateOuterCircleTest::DrawPage(engine::DevToolkit& kit) const {
    const std::optional<Circle> circle = Compute();
    if (!circle) {
        kit.Label("No props");
        return;
    }
    kit.Label(fmt::format("Centre ({}, {}, {}), radius {}", circle->centre.x, circle->centre.y, circle->centre.z,
                          circle->radius));
}

void CreateOuterCircleTest::OnEnable() {
    const engine::Ref<CreateOuterCircleTest> self(this);
    _page = engine::DevPages::Current().Add(
        kPageTitle, [self](engine::DevToolkit& kit) { if (self) self->DrawPage(kit); }, engine::Ref<engine::Object>(this));
}

void CreateOuterCircleTest::OnDisable() {
    if (engine::Engine* e = engine::Engine::TryCurrent(); e && _page) e->System<engine::DevPages>().Remove(_page);
    _page = 0;
}
