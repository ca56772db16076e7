/*
 * Reads the current gate's expected answer and clicks it in as two digits.
 */
#include "tests/game/frame/gate_answer.h"

#include "game/frame/parental_gate.h"

namespace game {

bool AnswerGate() {
    ParentalGate* gate = ParentalGate::current();
    if (!gate) return false;
    const int answer = gate->answer;
    // Tens first: 42 is clicked as 4, 2 and 7 as 0, 7.
    gate->DigitClicked(answer / 10);
    gate->DigitClicked(answer % 10);
    return true;
}

}  // namespace game
