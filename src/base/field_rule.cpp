/*
 * Applies a FieldRule to text one key at a time: the filter, the before-key rule, the edit, the
 * length cut, then the change rule. TextAfterTyping replays a string of characters through it.
 */
#include "base/field_rule.h"

namespace nodra::base {

QString KeepOnly(const QString& text, bool (*keep)(QChar))
{
    QString kept;
    for (QChar c : text)
        if (keep(c))
            kept += c;
    return kept;
}

QString TextAfterKey(const FieldRule& rule, const QString& text, const FieldKey& key)
{
    // A refused key leaves the text untouched, and neither the before-key rule nor the change rule
    // runs.
    if (!rule.takes(text, key))
        return text;
    QString edited = rule.beforeKey ? rule.beforeKey(text) : text;
    switch (key.kind) {
    case FieldKey::Kind::Backspace:
        edited.chop(edited.isEmpty() ? 0 : 1);
        break;
    case FieldKey::Kind::Character:
    case FieldKey::Kind::Paste:
        edited += key.text;
        // With maxLength 4, text "123" and a paste of "456", the edit gives "123456", which is cut
        // to "1234".
        if (rule.maxLength > 0 && edited.size() > rule.maxLength)
            edited.truncate(rule.maxLength);
        break;
    case FieldKey::Kind::Enter:
    case FieldKey::Kind::Undo:
        // Enter and Undo keep whatever the before-key rule made but skip the change rule.
        return edited;
    }
    return rule.afterChange(edited);
}

QString TextAfterTyping(const FieldRule& rule, const QString& keys, QString text)
{
    for (QChar c : keys) {
        const FieldKey key = c == u'\b' ? FieldKey::Backspace() : c == u'\r' ? FieldKey::Enter() : FieldKey::Typed(c);
        text = TextAfterKey(rule, text, key);
    }
    return text;
}

}  // namespace nodra::base
