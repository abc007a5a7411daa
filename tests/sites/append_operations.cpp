// A program recording into an archive at the same time as another: opens it
// (creating or migrating it when it is new), creates SITE unless it is
// there, appends COUNT operations to it and says how many it appended.
//   sites_append_operations LOCATION SITE COUNT

#include "sites/sql_archive.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace nodra::sites;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (arguments.size() != 4) {
        err << "usage: sites_append_operations LOCATION SITE COUNT\n";
        return 2;
    }
    const auto location = ParseArchiveLocation(arguments[1], QStringLiteral("."));
    if (const auto* error = std::get_if<QString>(&location)) {
        err << *error << '\n';
        return 1;
    }
    auto opened = OpenArchive(std::get<ArchiveLocation>(location));
    if (const auto* error = std::get_if<QString>(&opened)) {
        err << *error << '\n';
        return 1;
    }
    SiteArchive& archive = *std::get<std::unique_ptr<SiteArchive>>(opened);
    // The other program may be creating the site at this very moment.
    SiteCard card;
    card.name = arguments[2];
    archive.createSite(card);
    const auto site = archive.findSite(arguments[2]);
    if (!site.ok() || !site.value) {
        err << (site.ok() ? QStringLiteral("no site ") + arguments[2] : site.error) << '\n';
        return 1;
    }
    const int count = arguments[3].toInt();
    for (int i = 0; i < count; ++i) {
        Operation operation;
        operation.kind = OperationKind::Journal;
        operation.message = QStringLiteral("%1 #%2").arg(QCoreApplication::applicationPid()).arg(i);
        const auto appended = archive.appendOperation(site.value->id, operation);
        if (!appended.ok()) {
            err << appended.error << '\n';
            return 1;
        }
    }
    out << "appended " << count << '\n';
    return 0;
}
