/*
 * Runs camera sequences one after another from static state shared by the process.
 * AddNewGameSequence starts or queues one, the owner's callback leads to OnGameSequenceCompleted,
 * and that starts the next whose owner still exists. Calls can nest, because a sequence may
 * complete inside its own start.
 */
#include "framework/sequences/game_sequence_controller.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

// Looks once a frame for a running sequence whose owner was destroyed (a planet closed in the middle
// of a camera sequence), so the sequences behind it still run.
class GameSequenceOwnerWatch : public engine::EngineSystem {
public:
    // Clears the static queue when the engine destroys its systems, so the next engine starts
    // idle.
    ~GameSequenceOwnerWatch() override { GameSequenceController::Forget(); }
    void AfterUpdate() override { GameSequenceController::CompleteIfOwnerGone(); }
};

std::deque<std::shared_ptr<AGameSequence>> GameSequenceController::_gameSequences;
std::shared_ptr<AGameSequence> GameSequenceController::_currentGameSequence;

void GameSequenceController::AddNewGameSequence(std::shared_ptr<AGameSequence> gameSequence) {
    if (!gameSequence) return;
    // Run first, so a new sequence does not queue behind one whose owner is gone.
    CompleteIfOwnerGone();
    if (!gameSequence->Sequenceable) {
        engine::Log::Warning("New Sequence Ignored, Its Owner Is Gone!");
        return;
    }
    if (!_gameSequences.empty() || _currentGameSequence) {
        engine::Log::Info("New Sequence Queued!");
        _gameSequences.push_back(std::move(gameSequence));
        return;
    }
    engine::Log::Info("New Sequence Started Immediately!");
    Start(std::move(gameSequence));
}

void GameSequenceController::OnGameSequenceCompleted() {
    if (!_currentGameSequence) return;
    engine::Log::Info("Current Sequence Completed!");
    // Without the removal, an owner queued twice would have two handlers, and one report could end
    // both sequences.
    if (ISequenceable* owner = _currentGameSequence->Sequenceable.get())
        owner->SequenceCompleteCallback.Remove(&GameSequenceController::OnGameSequenceCompleted);
    _currentGameSequence.reset();

    while (!_gameSequences.empty()) {
        // Taken off the queue before it starts, since Start may re-enter this function.
        std::shared_ptr<AGameSequence> next = std::move(_gameSequences.front());
        _gameSequences.pop_front();
        if (!next->Sequenceable) {
            engine::Log::Warning("Queued Sequence Skipped, Its Owner Is Gone!");
            continue;
        }
        Start(std::move(next));
        engine::Log::Info("Next Sequence Started!");
        return;
    }
}

void GameSequenceController::Start(std::shared_ptr<AGameSequence> gameSequence) {
    if (engine::Engine* e = engine::Engine::TryCurrent()) e->System<GameSequenceOwnerWatch>();
    // The parameter keeps its own share, so the sequence survives ExecuteSequence even if
    // completion resets _currentGameSequence meanwhile.
    _currentGameSequence = gameSequence;
    // Attached before the sequence runs, so one that ends inside its own start still completes.
    gameSequence->Sequenceable->SequenceCompleteCallback.Add(&GameSequenceController::OnGameSequenceCompleted);
    gameSequence->ExecuteSequence();
}

void GameSequenceController::CompleteIfOwnerGone() {
    if (!_currentGameSequence || _currentGameSequence->Sequenceable) return;
    engine::Log::Warning("Current Sequence Owner Destroyed!");
    OnGameSequenceCompleted();
}

// Drops everything without running or completing it.
void GameSequenceController::Forget() {
    _gameSequences.clear();
    _currentGameSequence.reset();
}
