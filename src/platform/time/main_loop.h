#pragma once

#include <functional>

namespace sky {

// Runs the program's frames: `frame` until it answers false, then `finish` once, whose answer is
// the program's exit status. On a desktop the loop runs here and the status is returned; in a
// browser each frame is one call from the page's animation callback, so this returns at once
// (with 0) and the page keeps what the frames need alive: everything they use lives on the heap.
int runMainLoop(std::function<bool()> frame, std::function<int()> finish);

}  // namespace sky
