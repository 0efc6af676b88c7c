// The threat-space mode's whole turn, handed over by the driver in one place: the centre on an
// empty board, an own win by fours (then by fours and threes) from the forcing-move solver, and
// otherwise the alpha-beta search over the pattern board.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/host/driver.h"
#include "engine/host/move_sink.h"
#include "engine/play/board.h"
#include "engine/play/transposition.h"
#include "engine/position/position.h"

namespace brenk::play {

// With a fixed iteration count, each iteration stands for this many alpha-beta nodes, so that
// the front ends' iteration limits give the mode a deterministic effort of a similar size.
inline constexpr uint64_t kNodesPerIteration = 100;

// The search's table, kept through a game: the positions searched last turn, two plies deeper
// in the tree than now, order and cut this turn's first iterations.
struct TurnMemory {
  std::unique_ptr<TranspositionTable> table;
  size_t tableBytes = 0;  // the size asked for, which the memory budget may change
};

// The stones of `pos` on a board of the engine's size, `pos.toMove` to move.
Board boardOf(const Position& pos);

// Decides the move in the threat-space mode and reports how.
DriverReport decideInThreatMode(Position& pos, MoveSink& sink, const DriverOptions& options);

}  // namespace brenk::play
