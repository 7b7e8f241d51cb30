#pragma once

namespace vorn {

// The moves of a customer through the stages of the visit, each one request to the
// Core (or one change of the on-device store). Where a move leads is the Core's
// decision; the app only names it.
enum class StageMove {
    checkIn,        // registered → checked in
    undoCheckIn,    // checked in → registered
    start,          // the current station begins serving the customer
    advance,        // on to the next stage
    retake,         // back for new photos
    returnToQueue,  // one stage back
    cancel,
    restore,  // undoes a cancellation
};

inline constexpr StageMove allStageMoves[] = {
    StageMove::checkIn, StageMove::undoCheckIn,   StageMove::start,  StageMove::advance,
    StageMove::retake,  StageMove::returnToQueue, StageMove::cancel, StageMove::restore,
};

}  // namespace vorn
