#include "session/recording.h"

#include "config/settings_file.h"
#include "sites/sql_archive.h"

#include <QDateTime>

namespace nodra::session {

QString OpenSessionArchive(Session& session, const QString& database, bool off)
{
    if (off) {
        session.setArchive(nullptr);
        return {};
    }
    const auto location = sites::ParseArchiveLocation(database, session.dataFolder());
    if (const QString* problem = std::get_if<QString>(&location)) {
        session.setArchive(nullptr, *problem);
        return *problem;
    }
    auto opened = sites::OpenArchive(std::get<sites::ArchiveLocation>(location));
    if (QString* problem = std::get_if<QString>(&opened)) {
        session.setArchive(nullptr, *problem);
        return *problem;
    }
    session.setArchive(std::move(std::get<std::unique_ptr<sites::SiteArchive>>(opened)));
    return {};
}

QString ObjectNumberOf(const config::FormState& form)
{
    return form.numbers.telephones[0].objectNumber;
}

QString DeviceCodeOf(const config::FormState& form)
{
    return QStringList(form.parameters.deviceCode.begin(), form.parameters.deviceCode.end()).join(u'.');
}

QString RecordReadAll(Session& session, const config::FormState& form, const QString& message)
{
    sites::SiteArchive* archive = session.archive();
    if (!archive || !session.currentSite())
        return {};
    sites::Site site = *session.currentSite();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const sites::Stored<qint64> snapshot = archive->addSnapshot(
        site.id, sites::SnapshotSource::Read, {config::SettingsFileBytes(session.image()), {}, {}}, now);
    if (!snapshot.ok())
        return kNotArchived.arg(snapshot.error);
    sites::Operation operation;
    operation.time = now;
    operation.kind = sites::OperationKind::Read;
    operation.message = message;
    operation.snapshot = snapshot.value;
    if (const auto appended = archive->appendOperation(site.id, operation); !appended.ok())
        return kNotArchived.arg(appended.error);
    site.card.objectNumber = ObjectNumberOf(form);
    site.card.deviceCode = DeviceCodeOf(form);
    site.card.panelAddress = session.link().deviceAddress();
    site.card.panelSpeed = session.port().baudRate();
    site.card.port = session.port().portName();
    if (const auto updated = archive->updateSite(site.id, site.card); !updated.ok())
        return kNotArchived.arg(updated.error);
    session.setCurrentSite(site);
    return {};
}

}  // namespace nodra::session
