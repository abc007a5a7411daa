// Runs a fuzz target over files: each argument is a file or a folder of them.

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// Feeds one file's whole contents to the target. Returns 1 for an input replayed and -1 when the
// file cannot be opened, which makes main stop at once with status 1.
int Replay(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "replay: cannot read %s\n", qPrintable(path));
        return -1;
    }
    const QByteArray bytes = file.readAll();
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    int inputs = 0;
    for (int i = 1; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        const QFileInfo info(path);
        if (!info.exists())
            continue;  // a target without regressions yet
        // A folder gives its files, hidden ones included, in name order and without subfolders; a
        // single file stands alone.
        const QStringList files = info.isDir()
            ? QDir(path).entryList(QDir::Files | QDir::Hidden, QDir::Name)
            : QStringList{info.fileName()};
        for (const QString& name : files) {
            const int replayed = Replay(info.isDir() ? QDir(path).filePath(name) : path);
            if (replayed < 0)
                return 1;
            inputs += replayed;
        }
    }
    std::printf("replayed %d inputs\n", inputs);
    // Status 1 when nothing at all was replayed, so a run over paths that held no inputs does not
    // pass as a success.
    return inputs > 0 ? 0 : 1;
}
