#pragma once
// A panel filled with a vertical gradient between two colours, with a thin
// rounded border; the loops tab paints a loop's panels with the loop's
// colours while the loop is enabled.

#include <QColor>
#include <QFrame>

namespace nodra::ui {

class GradientPanel : public QFrame {
    Q_OBJECT
public:
    explicit GradientPanel(QWidget* parent = nullptr);

    void setColors(const QColor& top, const QColor& bottom);
    QColor top() const { return top_; }
    QColor bottom() const { return bottom_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor top_ = Qt::white;
    QColor bottom_ = Qt::white;
};

}  // namespace nodra::ui
