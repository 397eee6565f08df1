#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Ephemora"));
    QCoreApplication::setApplicationVersion(QStringLiteral(EPHEMORA_VERSION));
    return 0;
}
