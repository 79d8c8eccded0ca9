#pragma once

namespace tarnwick::transfer {

// The "larger font" of the two dialogs' emphasised labels, in pixels.
inline constexpr int kLargerFontSize = 14;

}  // namespace tarnwick::transfer
