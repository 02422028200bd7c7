// Plays a scale on a pseudo-terminal, for trying the weigh-in by hand:
//
//   waagensimulator [--link PFAD] GEWICHT...
//
// prints the port to name in obitrack.ini ([waage] serial=...), or makes
// PFAD a link to it, and answers every request with the next weight (the
// last one repeats; "-" stays silent). A line on stdin sets new weights.
#include "support/waagensimulator.h"

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QTextStream>

#include <cstdio>
#include <unistd.h>

namespace {

void setzen(obi::test::Waagensimulator &waage, const QStringList &gewichte)
{
    QList<QByteArray> antworten;
    for (const QString &g : gewichte)
        antworten << (g == QStringLiteral("-") ? QByteArray() : obi::test::Waagensimulator::antwort(qPrintable(g)));
    if (antworten.isEmpty())
        return;
    waage.immer(antworten.takeLast());
    waage.antworten(antworten);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    QString link;
    if (args.size() >= 2 && args.first() == QStringLiteral("--link")) {
        link = args.at(1);
        args = args.mid(2);
    }
    obi::test::Waagensimulator waage;
    if (!waage.bereit()) {
        std::fprintf(stderr, "Kein Pseudo-Terminal\n");
        return 1;
    }
    setzen(waage, args.isEmpty() ? QStringList {QStringLiteral("72,5")} : args);
    if (!link.isEmpty()) {
        QFile::remove(link);
        if (!QFile::link(waage.port(), link)) {
            std::fprintf(stderr, "Link %s nicht angelegt\n", qPrintable(link));
            return 1;
        }
    }
    QTextStream(stdout) << waage.port() << Qt::endl;

    QSocketNotifier eingabe(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&eingabe, &QSocketNotifier::activated, &app, [&] {
        char zeile[256];
        const ssize_t n = ::read(STDIN_FILENO, zeile, sizeof zeile - 1);
        if (n <= 0) {
            eingabe.setEnabled(false); // stdin closed: keep answering
            return;
        }
        setzen(waage, QString::fromLocal8Bit(zeile, int(n)).simplified().split(u' ', Qt::SkipEmptyParts));
    });
    const int rc = QCoreApplication::exec();
    if (!link.isEmpty())
        QFile::remove(link);
    return rc;
}
