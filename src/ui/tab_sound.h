#pragma once
// The tab sound VKLADKI_SND, played whenever the tab in front changes. It is
// played without waiting; without an audio device nothing is heard and
// nothing waits either.

#include <QObject>
#include <memory>

class QSoundEffect;

namespace nodra::ui {

inline const QString kTabSoundResource = QStringLiteral("qrc:/sounds/VKLADKI_SND.wav");

class TabSound : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~TabSound() override;

    // Starts the sound anew, also when it is still playing.
    void play();

private:
    QSoundEffect* effect_ = nullptr;  // made on first use: the audio system starts only when needed
};

}  // namespace nodra::ui
