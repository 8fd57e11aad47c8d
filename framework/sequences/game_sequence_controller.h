#pragma once

#include <deque>
#include <memory>

#include "framework/sequences/game_sequence.h"

// The process-wide queue of camera sequences: they run one at a time, in the order they arrive, so
// two never take the camera at once. It outlives planets.
class GameSequenceController {
public:
    // Starts the sequence at once when nothing runs or waits; otherwise queues it.
    static void AddNewGameSequence(std::shared_ptr<AGameSequence> gameSequence);
    // Attached to the running sequence's SequenceCompleteCallback; nobody else calls it.
    static void OnGameSequenceCompleted();

    static bool IsRunning() { return _currentGameSequence != nullptr; }
    static size_t QueuedCount() { return _gameSequences.size(); }

private:
    friend class GameSequenceOwnerWatch;
    static void Start(std::shared_ptr<AGameSequence> gameSequence);
    // A running sequence whose owner was destroyed counts as completed, so the queue never stalls.
    static void CompleteIfOwnerGone();
    // The engine that ran the sequences is going: every owner goes with it.
    static void Forget();

    static std::deque<std::shared_ptr<AGameSequence>> _gameSequences;
    static std::shared_ptr<AGameSequence> _currentGameSequence;
};
