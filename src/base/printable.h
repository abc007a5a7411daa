#pragma once
// Text that came from a panel or a file, made safe to print on a terminal.
// A settings file received from someone, or a panel's text identifier, may
// hold control characters: on a terminal an ESC sequence can retitle the
// window, clear the screen or set the clipboard, and a CR or BS can print
// one line over another. Each such character is shown as an escape instead
// ("\x1B", "\r"), so the installer sees that it is there.

#include <QString>

namespace nodra::base {

enum class LineBreaks {
    Escaped,  // a value on one line: a line feed in it is shown as "\n"
    Kept,     // a message of several lines of our own: line feeds stay
};

// C0 controls, DEL and the C1 controls (U+0080 to U+009F, which some
// terminals also obey) as C escapes: "\a", "\b", "\t", "\n", "\v", "\f",
// "\r" by name, the others as "\x" and two hex digits ("\x1B", "\x00",
// "\x7F", "\x9B"). Everything else stays as it is.
QString EscapeControls(const QString& text, LineBreaks lineBreaks = LineBreaks::Escaped);

}  // namespace nodra::base
