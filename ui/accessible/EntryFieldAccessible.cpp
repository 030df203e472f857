/*
 * Presents an entry field to assistive technology as one editable run of text. Queries read the
 * live field and edits go straight back to it, so no text is cached here that could go stale.
 * Offsets count QString units from 0 and end offsets are exclusive, while the field's own calls
 * take a start and a length, hence the subtractions throughout.
 */
#include "ui/accessible/EntryFieldAccessible.h"

#include "ui/widgets/TEdit.h"

#include <QFontMetrics>

EntryFieldAccessible::EntryFieldAccessible(TEdit* field)
    : QAccessibleWidget(field, QAccessible::EditableText) {}

TEdit* EntryFieldAccessible::field() const {
    // The cast holds because the constructor accepts nothing but a TEdit.
    return static_cast<TEdit*>(widget());
}

QString EntryFieldAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value)
        return field()->text();
    return QAccessibleWidget::text(t);
}

void EntryFieldAccessible::setText(QAccessible::Text t, const QString& text) {
    if (t == QAccessible::Value)
        field()->setText(text);
    else
        QAccessibleWidget::setText(t, text);
}

QAccessible::State EntryFieldAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    if (field()->isReadOnly())
        state.readOnly = true;
    else
        state.editable = true;
    state.selectableText = true;
    return state;
}

// Each interface is a separate base at its own address. The cast must come before the conversion
// to void*, or the caller would read the wrong base.
void* EntryFieldAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (t == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

void EntryFieldAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    // The field has at most one selection, index 0. Without one, both offsets stay 0 instead of
    // the -1 that the field reports as its start.
    if (selectionIndex != 0 || !field()->hasSelectedText())
        return;
    *startOffset = field()->selectionStart();
    *endOffset = field()->selectionEnd();
}

int EntryFieldAccessible::selectionCount() const {
    return field()->hasSelectedText() ? 1 : 0;
}

// With room for a single selection, adding one replaces the current one.
void EntryFieldAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void EntryFieldAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0)
        field()->deselect();
}

void EntryFieldAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex == 0)
        field()->setSelection(startOffset, endOffset - startOffset);
}

int EntryFieldAccessible::cursorPosition() const {
    return field()->cursorPosition();
}

void EntryFieldAccessible::setCursorPosition(int position) {
    field()->setCursorPosition(position);
}

QString EntryFieldAccessible::text(int startOffset, int endOffset) const {
    // A reversed range must stop here: offsets 3 and 2 would give a length of -1, which mid()
    // takes as "all the rest".
    if (startOffset > endOffset)
        return {};
    return field()->text().mid(startOffset, endOffset - startOffset);
}

int EntryFieldAccessible::characterCount() const {
    return static_cast<int>(field()->text().size());
}

QRect EntryFieldAccessible::characterRect(int offset) const {
    const QString shown = field()->text();
    if (offset < 0 || offset >= shown.size())
        return {};
    // Measured from the caret, whose place already allows for scrolling.
    const QFontMetrics metrics = field()->fontMetrics();
    // Example: with the caret's centre at x = 50 and 30 pixels of text before it, the text begins
    // at 20. A character with 12 pixels before it then starts at 32. The origin becomes negative
    // when the text is scrolled far enough.
    const QRect caret = field()->caretRect();
    const int origin =
        caret.center().x() - metrics.horizontalAdvance(shown.left(field()->cursorPosition()));
    const int left = origin + metrics.horizontalAdvance(shown.left(offset));
    const QRect local(left, caret.top(), metrics.horizontalAdvance(shown.at(offset)),
                      caret.height());
    return QRect(field()->mapToGlobal(local.topLeft()), local.size());
}

int EntryFieldAccessible::offsetAtPoint(const QPoint& point) const {
    return field()->cursorPositionAt(field()->mapFromGlobal(point));
}

// Visits the end first and the start last, so the start is in view even when the whole range does
// not fit. The caret stays at the start.
void EntryFieldAccessible::scrollToSubstring(int startIndex, int endIndex) {
    field()->setCursorPosition(endIndex);
    field()->setCursorPosition(startIndex);
}

QString EntryFieldAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    // One font and one colour for the whole text: a single run.
    const int count = characterCount();
    // An offset equal to the count is accepted, as it is the caret's place after the last
    // character.
    if (offset < 0 || offset > count) {
        *startOffset = *endOffset = -1;
        return {};
    }
    *startOffset = 0;
    *endOffset = count;
    return {};
}

// Offsets 2 and 5 in "abcdef" remove three characters and leave "abf". Like the two edits below,
// it replaces the field's whole text.
void EntryFieldAccessible::deleteText(int startOffset, int endOffset) {
    field()->setText(field()->text().remove(startOffset, endOffset - startOffset));
}

void EntryFieldAccessible::insertText(int offset, const QString& text) {
    field()->setText(field()->text().insert(offset, text));
}

void EntryFieldAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    field()->setText(field()->text().replace(startOffset, endOffset - startOffset, text));
}
