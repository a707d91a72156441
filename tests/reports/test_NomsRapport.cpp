// Long names of the project, its client, a building and a room in the report: every word on every
// page within the margins, in English and in German (longer labels beside the names), the names drawn
// no smaller than a reader reads and cut with an ellipsis only when their box cannot hold them.

#include "RapportCliFixture.h"

#include "common/TexteRepete.h"

#include "platform/PdfCm.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

struct MotPage
{
    QString texte;
    QRectF boite;  // cm from the page's top-left corner
    QSizeF page;   // cm
};

// Every word with its box and its page's size (pdftotext -bbox).
QList<MotPage> MotsEtPages(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished(120000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression re(QStringLiteral(
        "<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">|<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
        "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    constexpr double k = 2.54 / 72;
    QList<MotPage> mots;
    QSizeF page;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (!m.captured(1).isEmpty()) {
            page = QSizeF(m.captured(1).toDouble() * k, m.captured(2).toDouble() * k);
            continue;
        }
        mots.append({m.captured(7),
                     QRectF(QPointF(m.captured(3).toDouble() * k, m.captured(4).toDouble() * k),
                            QPointF(m.captured(5).toDouble() * k, m.captured(6).toDouble() * k)),
                     page});
    }
    return mots;
}

// The example project with its names replaced, written where the test wants it.
bool EcritExempleNomme(const QString& chemin, const QString& nom)
{
    QFile f(ProjetExemple);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QString xml = QString::fromUtf8(f.readAll());
    const QString echappe = nom.toHtmlEscaped();
    for (const char* element : {"nomprojet", "nomclient", "nombatiment", "nomlocal"}) {
        const QRegularExpression re(QStringLiteral("<%1>[^<]*</%1>").arg(QLatin1String(element)));
        if (!xml.contains(re))
            return false;
        xml.replace(re, QStringLiteral("<%1>%2</%1>").arg(QLatin1String(element), echappe));
    }
    QFile sortie(chemin);
    return sortie.open(QIODevice::WriteOnly) && sortie.write(xml.toUtf8()) > 0 && sortie.flush();
}

} // namespace

TEST(NomsRapport, LongNamesStayWithinTheMarginsInEnglishAndGerman)
{
    constexpr double kMarge = 1.0;
    constexpr double kTolerance = 0.02;
    const QString mots96 = QString::fromUtf8("Rehabilitación integral del Hospital Universitario La Paz, edificio "
                                             "norte, fase 2, climatización");
    ASSERT_EQ(mots96.size(), 96);
    const struct
    {
        const char* quoi;
        QString nom;
        bool coupe; // too long for every box: cut with an ellipsis
    } noms[] = {
        {"60 in one word", Repete(QString::fromUtf8("Zentralklimaanlagenüberprüfung"), 60), false},
        {"96 of words", mots96, false},
        {"16,000 of words", Repete(mots96, 16000, QStringLiteral(" ")), true},
        // é written as e and its accent, which no cut parts
        {"16,000 in one word", Repete(QStringLiteral("Re\u0301habilitation"), 15 * 1000), true},
    };
    EnvCli env;
    for (const char* langue : {"en", "3"}) {
        for (const auto& n : noms) {
            const std::string cas = std::string(n.quoi) + ", language " + langue;
            const QString projet = env.Sortie(QStringLiteral("projet.qm3d"));
            ASSERT_TRUE(EcritExempleNomme(projet, n.nom)) << cas;
            const QString sortie = env.Sortie(QStringLiteral("rapport.pdf"));
            // what the names are drawn as, and their size
            QList<std::pair<QString, double>> traces;
            const QString debut = n.nom.left(8);
            SetTemoinTexte([&](const QString& texte, double, double tracee) {
                if (texte.contains(debut))
                    traces.append({texte, tracee});
            });
            const ExecutionCli r = env.Lance({"--rapport", projet, "--sortie", sortie, "--langue", langue, "--vues",
                                              "avant", "--sans-docs"},
                                             [] { return RapportLigneCommande::Images{std::make_unique<ImagesUnies>(), {}}; });
            SetTemoinTexte({});
            ASSERT_EQ(r.code, 0) << cas << ": " << r.Texte().toStdString();
            const QList<MotPage> mots = MotsEtPages(sortie);
            ASSERT_GT(mots.size(), 100) << cas;
            int horsMarges = 0;
            for (const MotPage& m : mots) {
                const bool dedans = m.boite.left() >= kMarge - kTolerance &&
                                    m.boite.right() <= m.page.width() - kMarge + kTolerance &&
                                    m.boite.top() >= kMarge - kTolerance &&
                                    m.boite.bottom() <= m.page.height() - kMarge + kTolerance;
                if (!dedans && ++horsMarges <= 5)
                    ADD_FAILURE() << cas << ": \"" << m.texte.left(40).toStdString() << "\" at x " << m.boite.left()
                                  << " to " << m.boite.right() << ", y " << m.boite.top() << " to " << m.boite.bottom()
                                  << " of a page " << m.page.width() << " wide";
                EXPECT_FALSE(!m.texte.isEmpty() && m.texte.front().isMark()) << cas << ": an accent parted from its letter";
            }
            EXPECT_EQ(horsMarges, 0) << cas;
            // the cover (project and client), the summary (building and room), the room pages and the
            // room's picture caption
            EXPECT_GE(traces.size(), 6) << cas;
            int entiers = 0;
            for (const auto& [texte, taille] : traces) {
                EXPECT_GE(taille, 8.0) << cas << ": " << texte.left(60).toStdString();
                const bool coupe = texte.endsWith(QChar(0x2026));
                if (n.coupe) {
                    EXPECT_TRUE(coupe) << cas << ": " << texte.left(60).toStdString();
                }
                entiers += !coupe;
            }
            // the cover's and the room page's boxes hold these whole
            if (!n.coupe) {
                EXPECT_GE(entiers, 2) << cas;
            }
            GardePourInspection(sortie, QStringLiteral("noms_%1_%2.pdf").arg(QLatin1String(langue)).arg(n.nom.size()));
        }
    }
}
