// The weight of the report a user mails: the example project's (4 rooms, default views, data
// sheets) and a 30-room project's built from the example's rooms, through the report command under
// xvfb-run. Counters: the file's size in MB, the pictures it stores and the pages drawing them, and
// the seconds of each step kind (numbered pictures, views, room pages, data sheets, merge).

// qpdf: no PointerHolder, std::shared_ptr only.
#define POINTERHOLDER_TRANSITION 4

#include "../ContexteBench.h"
#include "shell/RapportLigneCommande.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <set>

namespace {

// The example's rooms repeated until the project holds `salles` rooms, all in the first building,
// each copy named apart. Empty when the example cannot be read.
QString ProjetDeSalles(const QString& dossier, int salles)
{
    QFile f(QStringLiteral(QUILMO_SOURCE_DIR "examples/projet_exemple.qm3d"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString xml = QString::fromUtf8(f.readAll());
    QStringList locaux;
    for (qsizetype debut = xml.indexOf(QLatin1String("<local>")); debut >= 0;
         debut = xml.indexOf(QLatin1String("<local>"), debut + 1)) {
        const qsizetype fin = xml.indexOf(QLatin1String("</local>"), debut);
        if (fin < 0)
            return {};
        locaux << xml.mid(debut, fin + 8 - debut);
    }
    if (locaux.isEmpty() || salles < locaux.size())
        return {};
    QString copies;
    for (int i = int(locaux.size()); i < salles; ++i) {
        QString l = locaux[i % locaux.size()];
        const qsizetype nom = l.indexOf(QLatin1String("</nomlocal>"));
        l.insert(nom, QStringLiteral(" %1").arg(i + 1));
        // a little longer than the room it copies, so that its pictures are its own (identical
        // pictures would be stored once and flatter the figure)
        const qsizetype debutL = l.indexOf(QLatin1String("<longueur>")) + 10;
        const qsizetype finL = l.indexOf(QLatin1String("</longueur>"));
        if (debutL >= 10 && finL > debutL) {
            const double longueur = l.mid(debutL, finL - debutL).replace(u',', u'.').toDouble() + 0.1 * (i + 1);
            l.replace(debutL, finL - debutL, QString::number(longueur, 'f', 2).replace(u'.', u','));
        }
        copies += QStringLiteral("\n        ") + l;
    }
    // after the first building's last room
    const qsizetype finBatiment = xml.indexOf(QLatin1String("</local>"), xml.indexOf(locaux[locaux.size() > 1 ? 1 : 0]));
    QString sortie = xml;
    sortie.insert(finBatiment + 8, copies);
    const QString chemin = QDir(dossier).filePath(QStringLiteral("projet_%1_salles.qm3d").arg(salles));
    QFile o(chemin);
    if (!o.open(QIODevice::WriteOnly))
        return {};
    o.write(sortie.toUtf8());
    return chemin;
}

struct ImagesStockees
{
    int objets = 0;
    int dessins = 0;
};

ImagesStockees Images(const QString& fichier)
{
    ImagesStockees r;
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processFile(QFile::encodeName(fichier).constData());
        std::set<QPDFObjGen> objets;
        for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages())
            page.forEachImage(true, [&](QPDFObjectHandle& image, QPDFObjectHandle&, const std::string&) {
                ++r.dessins;
                objets.insert(image.getObjGen());
            });
        r.objets = int(objets.size());
    } catch (const std::exception&) {
    }
    return r;
}

void BM_TailleRapport(benchmark::State& state)
{
    GlobauxRestaures globaux;
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    qputenv("QUILMO3D_RESSOURCE", QByteArray(QUILMO_SOURCE_DIR "Ressource/"));
    const int salles = static_cast<int>(state.range(0));
    const QString projet = salles == 4 ? QStringLiteral(QUILMO_SOURCE_DIR "examples/projet_exemple.qm3d")
                                       : ProjetDeSalles(home.path(), salles);
    if (projet.isEmpty()) {
        state.SkipWithError("the example's rooms could not be copied");
        return;
    }
    const QString sortie = QDir(home.path()).filePath("rapport.pdf");
    const QStringList arguments{"--rapport", projet, "--sortie", sortie, "--langue", "fr"};
    QHash<QString, double> secondes;
    qint64 octets = 0;
    ImagesStockees images;
    QString erreur;
    for (auto _ : state) {
        RapportLigneCommande commande([&erreur](const QString& l) { erreur += l; });
        commande.EtapeFaite = [&](const QString& etape, double s) {
            // the step's kind: its words before the room's or the view's name
            const QString genre = etape.section(u':', 0, 0).trimmed();
            secondes[genre] += s;
        };
        if (commande.Execute(arguments) != 0) {
            state.SkipWithError(qPrintable(erreur));
            return;
        }
        state.PauseTiming();
        octets = QFileInfo(sortie).size();
        images = Images(sortie);
        QFile::remove(sortie);
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["MB"] = double(octets) / (1024.0 * 1024.0);
    state.counters["pictures stored"] = images.objets;
    state.counters["pictures drawn"] = images.dessins;
    for (auto it = secondes.cbegin(); it != secondes.cend(); ++it)
        state.counters[("s " + it.key()).toStdString()] = it.value() / n;
}
BENCHMARK(BM_TailleRapport)->Arg(4)->Arg(30)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
