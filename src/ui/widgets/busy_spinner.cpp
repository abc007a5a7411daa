/*
 * Draws a ring of twelve dots whose opacity trails a moving head. A timer advances the head only
 * while the widget is shown: each tick moves step_ and repaints. paintEvent derives each dot's
 * opacity from how far that dot lies behind step_.
 */
#include "ui/widgets/busy_spinner.h"

#include <QPainter>

namespace nodra::ui {

namespace {

constexpr int kDots = 12;
constexpr int kTickMs = 80;  // a full turn in about a second
constexpr int kSide = 22;    // pixels; fits beside a push button

}  // namespace

BusySpinner::BusySpinner(QWidget* parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
    timer_.setInterval(kTickMs);
    connect(&timer_, &QTimer::timeout, this, [this] {
        step_ = (step_ + 1) % kDots;
        update();
    });
    // Because the widget starts hidden, the timer first runs on the first show.
    hide();
}

QSize BusySpinner::sizeHint() const
{
    return {kSide, kSide};
}

void BusySpinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2.0, height() / 2.0);
    // The radius follows the smaller side, so a non-square widget still gets a round ring. Each
    // dot's radius is a quarter of it, and the dots sit just inside the edge.
    const double radius = std::min(width(), height()) / 2.0;
    const double dot = radius / 4.0;
    QColor colour = palette().color(QPalette::Highlight);
    for (int i = 0; i < kDots; ++i) {
        // The dot at the head is solid; those behind it fade.
        const int age = (step_ - i + kDots) % kDots;
        colour.setAlphaF(1.0 - double(age) / kDots);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        // save and restore undo each rotation, so every dot is turned from the same upright
        // origin.
        painter.save();
        painter.rotate(360.0 * i / kDots);
        painter.drawEllipse(QPointF(0, -(radius - dot)), dot, dot);
        painter.restore();
    }
}

void BusySpinner::showEvent(QShowEvent* event)
{
    timer_.start();
    QWidget::showEvent(event);
}

void BusySpinner::hideEvent(QHideEvent* event)
{
    timer_.stop();
    QWidget::hideEvent(event);
}

}  // namespace nodra::ui
