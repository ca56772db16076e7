#pragma once

namespace game {

// Answers the grown-ups' gate on the screen rightly, as a parent would, so that a test about
// where a link leads can follow it; false when no gate is asking.
bool AnswerGate();

}  // namespace game
