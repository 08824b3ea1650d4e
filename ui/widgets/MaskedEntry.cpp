#include "ui/widgets/MaskedEntry.h"

#include <QLineEdit>

namespace kidora {

void keepCursorWithinTyped(QLineEdit *edit)
{
    // Wherever a click, the focus or a key puts the cursor, it comes back to
    // the first free place when it stands past what was typed. A selection
    // being made is left alone.
    const auto pullBack = [edit] {
        if (edit->hasSelectedText()) return;
        const int typed = edit->text().trimmed().size();
        if (edit->cursorPosition() > typed) edit->setCursorPosition(typed);
    };
    QObject::connect(edit, &QLineEdit::cursorPositionChanged, edit, pullBack);
    // Text put in by the program leaves the cursor at the end of the blanks.
    QObject::connect(edit, &QLineEdit::textChanged, edit, pullBack);
}

} // namespace kidora
