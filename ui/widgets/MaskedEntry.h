#pragma once

class QLineEdit;

namespace kidora {

// A box with an input mask ("9999" for a year) takes typing only at a blank
// place; a click past what was typed would leave the cursor after the blanks,
// where typing is swallowed. Once watched, the cursor never stands beyond the
// first blank place, wherever a click or the focus put it.
void keepCursorWithinTyped(QLineEdit *edit);

} // namespace kidora
