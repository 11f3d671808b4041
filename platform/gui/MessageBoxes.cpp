/*
 * Builds and runs every message box from a kind and a Shift JIS text, and maps the pressed button
 * to a BoxAnswer. File-level state holds the caption, the innermost MessageBoxScript and a guarded
 * pointer to the box that is waiting, which CloseOpenMessageBoxes rejects. With a script
 * installed, ShowBox records the box and returns a queued answer instead of showing it. The Show
 * and Ask wrappers only choose the kind, and the error box first passes its text through
 * DefaultErrorText.
 */
#include "platform/gui/MessageBoxes.h"

#include "platform/Cp932.h"
#include "platform/gui/LongOperation.h"
#include "platform/gui/QtText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>

#include <utility>

namespace {
MessageBoxScript* script = nullptr;
SjisString title;
// QPointer goes null when the box is destroyed, so a close request after the box is gone does
// nothing.
QPointer<QMessageBox> openBox;

// Any value that is not Yes, No or Cancel maps to Ok.
BoxAnswer ToAnswer(int button) {
    switch (button) {
    case QMessageBox::Yes:
        return BoxAnswer::Yes;
    case QMessageBox::No:
        return BoxAnswer::No;
    case QMessageBox::Cancel:
        return BoxAnswer::Cancel;
    default:
        return BoxAnswer::Ok;
    }
}

// The player is asked to act, so the box does not show the wait cursor of the
// work that opened it; the work's cursor is back when the box has gone.
class LiftWaitCursor {
  public:
    // It remembers whether it pushed the arrow cursor, so the destructor pops only a cursor it
    // pushed; when no wait cursor is up, nothing changes.
    LiftWaitCursor() : lifted_(WaitCursorShown()) {
        if (lifted_) QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~LiftWaitCursor() {
        if (lifted_) QApplication::restoreOverrideCursor();
    }
    LiftWaitCursor(const LiftWaitCursor&) = delete;
    LiftWaitCursor& operator=(const LiftWaitCursor&) = delete;

  private:
    bool lifted_;
};
} // namespace

BoxAnswer ShowBox(BoxKind kind, const SjisString& text) {
    // Declared before the box, so the arrow cursor stays until the box has been destroyed.
    LiftWaitCursor lift;
    QMessageBox box(nullptr);
    box.setWindowTitle(SjisToQString(title));
    box.setText(SjisToQString(text));
    switch (kind) {
    case BoxKind::Notice:
        box.setIcon(QMessageBox::NoIcon);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case BoxKind::Information:
        box.setIcon(QMessageBox::Information);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case BoxKind::Warning:
        box.setIcon(QMessageBox::Warning);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case BoxKind::Error:
        box.setIcon(QMessageBox::Critical);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case BoxKind::YesNo:
        box.setIcon(QMessageBox::Information);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case BoxKind::YesNoCancel:
        box.setIcon(QMessageBox::Information);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    if (script != nullptr) {
        QStringList buttons;
        // Captions are read from the box as built, so a test sees the translated captions the
        // toolkit would show.
        for (QMessageBox::StandardButton which :
             {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
            if (const QAbstractButton* button = box.button(which)) buttons << button->text();
        script->shown_.push_back({kind, text, WaitCursorShown(), buttons});
        // An OK-only box uses up no answer. An empty queue answers No, for YesNoCancel as well.
        if (kind != BoxKind::YesNo && kind != BoxKind::YesNoCancel) return BoxAnswer::Ok;
        if (script->answers_.empty()) return BoxAnswer::No;
        BoxAnswer answer = script->answers_.front();
        script->answers_.pop_front();
        return answer;
    }
    // Set only around exec, so CloseOpenMessageBoxes reaches only a box that is really waiting.
    openBox = &box;
    int result = box.exec();
    openBox = nullptr;
    // A YesNo box closed without Yes, for example rejected by CloseOpenMessageBoxes, gives No
    // rather than falling through to Ok.
    if (kind == BoxKind::YesNo && result != QMessageBox::Yes) return BoxAnswer::No;
    return ToAnswer(result);
}

void SetMessageBoxTitle(const SjisString& text) {
    title = text;
}

// The text is walked one character at a time because a trail byte can look like an ASCII byte.
// Only the first byte of the last character is compared. Ending in 'x' (0x78) adds "."; ending in
// '.' or '!' (0x21) does not; a double-byte character, whose lead byte is 0x81 or higher, adds
// ".".
SjisString DefaultErrorText(const SjisString& message) {
    if (message.empty()) return message;
    // Find where the last character starts.
    std::size_t last = 0;
    for (std::size_t i = 0; i < message.size();) {
        last = i;
        const bool lead = IsSjisLeadByte(static_cast<unsigned char>(message[i]));
        // A lead byte at the very end has no trail byte and counts as a one-byte character.
        i += (lead && i + 1 < message.size()) ? 2 : 1;
    }
    return static_cast<unsigned char>(message[last]) > '.' ? message + "." : message;
}

void ShowNotice(const SjisString& text) {
    ShowBox(BoxKind::Notice, text);
}
void ShowInformation(const SjisString& text) {
    ShowBox(BoxKind::Information, text);
}
void ShowWarning(const SjisString& text) {
    ShowBox(BoxKind::Warning, text);
}
void ShowDefaultError(const SjisString& text) {
    ShowBox(BoxKind::Error, DefaultErrorText(text));
}
BoxAnswer AskYesNo(const SjisString& text) {
    return ShowBox(BoxKind::YesNo, text);
}
BoxAnswer AskYesNoCancel(const SjisString& text) {
    return ShowBox(BoxKind::YesNoCancel, text);
}

// std::exchange puts this script in force and keeps the previous one in outer_, in a single step.
MessageBoxScript::MessageBoxScript() : outer_(std::exchange(script, this)) {}
MessageBoxScript::~MessageBoxScript() {
    script = outer_;
}

std::vector<std::string> MessageBoxScript::ShownUtf8() const {
    std::vector<std::string> texts;
    for (const ShownBox& box : shown_)
        texts.push_back(SjisToUtf8(box.Text));
    return texts;
}

void CloseOpenMessageBoxes() {
    if (openBox) openBox->reject();
}
