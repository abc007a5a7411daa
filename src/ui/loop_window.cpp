/*
 * A modal tool dialog that edits one loop's extended settings through config::LoopExtendedModel.
 * It has ten sliders, each with a caption and a value label built from kBarForms, two check boxes
 * for the loop's kind, and a label with the current norm. Every user change goes to the model
 * first, and then showModel rewrites every control from the model. The showing_ flag stops the
 * signals that showModel itself raises from coming back in. openLoop loads the loop from the image
 * and runs the dialog only if loading succeeded. accept writes the model back to the image, and
 * each showing centres the window and fades it in.
 */
#include "ui/loop_window.h"

#include "base/conversion_error.h"
#include "ui/widgets/controls.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QVBoxLayout>

namespace nodra::ui {

namespace {

using config::LoopBar;

// Fixed client size: setFixedSize stops the layout from resizing the dialog.
constexpr QSize kClientSize(719, 484);
// The fade: opacity rises by 35 of 255 every 50 ms and stops just short of opaque.
constexpr int kFadeIntervalMs = 50;
// Trace of the fade: the opacity goes 35, 70, 105, 140, 175, 210, 245. At 245 it reaches
// kFadeDone, so it is set to 250 and the timer stops. That is seven ticks, about 350 ms, ending at
// 250/255 opacity.
constexpr int kFadeStep = 35;
constexpr int kFadeDone = 240;
constexpr int kFadeFinal = 250;
constexpr int kFullOpacity = 255;
constexpr int kSectionSpacing = 12;
constexpr int kRowSpacing = 12;  // between the bars of a kind
// The widest value a bar's label shows.
const QString kWidestValue = QStringLiteral("28,0 мА");

// One entry per slider: the object names of the slider and its value label, the visible caption,
// and an optional accessible name. The accessible name tells apart bars whose captions are the
// same.
struct BarForm {
    const char* bar;
    const char* value;
    // Stored as UTF-16 literals so that QString::fromUtf16 reads the Cyrillic text directly.
    const char16_t* caption;
    const char16_t* accessibleName;  // where two bars share a caption
};

// In the order of config::LoopBar.
constexpr std::array<BarForm, config::kLoopBarCount> kBarForms = {{
    {"RzTrackBar7", "Label1", u"Период импульса проверки", nullptr},
    {"AdvTrackBar1", "Label14", u"Счетчик обрыва", u"Счетчик обрыва знакопеременного шлейфа"},
    {"AdvTrackBar2", "Label19", u"Ток обрыва", nullptr},
    {"AdvTrackBar3", "Label20", u"Счетчик обрыва", u"Счетчик обрыва резестивного шлейфа"},
    {"AdvTrackBar4", "Label15", u"КЗ", u"Уровень КЗ"},
    {"AdvTrackBar5", "Label16", u"Максимальная норма", nullptr},
    {"AdvTrackBar8", "Label17", u"Пож.Р", nullptr},
    {"AdvTrackBar9", "Label18", u"Пож.2", nullptr},
    {"AdvTrackBar6", "Label21", u"КЗ", u"Счетчик КЗ"},
    {"AdvTrackBar7", "Label22", u"Пож.Р и/или Пож.2", nullptr},
}};

const QString kNote = QStringLiteral("Пользователь может изменить только период\n"
                                     "проверки \"знакопеременного\" обрыва. \n"
                                     "Период проверки всех остальных состояний ШС \n"
                                     "фиксировано - 100 мс");

}  // namespace

LoopWindow::LoopWindow(config::ConfigImage& image, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      image_(image)
{
    setObjectName(QStringLiteral("Form3"));
    setModal(true);
    setFixedSize(kClientSize);

    // The index i stands for both the kBarForms entry and the LoopBar value. This holds only
    // because kBarForms follows the LoopBar order.
    for (size_t i = 0; i < bars_.size(); ++i) {
        const BarForm& form = kBarForms[i];
        auto* bar = NewTrackBar(QLatin1String(form.bar), model_.range(LoopBar(i)));
        bars_[i] = {CaptionFor(bar, QString::fromUtf16(form.caption)), bar,
                    NewValueLabel(QLatin1String(form.value), kWidestValue)};
        if (form.accessibleName)
            bar->setAccessibleName(QString::fromUtf16(form.accessibleName));
        // i is captured by value so that each slider reports its own bar. Changes made by
        // showModel arrive here too and are dropped there.
        connect(bar, &QSlider::valueChanged, this, [this, i](int position) { moveBar(LoopBar(i), position); });
    }

    RzCheckBox2 = Named<QCheckBox>(QStringLiteral("RzCheckBox2"), QStringLiteral("Резестивный"));
    RzCheckBox1 = Named<QCheckBox>(QStringLiteral("RzCheckBox1"), QStringLiteral("Знакопеременный"));
    // The two boxes mirror each other. Clicking "Знакопеременный" on calls setAlternating(true),
    // and showModel then unchecks "Резестивный". That box's toggled(false) would also ask for
    // alternating, but it is ignored because showing_ is set.
    connect(RzCheckBox2, &QCheckBox::toggled, this, [this](bool checked) { setAlternating(!checked); });
    connect(RzCheckBox1, &QCheckBox::toggled, this, [this](bool checked) { setAlternating(checked); });

    Label35 = Named<QLabel>(QStringLiteral("Label35"));
    auto* note = new QLabel(kNote);

    AdvGlowButton1 = Named<QPushButton>(QStringLiteral("AdvGlowButton1"), QStringLiteral("OK"));
    AdvGlowButton2 = Named<QPushButton>(QStringLiteral("AdvGlowButton2"), QStringLiteral("Отмена"));
    AdvGlowButton1->setDefault(true);
    connect(AdvGlowButton1, &QPushButton::clicked, this, &LoopWindow::accept);
    connect(AdvGlowButton2, &QPushButton::clicked, this, &LoopWindow::reject);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(AdvGlowButton1, QDialogButtonBox::AcceptRole);
    buttons->addButton(AdvGlowButton2, QDialogButtonBox::RejectRole);

    auto* kinds = new QHBoxLayout;
    // Each frame takes the two bars that belong to its kind, laid out under its check box.
    kinds->addWidget(kindFrame(RzCheckBox2, {LoopBar::BreakCurrent, LoopBar::ResistiveBreaks}));
    kinds->addWidget(kindFrame(RzCheckBox1, {LoopBar::CheckPeriod, LoopBar::AlternatingBreaks}));
    // Levels and counters as upright bars side by side, so that the order of
    // the levels shows at a glance; the loop's present current below them.
    auto* groups = new QHBoxLayout;  // takes the spare height
    // A stretch of 2:1 against the counters gives the four level bars about the same column width
    // as the two counter bars.
    groups->addWidget(barGroup(QStringLiteral("Уровни состояний"),
                               {LoopBar::ShortLevel, LoopBar::MaxNorm, LoopBar::FireLevel, LoopBar::Fire2Level}),
                      2);
    groups->addWidget(barGroup(QStringLiteral("Счетчики"), {LoopBar::ShortCounter, LoopBar::FireCounter}), 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(note, 0, Qt::AlignBottom);
    bottom->addStretch();
    bottom->addWidget(buttons, 0, Qt::AlignBottom);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(kSectionSpacing);
    layout->addLayout(kinds);
    // The groups row alone takes the spare height, so the vertical sliders grow while the other
    // rows keep their natural height.
    layout->addLayout(groups, 1);
    layout->addWidget(Label35);
    layout->addLayout(bottom);

    // The timer is only set up here; showEvent starts it each time the window is shown.
    fade_.setInterval(kFadeIntervalMs);
    connect(&fade_, &QTimer::timeout, this, &LoopWindow::fadeStep);
    // Shows the model's starting state, so the controls are consistent even before any load().
    showModel();
}

QWidget* LoopWindow::kindFrame(QCheckBox* kind, std::initializer_list<LoopBar> bars)
{
    auto* frame = new QGroupBox;
    auto* grid = new QGridLayout(frame);
    // The kind's check box spans the caption, slider and value columns of row 0.
    grid->addWidget(kind, 0, 0, 1, 3);
    addBarRows(grid, bars);
    return frame;
}

QGroupBox* LoopWindow::barGroup(const QString& title, std::initializer_list<LoopBar> bars)
{
    auto* group = new QGroupBox(title);
    auto* grid = new QGridLayout(group);
    // Row 1 holds the sliders; stretching it lets the vertical sliders take the group's height.
    grid->setRowStretch(1, 1);
    int column = 0;
    for (LoopBar bar : bars) {
        const BarControls& controls = bars_[size_t(bar)];
        controls.bar->setOrientation(Qt::Vertical);
        grid->addWidget(controls.caption, 0, column, Qt::AlignHCenter);
        grid->addWidget(controls.bar, 1, column, Qt::AlignHCenter);
        grid->addWidget(controls.value, 2, column, Qt::AlignHCenter);
        controls.value->setAlignment(Qt::AlignCenter);
        // Equal column stretch keeps the bars of one group evenly spread.
        grid->setColumnStretch(column++, 1);
    }
    return group;
}

void LoopWindow::addBarRows(QGridLayout* grid, std::initializer_list<LoopBar> bars)
{
    // Only the slider column widens; the caption and value columns keep their size.
    grid->setColumnStretch(1, 1);
    grid->setVerticalSpacing(kRowSpacing);
    for (LoopBar bar : bars) {
        const BarControls& controls = bars_[size_t(bar)];
        // After the check box sits in row 0, rowCount() is 1, so the first bar goes to row 1 and
        // the second to row 2.
        const int row = grid->rowCount();
        grid->addWidget(controls.caption, row, 0);
        grid->addWidget(controls.bar, row, 1);
        grid->addWidget(controls.value, row, 2);
    }
}

std::optional<base::ConversionError> LoopWindow::load(int loop)
{
    // On an error the title and the controls are left as they were.
    if (auto error = model_.open(image_, loop))
        return error;
    setWindowTitle(model_.caption());
    showModel();
    return std::nullopt;
}

void LoopWindow::openLoop(int loop)
{
    if (const auto error = load(loop)) {
        // The message box is parented to the dialog's parent, because the dialog itself is not
        // shown yet.
        QMessageBox::critical(parentWidget(), QStringLiteral("Информация"), error->message());
        return;
    }
    // Blocks until OK, Отмена or Esc. Only accept() touches the image.
    exec();
}

void LoopWindow::accept()
{
    // The image changes only here. Cancelling leaves it as it was, even after many edits.
    model_.apply(image_);
    QDialog::accept();
}

void LoopWindow::setAlternating(bool alternating)
{
    // Drops the toggles that come from showModel's own setChecked calls.
    if (showing_)
        return;
    model_.setAlternating(alternating);
    showModel();
}

void LoopWindow::moveBar(LoopBar bar, int position)
{
    if (showing_)
        return;
    model_.setPosition(bar, position);
    // A redraw of everything, because moving one bar may change the ranges, values, labels or
    // enabled state of others in the model.
    showModel();
}

void LoopWindow::showModel()
{
    showing_ = true;
    RzCheckBox1->setChecked(model_.alternating());
    RzCheckBox2->setChecked(!model_.alternating());
    for (size_t i = 0; i < bars_.size(); ++i) {
        const LoopBar bar = LoopBar(i);
        const BarControls& controls = bars_[i];
        // The range is set before the value, because QSlider clamps a value to its current range.
        controls.bar->setRange(model_.range(bar).min, model_.range(bar).max);
        controls.bar->setValue(model_.position(bar));
        controls.value->setText(model_.label(bar));
        for (QWidget* control : {static_cast<QWidget*>(controls.caption), static_cast<QWidget*>(controls.bar),
                                 static_cast<QWidget*>(controls.value)})
            control->setEnabled(model_.enabled(bar));
    }
    Label35->setText(model_.currentNorm());
    showing_ = false;
}

// The window is centred on its screen after the base show and starts transparent. The opacity is
// reset on every show, so each exec fades in again.
void LoopWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (const QScreen* shown = screen())
        move(shown->availableGeometry().center() - rect().center());
    opacity_ = 0;
    setWindowOpacity(0);
    fade_.start();
}

void LoopWindow::fadeStep()
{
    opacity_ += kFadeStep;
    if (opacity_ >= kFadeDone) {
        opacity_ = kFadeFinal;
        fade_.stop();
    }
    setWindowOpacity(qreal(opacity_) / kFullOpacity);
}

}  // namespace nodra::ui
