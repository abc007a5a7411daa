#pragma once
// Binds an edit field to the rule of its kind (base/field_rule.h) with one
// call: the key filter, the check before a key, the change rule, the leaving
// rule and the length limit. Keys the rule refuses never reach the field; a
// paste through the context menu meets the change rule like a typed one.

#include "base/field_rule.h"

#include <QObject>
#include <optional>

class QKeyEvent;
class QLineEdit;

namespace nodra::ui {

// What a key press means to a field rule; nothing for keys that only move
// the cursor or the focus (arrows, Home, Tab, Delete), which every field takes.
std::optional<base::FieldKey> FieldKeyOf(const QKeyEvent& event, const QString& clipboard);

void BindField(QLineEdit* field, const base::FieldRule& rule);

// Puts a text read from a file or a device into a bound field as it stands:
// the change rule does not touch it, and the length limit gives way until
// the installer has shortened it. Typing then meets the rules again.
void SetTextAsIs(QLineEdit* field, const QString& text);

// The field selects its whole text whenever it gets the focus, by mouse too.
void SelectAllOnFocus(QLineEdit* field);

}  // namespace nodra::ui
