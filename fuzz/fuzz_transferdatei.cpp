// libFuzzer target: the transfer file reader on arbitrary bytes. Besides
// crashes, hangs and sanitizer reports it checks what callers rely on: a read
// either fails with a line number and no records, or every record has
// exactly the fields of its kind, each fitting its column.
#include "exchange/transferformat.h"

#include "core/basis.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

namespace {

void pruefen(bool bedingung)
{
    if (!bedingung)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *daten, std::size_t groesse)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(daten), qsizetype(groesse));
    const obi::TransferLesen r = obi::transfer_lesen(bytes);
    if (!r.ok) {
        pruefen(r.datei.saetze.isEmpty());
        pruefen(r.zeile >= 1);
        pruefen(!r.fehler.isEmpty());
        return 0;
    }
    int vorige = 0;
    for (const obi::TransferSatz &s : r.datei.saetze) {
        const auto &def = obi::transfer_felder(s.art);
        pruefen(s.zeile > vorige);
        vorige = s.zeile;
        pruefen(s.felder.size() == def.size());
        for (qsizetype i = 0; i < def.size(); ++i) {
            const QString &f = s.felder.at(i);
            pruefen(!f.contains(u';') && !f.contains(u'\n') && !f.contains(u'\r'));
            if (def.at(i).typ == 'T')
                pruefen(obi::sql_maskieren(f).size() <= def.at(i).laenge);
            else if (def.at(i).typ == 'I' && !f.isEmpty()) {
                bool ok = false;
                f.toInt(&ok);
                pruefen(ok);
            }
        }
    }
    return 0;
}
