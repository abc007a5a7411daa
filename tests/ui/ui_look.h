#pragma once
// The look the whole program has, for GUI tests and screenshots: Fusion and
// Liberation Sans 8 points, and the size a tab page gets in the main window.

#include <QApplication>
#include <QFont>
#include <QSize>
#include <QStyleFactory>

namespace nodra::test {

inline constexpr QSize kTabPageSize(781, 470);

inline void ApplyProgramLook()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 8));
}

}  // namespace nodra::test
