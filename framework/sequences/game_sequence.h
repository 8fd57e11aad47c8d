#pragma once

#include <functional>
#include <utility>

#include "engine/core/object.h"
#include "framework/events/shared_interfaces.h"

// One camera sequence waiting in, or running at the head of, the game sequence queue. It ends when
// its owner raises SequenceCompleteCallback.
class AGameSequence {
public:
    explicit AGameSequence(engine::Ref<ISequenceable> sequenceable) : Sequenceable(std::move(sequenceable)) {}
    virtual ~AGameSequence() = default;

    // Held weakly: a sequence whose owner is gone is skipped, or counts as completed when it runs.
    engine::Ref<ISequenceable> Sequenceable;

    virtual void ExecuteSequence() = 0;
};

// A sequence that starts by calling one operation of its owner.
class GameSequence : public AGameSequence {
public:
    GameSequence(std::function<void()> methodToExecute, engine::Ref<ISequenceable> sequenceable)
        : AGameSequence(std::move(sequenceable)), MethodToExecute(std::move(methodToExecute)) {}

    // May be empty: the sequence then only waits for its owner's report.
    std::function<void()> MethodToExecute;

    void ExecuteSequence() override {
        if (MethodToExecute) MethodToExecute();
    }
};
