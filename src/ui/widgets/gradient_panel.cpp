/*
 * Paints the panel as a rounded rectangle filled from top_ at the top to bottom_ at the bottom,
 * outlined in a darker shade of bottom_. setColors repaints as soon as the colours change.
 */
#include "ui/widgets/gradient_panel.h"

#include <QLinearGradient>
#include <QPainter>

namespace nodra::ui {

namespace {

constexpr qreal kCornerRadius = 4;
constexpr int kBorderDarker = 130;  // the border: the lower colour, a little darker

}  // namespace

GradientPanel::GradientPanel(QWidget* parent) : QFrame(parent) {}

void GradientPanel::setColors(const QColor& top, const QColor& bottom)
{
    top_ = top;
    bottom_ = bottom;
    update();
}

void GradientPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, height());
    fill.setColorAt(0, top_);
    fill.setColorAt(1, bottom_);
    painter.setBrush(fill);
    painter.setPen(bottom_.darker(kBorderDarker));
    // The half-pixel inset keeps the one-pixel border inside the widget, so the edges do not cut
    // it off.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius, kCornerRadius);
}

}  // namespace nodra::ui
