#pragma once
// A question an operation puts to the installer: the picture of its kind,
// a headline and a message, the list it is about (it scrolls, and
// "Сохранить..." keeps it as text), and two buttons, the safe one the default
// unless the operation says otherwise. Esc always answers with the safe side.

#include "link/operation_view.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace nodra::ui {

inline const QString kQuestionWindowCaption = QStringLiteral("Подтверждение");
inline const QString kListSaved = QStringLiteral("Список сохранён");
inline const QString kListNotSaved = QStringLiteral("Не удалось сохранить список");

class QuestionWindow : public QDialog {
    Q_OBJECT
public:
    explicit QuestionWindow(QWidget* mainWindow);

    // Shows the question modally; true when the installer accepts.
    bool ask(const link::Question& question);
    // The question laid out, without showing (screenshots, tests).
    void setQuestion(const link::Question& question);

    QPushButton* acceptButton() const { return accept_; }
    QPushButton* declineButton() const { return decline_; }
    QPlainTextEdit* details() const { return details_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void saveDetails();

    QWidget* mainWindow_;
    QLabel* picture_;
    QLabel* headline_;
    QLabel* message_;
    QPlainTextEdit* details_;
    QPushButton* save_;
    QPushButton* accept_;
    QPushButton* decline_;
};

}  // namespace nodra::ui
