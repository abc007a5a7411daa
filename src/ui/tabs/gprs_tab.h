#pragma once
// The "GPRS" tab (TabSheet1): the communicator's settings as the installer
// edits them, its progress bar, and its four buttons: read from and write to
// the panel, open and save a communicator settings file.

#include "gprs/gprs_state.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace nodra::ui {

class GprsTab : public QWidget {
    Q_OBJECT
public:
    explicit GprsTab(QWidget* parent = nullptr);

    // The object number goes in before the keep-alive message, so that the
    // message loaded wins over the one the object number's rule makes.
    void load(const gprs::GprsState& state);
    gprs::GprsState state() const;

    // ProgressbarWrite: a sequence may make more exchanges than its maximum,
    // so the bar stays full past it.
    void showProgress(const gprs::GprsProgress& progress);

Q_SIGNALS:
    void readRequested();   // ButtonRead "Прочитать GPRS с прибора"
    void writeRequested();  // ButtonWrite "Записать GPRS в прибор"
    // PNGButton_Open / PNGButton_Save: the file the installer chose; the file
    // itself is that name in the program's folder (gprs::CommunicatorFilePath).
    void openRequested(const QString& chosen);
    void saveRequested(const QString& chosen);

private:
    struct ServerFields {
        QLineEdit* entry;      // AdvEdit_Sim<s>Serv<n>
        QLineEdit* localPort;  // AdvEdit_LocalPortSim<s>Serv<n>
    };

    QWidget* buildObjectGroup();
    QWidget* buildKeepAliveGroup();
    QWidget* buildSimGroup(int sim);
    QWidget* buildAlternativeNumber();

    QPushButton* ButtonRead;
    QPushButton* ButtonWrite;
    QPushButton* PNGButton_Open;
    QPushButton* PNGButton_Save;
    QLineEdit* AdvEdit_Object;
    QComboBox* sComboBox_ChProtocol;
    QLineEdit* AdvEdit_TestPer;
    QLineEdit* AdvEdit_TestHou;
    QLineEdit* AdvEdit_TestMin;
    QCheckBox* sCheckBoxVerConn;
    QCheckBox* CheckEnTst;
    QLineEdit* EDIT_Test;
    QLineEdit* AdvEditHeartHexSufix;
    QLineEdit* EDIT_TestPer;
    std::array<QLineEdit*, gprs::kSimCount> accessPoints_;  // AdvEdit_POINT_1, AdvEdit_POINT_2
    std::array<std::array<ServerFields, gprs::kServersPerSim>, gprs::kSimCount> servers_;
    QLineEdit* AdvEditNomerAlter;
    QProgressBar* ProgressbarWrite;
    gprs::GprsProgress progress_;  // as last shown, before clamping
};

}  // namespace nodra::ui
