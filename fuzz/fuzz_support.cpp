#include "fuzz_support.h"

#include "config/conversion.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace nodra::fuzz {

QString InputFile(const QByteArray& bytes, const char* extension)
{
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
        if (!config::IsHexText(text)) {
            std::fprintf(stderr, "fuzz: after %s, block %s holds \"%s\"\n", after,
                         qPrintable(config::AddressText(info.address)), qPrintable(text));
            std::abort();
        }
    }
}

}  // namespace nodra::fuzz
