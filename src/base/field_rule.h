#pragma once
// How an edit field treats what the installer types. Each kind of field
// (address, password, telephone number, report code, ...) has one rule of
// this shape: which keys it takes, what it does to its text on every change
// and when it is left, and how long its text may grow. The window binds a
// field to its rule with one call; the rules themselves are pure functions,
// so that tests reach them without widgets.

#include <QString>

namespace nodra::base {

// A key as a field receives it: a typed character, or one of the editing
// actions. A Qt key event maps onto it directly (QKeySequence::Paste and
// QKeySequence::Undo for the two shortcuts).
struct FieldKey {
    enum class Kind { Character, Backspace, Enter, Paste, Undo };

    Kind kind = Kind::Character;
    QString text;  // the character typed, or the text pasted

    static FieldKey Typed(QChar c) { return {Kind::Character, QString(c)}; }
    static FieldKey Backspace() { return {Kind::Backspace, {}}; }
    static FieldKey Enter() { return {Kind::Enter, {}}; }
    static FieldKey Paste(const QString& text) { return {Kind::Paste, text}; }
    static FieldKey Undo() { return {Kind::Undo, {}}; }

    bool is(Kind k) const { return kind == k; }
    // The typed character; a null character for the editing actions.
    QChar character() const { return kind == Kind::Character && !text.isEmpty() ? text.front() : QChar(); }
    // Backspace, paste and undo: the actions every field that edits text takes.
    bool isEditing() const { return kind == Kind::Backspace || kind == Kind::Paste || kind == Kind::Undo; }
};

using KeyFilter = bool (*)(const QString& text, const FieldKey& key);
using TextRule = QString (*)(const QString& text);

struct FieldRule {
    int maxLength = 0;             // characters the field holds; 0: no limit of its own
    KeyFilter accepts = nullptr;   // judged on the text before the key; none: every key
    TextRule beforeKey = nullptr;  // run on the text before every key the filter takes
    TextRule changed = nullptr;    // run after every change of the text
    TextRule left = nullptr;       // run when the installer leaves the field

    bool takes(const QString& text, const FieldKey& key) const { return !accepts || accepts(text, key); }
    QString afterChange(const QString& text) const { return changed ? changed(text) : text; }
    // Leaving sets the field's text, and setting it runs the change rule again.
    QString afterLeaving(const QString& text) const { return afterChange(left ? left(text) : text); }
};

// The characters of `text` that `keep` takes, in order: a change rule's way
// with a paste.
QString KeepOnly(const QString& text, bool (*keep)(QChar));

// What a field holding `text` shows after `key`, the cursor standing at the
// end: the filter, the check before the key, the edit itself cut to the
// field's length, then the change rule. Enter and undo leave the text as it is.
QString TextAfterKey(const FieldRule& rule, const QString& text, const FieldKey& key);

// The same for a run of typed characters; "\b" stands for Backspace and
// "\r" for Enter.
QString TextAfterTyping(const FieldRule& rule, const QString& keys, QString text = {});

}  // namespace nodra::base
