#pragma once
// Helpers for driving real widgets in the GUI tests.

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace nodra::test {

// Sends each key to whichever widget has the focus at that moment, as the
// keyboard does: a grid passes on to the cell editor it opens. What a key
// leaves queued (an editor commits after its Enter) is handled before the
// next key. "\b" is Backspace, "\r" Enter, "\t" Tab.
inline void TypeIntoFocus(const QString& keys)
{
    for (QChar c : keys) {
        QWidget* target = QApplication::focusWidget();
        if (c == u'\b')
            QTest::keyClick(target, Qt::Key_Backspace);
        else if (c == u'\r')
            QTest::keyClick(target, Qt::Key_Return);
        else if (c == u'\t')
            QTest::keyClick(target, Qt::Key_Tab);
        else if (c.unicode() < 0x80)
            QTest::keyClicks(target, QString(c));
        else  // keyClicks knows Latin keys only; a Cyrillic key carries its letter as its code
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
        QCoreApplication::processEvents();
    }
}

// Shows the window and makes it the active one, so that focus moves as in use.
inline void ShowActive(QWidget& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
}

}  // namespace nodra::test
