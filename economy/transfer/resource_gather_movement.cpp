/*
 * Both flights read the goal once, build a tween or a sequence on the visual's transform and
 * return at once; the engine plays it over the next frames. The completion callback is attached
 * last and tied to the visual. A null visual ends the call before anything is built, and its
 * callback does not run.
 */
#include "economy/transfer/resource_gather_movement.h"

#include "engine/core/random.h"
#include "engine/core/type_info.h"
#include "engine/tween/tween.h"
#include "framework/utility/utility.h"

ENGINE_REGISTER_COMPONENT(StraightResourceGatherMovement);
ENGINE_REGISTER_COMPONENT(JumpResourceGatherMovement);

namespace {
// The callback belongs to the visual: it never runs for a visual destroyed on the way.
void RunAtEnd(engine::Tween& tween, engine::GameObject* visual, std::function<void()> done) {
    if (done) tween.OnComplete(std::move(done), visual);
}
}  // namespace

void StraightResourceGatherMovement::Execute(engine::GameObject* resourceObject, engine::Transform* movementPoint,
                                             std::function<void()> onCompleteCallback) {
    if (!resourceObject) return;
    engine::Transform* t = resourceObject->transform();
    // Without a goal the visual flies to where it already is, so the full flight time still passes
    // before the callback runs.
    const engine::Vector3 end = movementPoint ? movementPoint->position() : t->position();
    engine::Tween tween = engine::Tween::Move(t, end, movementSpeed).SetEase(engine::Ease::Linear);
    RunAtEnd(tween, resourceObject, std::move(onCompleteCallback));
}

void JumpResourceGatherMovement::Execute(engine::GameObject* resourceObject, engine::Transform* movementPoint,
                                         std::function<void()> onCompleteCallback) {
    if (!resourceObject) return;
    engine::Transform* t = resourceObject->transform();
    const engine::Vector3 end = movementPoint ? movementPoint->position() : t->position();
    const float rise = engine::Random::Range(5.0f, 7.0f);
    engine::Sequence seq = engine::Sequence::Create();
    seq.SetTarget(t);
    // Append starts a new leg and Join runs beside it: rise and tumble fill 0 to 0.5 s, descent
    // and straightening 0.5 to 1 s.
    seq.Append(engine::Tween::MoveY(t, t->position().y + rise, 0.5f));
    seq.Join(engine::Tween::Rotate(t, Utility::GetRandomRotation(true, true, true), 0.5f));
    seq.Append(engine::Tween::Move(t, end, 0.5f));
    seq.Join(engine::Tween::Rotate(t, engine::Quaternion::identity(), 0.5f));
    RunAtEnd(seq, resourceObject, std::move(onCompleteCallback));
}
