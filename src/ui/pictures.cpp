/*
 * Renders SVG resources into pixmaps at a requested logical size and builds the application icon
 * from six such renderings.
 */
#include "ui/pictures.h"

#include <QPainter>
#include <QSvgRenderer>

namespace nodra::ui {

QPixmap SvgPixmap(const QString& resource, QSize size, qreal devicePixelRatio)
{
    QSvgRenderer renderer(resource);
    if (!renderer.isValid())
        return {};
    // The backing store has size × ratio physical pixels. For example, 46×45 at ratio 2 gives
    // 92×90, and the ratio set next makes Qt draw it at 46×45.
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

QIcon ApplicationIcon()
{
    QIcon icon;
    for (const int side : {16, 24, 32, 48, 64, 128})
        icon.addPixmap(SvgPixmap(picture::kApplication, QSize(side, side)));
    return icon;
}

}  // namespace nodra::ui
