#pragma once

#include <optional>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/core/vector.h"
#include "engine/devtools/dev_toolkit.h"

#include "world/ground/planet_prop.h"

// Where the developer's drawing aids draw: spheres, solid or as wire.
class IGizmoSink {
public:
    virtual ~IGizmoSink() = default;
    virtual void WireSphere(engine::Vector3 centre, float radius, engine::Color colour) = 0;
    virtual void Sphere(engine::Vector3 centre, float radius, engine::Color colour) = 0;
};

// A drawing aid for laying out planet props: the smallest circle round the props' mean position
// that holds every prop with its radius.
class CreateOuterCircleTest : public engine::Component {
public:
    struct Circle {
        engine::Vector3 centre;
        float radius = 0.0f;
        // The prop that set the radius.
        int outermost = -1;
    };
    struct Prop {
        engine::Vector3 position;
        float radius = 0.0f;
    };
    static constexpr float kCentreTolerance = 0.00001f;
    static constexpr const char* kPageTitle = "Outline aid";

    std::vector<engine::Ref<PlanetProp>> _props;

    static void Describe(engine::Settings<CreateOuterCircleTest>& s) {
        s.Field("_props", &CreateOuterCircleTest::_props);
    }

    // No circle for no props.
    static std::optional<Circle> Compute(const std::vector<Prop>& props);
    std::optional<Circle> Compute() const;
    void DrawGizmos(IGizmoSink& sink) const;
    // The circle as text, on the developer overlay.
    void DrawPage(engine::DevToolkit& kit) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    // The props still there, with their radii.
    std::vector<Prop> LiveProps() const;

    int _page = 0;
};
