// Files a reader must refuse without reading them whole: a sparse file far
// beyond any limit (it takes no space on the disk), the endless device, a
// pipe no one writes to (opening it would wait forever) and a folder.
#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QVector>

#include <sys/stat.h>

namespace obi::test {

struct FeindlicheDatei {
    const char *name;
    QString pfad;
    const char *grund; // part of the refusal's text
};

// The files in dir, named with endung (".xlsx" reaches a spreadsheet reader);
// groesse is the sparse file's size.
inline QVector<FeindlicheDatei> feindliche_dateien(const QTemporaryDir &dir, const QString &endung = {},
                                                   qint64 groesse = qint64(3) << 30)
{
    const QString gross = dir.filePath(QStringLiteral("gross") + endung);
    {
        QFile f(gross);
        if (f.open(QIODevice::WriteOnly))
            f.resize(groesse);
    }
    const QString pipe = dir.filePath(QStringLiteral("pipe") + endung);
    ::mkfifo(QFile::encodeName(pipe).constData(), 0600);
    const QString ordner = dir.filePath(QStringLiteral("ordner") + endung);
    ::mkdir(QFile::encodeName(ordner).constData(), 0700);
    const char *keine = "Keine gewöhnliche Datei";
    return {{"gross", gross, "zu groß"},
            {"geraet", QStringLiteral("/dev/zero"), keine},
            {"pipe", pipe, keine},
            {"ordner", ordner, keine}};
}

} // namespace obi::test
