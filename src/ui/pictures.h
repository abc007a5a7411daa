#pragma once
// Our own pictures from the resources (resources/*.qrc): icons of the command
// column, the message window's three pictures, the logo and the window icon.

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace nodra::ui {

namespace picture {
inline const QString kSoundReset = QStringLiteral(":/icons/sound-reset.svg");
inline const QString kDeviceReset = QStringLiteral(":/icons/device-reset.svg");
inline const QString kHelp = QStringLiteral(":/icons/help.svg");
inline const QString kPrint = QStringLiteral(":/icons/print.svg");
inline const QString kExit = QStringLiteral(":/icons/exit.svg");
inline const QString kAbout = QStringLiteral(":/icons/about.svg");
inline const QString kRestore = QStringLiteral(":/icons/restore.svg");
inline const QString kSites = QStringLiteral(":/icons/sites.svg");
inline const QString kApplication = QStringLiteral(":/icons/app-icon.svg");
inline const QString kInformation = QStringLiteral(":/pictures/information.svg");
inline const QString kError = QStringLiteral(":/pictures/error.svg");
inline const QString kConfirmation = QStringLiteral(":/pictures/confirmation.svg");
inline const QString kLogo = QStringLiteral(":/logo/logo.svg");
}  // namespace picture

// The SVG drawn at this size (in device-independent pixels), sharp on a
// high-density screen too; a null pixmap when the resource is missing.
QPixmap SvgPixmap(const QString& resource, QSize size, qreal devicePixelRatio = 1.0);

QIcon ApplicationIcon();

}  // namespace nodra::ui
