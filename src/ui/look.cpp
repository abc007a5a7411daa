/*
 * Sets up the one application-wide look: a proxy style over Qt's Fusion that shortens the tooltip
 * wake-up delay and narrows the horizontal padding of tabs, an event filter that gives widgets the
 * program's tooltip duration, and a fixed light palette. ApplyLook installs all of these together
 * with the font, the window icon, a Russian default locale and Qt's own base translation. Before
 * creating the style, the filter or the translator it checks whether one is already there, so a
 * second call adds no second copy of them.
 */
#include "ui/look.h"

#include "ui/pictures.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QStyleFactory>
#include <QTranslator>
#include <QWidget>

namespace nodra::ui {

namespace {
// Bounds the tab widths: the tab captions bring their own blanks, so only this small padding is
// added around them.
constexpr int kTabPadding = 8;  // pixels beside a tab's caption, both sides together
}

// QProxyStyle takes ownership of the Fusion base style passed here. Any hint or metric not
// overridden below is answered by Fusion.
LookStyle::LookStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int LookStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* returnData) const
{
    // Only the wake-up delay is replaced. How long a hint stays on screen is set per widget by
    // HintDuration, not by this hint.
    if (hint == SH_ToolTip_WakeUpDelay)
        return kHintDelayMs;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

int LookStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    // The tab captions are padded with blanks already; the eight of them
    // fit the page control's width only without much more padding.
    if (metric == PM_TabBarTabHSpace)
        return kTabPadding;
    // Every other metric, including the vertical tab padding, stays Fusion's.
    return QProxyStyle::pixelMetric(metric, option, widget);
}

bool HintDuration::eventFilter(QObject* watched, QEvent* event)
{
    // isWidgetType() guarantees that the object is a QWidget, which the static_cast below relies
    // on.
    if (event->type() == QEvent::ToolTip && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        // A negative duration is Qt's default, where the time depends on the hint's length. A
        // widget that set its own non-negative duration keeps it.
        if (widget->toolTipDuration() < 0)
            widget->setToolTipDuration(kHintDurationMs);
    }
    // Always false: the tooltip event goes on to the widget, so Qt still shows the hint itself.
    return false;
}

// Colours set without a group apply to all groups. Only the disabled group is then overridden, so
// disabled text turns grey and disabled fields and buttons take the window colour.
QPalette LookPalette()
{
    // Cool greys around white pages, one quiet blue for selection and links.
    const QColor text(0x1f, 0x29, 0x33);
    const QColor window(0xf3, 0xf5, 0xf8);
    const QColor button(0xe8, 0xec, 0xf1);
    const QColor highlight(0x2f, 0x6f, 0xb8);
    const QColor disabledText(0x95, 0x9f, 0xaa);

    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(0xf0, 0xf4, 0xf9));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, QColor(0xfd, 0xfd, 0xf4));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, disabledText);
    palette.setColor(QPalette::Link, highlight);
    palette.setColor(QPalette::LinkVisited, QColor(0x5b, 0x4b, 0x9e));
    palette.setColor(QPalette::Light, Qt::white);
    palette.setColor(QPalette::Midlight, QColor(0xf7, 0xf9, 0xfb));
    palette.setColor(QPalette::Mid, QColor(0xc3, 0xcb, 0xd4));
    palette.setColor(QPalette::Dark, QColor(0x9a, 0xa5, 0xb1));
    palette.setColor(QPalette::Shadow, QColor(0x5a, 0x64, 0x70));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Base, window);
    palette.setColor(QPalette::Disabled, QPalette::Button, window);
    return palette;
}

void ApplyLook(QApplication& app)
{
    // Switching styles makes Qt reset the palette, so the style is set before the palette, not
    // after it.
    if (!qobject_cast<LookStyle*>(app.style()))
        app.setStyle(new LookStyle);
    app.setPalette(LookPalette());
    QFont font(kFontFamily, kFontPointSize);
    font.setStyleHint(QFont::SansSerif);
    app.setFont(font);
    // The filter is created as a direct child of the application, which is what this lookup finds.
    if (!app.findChild<HintDuration*>(QString(), Qt::FindDirectChildrenOnly))
        app.installEventFilter(new HintDuration(&app));
    app.setWindowIcon(ApplicationIcon());
    // The installer reads Russian: Qt's own dialogs and buttons too, and
    // numbers with the decimal comma.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // Any direct QTranslator child counts, whether or not it loaded.
    if (!app.findChild<QTranslator*>(QString(), Qt::FindDirectChildrenOnly)) {
        auto* translator = new QTranslator(&app);
        // This uses the default locale set just above, so that step must come first. For Russian
        // it looks for a file such as qtbase_ru.qm in Qt's translations directory.
        if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            app.installTranslator(translator);
    }
}

}  // namespace nodra::ui
