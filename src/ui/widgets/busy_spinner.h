#pragma once
// A small spinning indicator for short exchanges that have no busy window
// (the clock's "Прочитать" / "Записать"): a ring of dots that turns while it
// is shown. Hidden until shown; it keeps its place in a layout when hidden.

#include <QTimer>
#include <QWidget>

namespace nodra::ui {

class BusySpinner : public QWidget {
    Q_OBJECT
public:
    explicit BusySpinner(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer timer_;
    int step_ = 0;
};

}  // namespace nodra::ui
