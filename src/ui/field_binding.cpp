#include "ui/field_binding.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QVariant>

#include <limits>

namespace nodra::ui {

namespace {

using base::FieldKey;

// Set on a field while a text goes in as it stands.
constexpr char kAsIs[] = "nodraTextAsIs";

// Lives as the field's child: filters its keys and runs its rules.
class FieldBinder : public QObject {
public:
    FieldBinder(QLineEdit* field, const base::FieldRule& rule) : QObject(field), field_(field), rule_(rule)
    {
        if (rule_.maxLength > 0)
            field_->setMaxLength(rule_.maxLength);
        field_->installEventFilter(this);
        QObject::connect(field_, &QLineEdit::textChanged, this, [this] { applyChangeRule(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != field_)
            return false;
        if (event->type() == QEvent::KeyPress)
            return filterKey(static_cast<QKeyEvent&>(*event));
        if (event->type() == QEvent::FocusOut)
            setText(rule_.afterLeaving(field_->text()));
        return false;
    }

private:
    // True when the key is refused.
    bool filterKey(const QKeyEvent& event)
    {
        const auto key = FieldKeyOf(event, QGuiApplication::clipboard()->text());
        if (!key)
            return false;
        if (!rule_.takes(field_->text(), *key))
            return true;
        if (rule_.beforeKey)
            setText(rule_.beforeKey(field_->text()));
        return false;
    }

    void applyChangeRule()
    {
        if (settingText_ || field_->property(kAsIs).toBool())
            return;
        // A text put in as it stands may have been longer than the field's
        // own limit; once it fits, the limit holds again.
        if (rule_.maxLength > 0 && field_->maxLength() > rule_.maxLength
            && field_->text().size() <= rule_.maxLength)
            field_->setMaxLength(rule_.maxLength);
        setText(rule_.afterChange(field_->text()));
    }

    // Sets a text the rules produced, keeping the cursor where it stood
    // as far as the new text allows.
    void setText(const QString& text)
    {
        if (text == field_->text())
            return;
        const int cursor = field_->cursorPosition();
        settingText_ = true;
        field_->setText(text);
        settingText_ = false;
        field_->setCursorPosition(std::min(cursor, int(text.size())));
    }

    QLineEdit* field_;
    base::FieldRule rule_;
    bool settingText_ = false;
};

class SelectAllFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // After the click has placed the cursor, or the selection would be lost.
        if (event->type() == QEvent::FocusIn)
            if (auto* field = qobject_cast<QLineEdit*>(watched))
                QTimer::singleShot(0, field, &QLineEdit::selectAll);
        return false;
    }
};

}  // namespace

std::optional<FieldKey> FieldKeyOf(const QKeyEvent& event, const QString& clipboard)
{
    if (event.matches(QKeySequence::Paste))
        return FieldKey::Paste(clipboard);
    if (event.matches(QKeySequence::Undo))
        return FieldKey::Undo();
    switch (event.key()) {
    case Qt::Key_Backspace: return FieldKey::Backspace();
    case Qt::Key_Return:
    case Qt::Key_Enter: return FieldKey::Enter();
    default: break;
    }
    const QString text = event.text();
    if (text.isEmpty() || !text.front().isPrint())
        return std::nullopt;
    return FieldKey::Typed(text.front());
}

void BindField(QLineEdit* field, const base::FieldRule& rule)
{
    new FieldBinder(field, rule);
}

void SetTextAsIs(QLineEdit* field, const QString& text)
{
    if (field->maxLength() < text.size())
        field->setMaxLength(int(std::min<qsizetype>(text.size(), std::numeric_limits<int>::max())));
    field->setProperty(kAsIs, true);
    field->setText(text);
    field->setProperty(kAsIs, false);
}

void SelectAllOnFocus(QLineEdit* field)
{
    field->installEventFilter(new SelectAllFilter(field));
}

}  // namespace nodra::ui
