// What a command on a settings file is held against: a program on Qt Core
// alone that starts, reads the file line by line and ends.
//
//   bench_core_reader FILE

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    int lines = 0;
    while (!file.atEnd()) {
        file.readLine();
        ++lines;
    }
    std::printf("%d\n", lines);
    return 0;
}
