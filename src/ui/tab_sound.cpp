#include "ui/tab_sound.h"

#include <QSoundEffect>
#include <QUrl>

namespace nodra::ui {

namespace {
constexpr float kTabSoundVolume = 0.6f;  // a soft tick beside the system's sounds
}

TabSound::~TabSound() = default;

void TabSound::play()
{
    if (!effect_) {
        effect_ = new QSoundEffect(this);
        effect_->setSource(QUrl(kTabSoundResource));
        effect_->setVolume(kTabSoundVolume);
    }
    effect_->stop();
    effect_->play();
}

}  // namespace nodra::ui
