/*
 * Gives the fuzz targets their shared machinery. InputFile puts the input where the loaders can
 * read it. StartedSession builds one session on a simulated port and starts it on the first call
 * only. OpenInput resets that session's image to the factory image, runs one open operation on the
 * input file, and records whether the image and the form came through unchanged. RequireHexImage
 * walks every block that config::Blocks lists and aborts the run on the first block holding
 * non-hex text.
 */
#include "fuzz_support.h"

#include "base/hex.h"
#include "config/defaults.h"

#include "sim/sim_port.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace nodra::fuzz {

QString InputFile(const QByteArray& bytes, const char* extension)
{
    // One file per process, named by its pid and the extension the loader expects, so parallel
    // fuzzing jobs do not share a file; Truncate makes each input replace the last one.
    const QString path = QDir::tempPath() + QStringLiteral("/nodra-fuzz-%1%2").arg(getpid()).arg(QLatin1String(extension));
    QFile file(path);
    Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size(),
            "the input file can be written");
    return path;
}

void RequireHexImage(const config::ConfigImage& image, const char* after)
{
    for (const config::BlockInfo& info : config::Blocks()) {
        const QString text = image.block(info.address);
        if (!base::IsHexText(text)) {
            std::fprintf(stderr, "fuzz: after %s, block %s holds \"%s\"\n", after,
                         qPrintable(config::AddressText(info.address)), qPrintable(text));
            std::abort();
        }
    }
}

session::Session& StartedSession()
{
    static sim::SimPort port;
    // Function statics live for the whole process: the port and session are built on the first
    // call, and the lambda runs Start only then, so every later input reuses the one started
    // session.
    static session::Session session(port);
    static const bool started = [] {
        QuietView view;
        session::Start(session, QDir::tempPath(), view);
        return true;
    }();
    (void)started;
    return session;
}

Opened OpenInput(const QByteArray& bytes, const char* extension, OpenOperation open)
{
    const QString path = InputFile(bytes, extension);
    session::Session& session = StartedSession();
    const config::ConfigImage factory = config::FactoryImage();
    // Each input starts from the factory image, so what an earlier input left in the shared
    // session does not decide whether this one kept the image.
    session.image() = factory;
    Opened opened;
    opened.form = session.startForm();
    QuietView view;
    opened.done = open(session, path, view, opened.form);
    // Compared after the open, because the rule checked is that a refused file leaves both the
    // image and the form as they were.
    opened.imageKept = session.image() == factory;
    opened.formKept = opened.form == session.startForm();
    return opened;
}

}  // namespace nodra::fuzz
