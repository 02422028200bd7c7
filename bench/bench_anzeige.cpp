// Scoreboard: key press to finished frame at 1920×1080 (offscreen), and the
// fight clock over a simulated 10-minute fight with random stops.
#include "core/meldungen.h"
#include "scoreboard/anzeigetafel.h"
#include "scoreboard/gui/anzeigeflaeche.h"
#include "scoreboard/gui/frmmainanzeige.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The board shows no message boxes while it is measured.
class StillerMelder final : public obi::Melder
{
public:
    void zeige(const QString &, QChar, const QString &) override { }
    bool frage(const QString &) override { return true; }
};

struct Tafel {
    obi::HandTakt takt;
    std::unique_ptr<obi::TfrmMainAnzeige> w;

    Tafel()
    {
        w = std::make_unique<obi::TfrmMainAnzeige>(nullptr, &takt);
        obi::KampfDaten k;
        k.ak = QStringLiteral("Männer");
        k.gewk = QStringLiteral("-81");
        k.name_b = QStringLiteral("Mustermann, Maximilian");
        k.verein_b = QStringLiteral("JC Mustertal/BAY");
        k.name_w = QStringLiteral("Beispiel, Bernd");
        k.verein_w = QStringLiteral("TSV Beispielstadt/NRW");
        k.kampfzeit = 240;
        w->tafel().kampf_setzen(k);
        w->resize(1920, 1080);
        w->show();
        w->flaeche()->resize(1920, 1080);
        QCoreApplication::processEvents();
    }

    // Yuko for B and its take-back in turn, so the board stays the same size.
    void taste(bool zurueck)
    {
        QKeyEvent e(QEvent::KeyPress, zurueck ? Qt::Key_section : Qt::Key_3,
                    zurueck ? Qt::ShiftModifier : Qt::NoModifier, zurueck ? QStringLiteral("§") : QStringLiteral("3"));
        QCoreApplication::sendEvent(w.get(), &e);
    }
};

void BM_TasteBisBild(benchmark::State &state)
{
    Tafel t;
    QImage bild(1920, 1080, QImage::Format_RGB32);
    bool zurueck = false;
    for (auto _ : state) {
        t.taste(zurueck);
        zurueck = !zurueck;
        // The finished frame: the whole board drawn into a 1920×1080 picture.
        QPainter p(&bild);
        t.w->render(&p);
        p.end();
        benchmark::DoNotOptimize(bild.constBits());
    }
    state.SetLabel("Taste bis fertiges Bild, 1920x1080");
}
BENCHMARK(BM_TasteBisBild)->Unit(benchmark::kMillisecond);

// Ten minutes of fighting with random stops in uneven timer steps: the shown
// time must equal the elapsed running time to the second.
void BM_Uhr10Minuten(benchmark::State &state)
{
    qint64 abweichung = 0;
    for (auto _ : state) {
        obi::HandTakt takt;
        obi::Anzeigetafel tafel(takt);
        obi::KampfDaten k;
        k.kampfzeit = 3600;
        tafel.kampf_setzen(k);
        QRandomGenerator zufall(42);
        qint64 gelaufen = 0;
        qint64 verstrichen = 0;
        while (verstrichen < 600'000) {
            tafel.taste(obi::Taste::Uhr);
            qint64 lauf = zufall.bounded(1, 9000);
            gelaufen += lauf;
            verstrichen += lauf;
            while (lauf > 0) {
                const qint64 schritt = qMin<qint64>(lauf, zufall.bounded(1, 250));
                takt.vor(schritt);
                lauf -= schritt;
                tafel.tick();
            }
            tafel.taste(obi::Taste::Uhr);
            const qint64 pause = zufall.bounded(0, 3000);
            takt.vor(pause);
            verstrichen += pause;
        }
        // One more millisecond of running completes a second that ended exactly on a stop.
        tafel.taste(obi::Taste::Uhr);
        takt.vor(1);
        tafel.tick();
        abweichung = tafel.kampfzeit_verstrichen() - gelaufen / 1000;
        benchmark::DoNotOptimize(abweichung);
    }
    state.counters["abweichung_s"] = double(abweichung);
}
BENCHMARK(BM_Uhr10Minuten)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    StillerMelder melder;
    obi::setze_melder(&melder);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    obi::setze_melder(nullptr);
    return 0;
}
