/*
 * Finds a circle round a group of props and shows it as gizmos and as text. The static Compute
 * works on plain positions and radii, while LiveProps gathers those from the scene. Both drawing
 * methods compute afresh, so a moved or destroyed prop shows at the next draw without any cache to
 * refresh.
 */
#include "devtools/prototypes/outer_circle.h"

#include <fmt/format.h>

#include "engine/core/transform.h"
#include "engine/core/type_info.h"
#include "engine/devtools/dev_pages.h"
#include "world/ground/planet_prop.h"

ENGINE_REGISTER_COMPONENT(CreateOuterCircleTest);

std::optional<CreateOuterCircleTest::Circle> CreateOuterCircleTest::Compute(const std::vector<Prop>& props) {
    if (props.empty()) return std::nullopt;
    // A lone prop lies on its own mean, where the loop below would ignore its radius, so it is
    // answered here.
    if (props.size() == 1) return Circle{props[0].position, props[0].radius, 0};
    engine::Vector3 centre;
    for (const Prop& p : props) centre = centre + p.position;
    centre = centre / static_cast<float>(props.size());
    // An outermost of -1 makes the loop accept the first prop even at reach 0, as when all props
    // share one position.
    Circle circle{centre, 0.0f, -1};
    for (size_t i = 0; i < props.size(); ++i) {
        const engine::Vector3 offset = props[i].position - centre;
        const float distance = offset.magnitude();
        // Pushed outwards by its own radius; a prop on the centre has no outward direction.
        const float reach = distance < kCentreTolerance ? distance : distance + props[i].radius;
        // Ties keep the earlier prop. With radius 1 at x = -2 and radius 3 at x = 2, the reaches
        // are 3 and 5, so index 1 wins.
        if (circle.outermost < 0 || reach > circle.radius) {
            circle.radius = reach;
            circle.outermost = static_cast<int>(i);
        }
    }
    return circle;
}

std::vector<CreateOuterCircleTest::Prop> CreateOuterCircleTest::LiveProps() const {
    std::vector<Prop> props;
    for (const auto& p : _props)
        if (p) props.push_back({p->transform()->position(), p->Radius()});
    return props;
}

std::optional<CreateOuterCircleTest::Circle> CreateOuterCircleTest::Compute() const { return Compute(LiveProps()); }

void CreateOuterCircleTest::DrawGizmos(IGizmoSink& sink) const {
    // The index in outermost counts live props, not entries of _props, so the same list must serve
    // both calls.
    const std::vector<Prop> props = LiveProps();
    const std::optional<Circle> circle = Compute(props);
    if (!circle) return;
    sink.WireSphere(circle->centre, circle->radius, {0, 1, 0, 1});
    sink.Sphere(circle->centre, 0.1f, {0, 0, 1, 1});
    sink.Sphere(props[static_cast<size_t>(circle->outermost)].position, 0.1f, {0, 1, 1, 1});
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

void CreateOuterCircleTest::OnEnable() { _page = engine::DevPages::Current().AddPageOf(kPageTitle, this); }

void CreateOuterCircleTest::OnDisable() { engine::DevPages::RemoveFromCurrent(_page); }
