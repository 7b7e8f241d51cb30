#pragma once

#include <QWidget>

#include <chrono>

namespace vorn {

// Fades what `target` shows now into whatever it shows next: a snapshot of the
// current look lies over the target and fades out over `duration`. Call it just
// before changing the target's contents.
void crossFade(QWidget* target, std::chrono::milliseconds duration);

}  // namespace vorn
