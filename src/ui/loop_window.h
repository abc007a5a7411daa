#pragma once
// The loop extended settings window: the kind of one loop, the
// current levels between its states and the counters the panel needs before
// it accepts a state. It edits the configuration image directly through the
// loop extended model; nothing reaches the panel until write-all.

#include "base/conversion_error.h"
#include "config/image.h"
#include "config/loop_extended.h"

#include <QDialog>
#include <QTimer>
#include <array>
#include <optional>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;

namespace nodra::ui {

class LoopWindow : public QDialog {
    Q_OBJECT
public:
    // The window edits this image, owned elsewhere, for as long as it lives.
    explicit LoopWindow(config::ConfigImage& image, QWidget* parent = nullptr);

    // Fills the window for loop n (1-4) from the image as it is now. Blocks
    // of the loop that cannot be read are returned and change nothing.
    std::optional<base::ConversionError> load(int loop);
    // "Дополнительно...": fills the window and shows it modally with its
    // fade; a loop that cannot be read is reported instead.
    void openLoop(int loop);

    // "OK": the window's values into the image, then close. "Отмена" and
    // Esc close without a change.
    void accept() override;

    const config::LoopExtendedModel& model() const { return model_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct BarControls {
        QLabel* caption;
        QSlider* bar;
        QLabel* value;
    };

    QWidget* kindFrame(QCheckBox* kind, std::initializer_list<config::LoopBar> bars);
    QGroupBox* barGroup(const QString& title, std::initializer_list<config::LoopBar> bars);
    void addBarRows(QGridLayout* grid, std::initializer_list<config::LoopBar> bars);
    void setAlternating(bool alternating);
    void moveBar(config::LoopBar bar, int position);
    // Every control from the model, without running the controls' own rules.
    void showModel();
    void fadeStep();

    config::ConfigImage& image_;
    config::LoopExtendedModel model_;
    bool showing_ = false;  // the controls are being set from the model

    QCheckBox* RzCheckBox2;  // "Резестивный"
    QCheckBox* RzCheckBox1;  // "Знакопеременный"
    std::array<BarControls, config::kLoopBarCount> bars_{};  // in the order of config::LoopBar
    QLabel* Label35;                 // "Текущая норма ..."
    QPushButton* AdvGlowButton1;     // "OK"
    QPushButton* AdvGlowButton2;     // "Отмена"

    QTimer fade_;
    int opacity_ = 0;  // 0 transparent to 255 opaque
};

}  // namespace nodra::ui
