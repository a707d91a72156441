/*
 * Sets up the program's globals for report tests and reads the finished PDF files back. RapportEnv
 * saves the global pointers, aims them at its own members and a shared catalogue, and puts the old
 * ones back when destroyed, so nested instances must end in reverse order of creation. The PDF
 * readers run pdftotext and pdfinfo through Execute and parse the printed output; when a tool
 * gives nothing, they return an empty result, or -1 for the page count.
 */
#include "RapportFixture.h"

#include "model/uf_utilit_acoustique.h"
#include "model/uf_utilit_jets.h"
#include "model/uf_utilit_selection.h"
#include "platform/Base64.h"
#include "platform/FileRoutines.h"
#include "platform/NumberRoutines.h"
#include "platform/ProgramVersion.h"
#include "platform/XmlDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace {

// A program that does not start, or runs past 30 seconds, gives an empty string. The exit code and
// the error output are not looked at.
QString Execute(const QString& programme, const QStringList& args)
{
    QProcess p;
    p.start(programme, args);
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// PDF lengths are in points, 72 to the inch: an A4 width of 595 points becomes about 20.99 cm.
constexpr double kPtVersCm = 2.54 / 72.0;

} // namespace

QList<MotPdf> MotsPdf(const QString& fichier)
{
    const QString html = Execute(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), fichier, QStringLiteral("-")});
    QList<MotPdf> mots;
    int page = 0;
    // The pattern matches either a page's opening tag or a whole word, in document order, so
    // counting the tags gives the page of the words that follow.
    static const QRegularExpression re(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    auto it = re.globalMatch(html);
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        MotPdf w;
        w.page = page;
        QString t = m.captured(5);
        t.replace(QLatin1String("&amp;"), QLatin1String("&"))
            .replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&apos;"), QLatin1String("'"));
        w.texte = t;
        w.boite = QRectF(QPointF(m.captured(1).toDouble() * kPtVersCm, m.captured(2).toDouble() * kPtVersCm),
                         QPointF(m.captured(3).toDouble() * kPtVersCm, m.captured(4).toDouble() * kPtVersCm));
        mots << w;
    }
    return mots;
}

QString TextePdf(const QString& fichier, int page, int derniere)
{
    QStringList args{QStringLiteral("-layout")};
    // Page 0 leaves the range out and reads the whole file; 3 alone reads page 3, and 3 with 5
    // reads pages 3 to 5.
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
             << QString::number(derniere > 0 ? derniere : page);
    args << fichier << QStringLiteral("-");
    return Execute(QStringLiteral("pdftotext"), args);
}

int PagesPdf(const QString& fichier)
{
    const QString info = Execute(QStringLiteral("pdfinfo"), {fichier});
    static const QRegularExpression re(QStringLiteral("Pages:\\s+(\\d+)"));
    const auto m = re.match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QRectF BoiteMot(const QList<MotPdf>& mots, const QString& mot, int page)
{
    for (const MotPdf& w : mots)
        if (w.texte == mot && (page == 0 || w.page == page))
            return w.boite;
    return {};
}

void GardePourInspection(const QString& fichier, const QString& nom)
{
    const QString dossier = qEnvironmentVariable("QUILMO_RAPPORT_SORTIE");
    if (dossier.isEmpty())
        return;
    QDir().mkpath(dossier);
    const QString cible = QDir(dossier).filePath(nom);
    // QFile::copy refuses to overwrite, so an earlier copy has to go first.
    QFile::remove(cible);
    QFile::copy(fichier, cible);
}

RapportEnv::RapportEnv(int pLangue)
    : FTemporaire("TMPDIR", QFile::encodeName(home.Path() + QStringLiteral("tmp"))), FAncienSysteme(SystemeCourant),
      FAncienneSession(SessionCourante), FAncienneTranslation(TranslationCourante), FAncienneBase(BaseTechCourante)
{
    {
        // The resource variable only has to be set while InitChemins runs, hence the inner block.
        ScopedEnv ressource("QUILMO3D_RESSOURCE", QByteArray(QUILMO_SOURCE_DIR "Ressource/"));
        systeme.InitChemins(QStringLiteral(QUILMO_BINARY_DIR));
    }
    QDir().mkpath(DossierTemporaire());
    QDir().mkpath(DossierPieces());
    systeme.SetCurrentCountry(1);
    SystemeCourant = &systeme;
    SessionCourante = &session;
    translation.LoadCsv(systeme.PathTraduction());
    TranslationCourante = &translation;
    // Loaded once per process and shared by every later RapportEnv, so a test that alters the
    // catalogue alters it for the tests after it.
    static std::unique_ptr<TBaseTech> demo = [] {
        auto b = std::make_unique<TBaseTech>();
        b->LoadBaseTech(QStringLiteral(QUILMO_SOURCE_DIR "Ressource/BaseTech/"),
                        QStringLiteral(QUILMO_SOURCE_DIR "Ressource/"), 1, true);
        return b;
    }();
    BaseTechCourante = demo.get();
    ChangeLangue(pLangue);
}

RapportEnv::~RapportEnv()
{
    SystemeCourant = FAncienSysteme;
    SessionCourante = FAncienneSession;
    TranslationCourante = FAncienneTranslation;
    BaseTechCourante = FAncienneBase;
    // The message texts are global too: they return to the earlier table's language, or are
    // emptied when there was no table before.
    if (FAncienneTranslation)
        FAncienneTranslation->TranslateLesMessages(FAncienneTranslation->language);
    else
        for (const MessagesTraduits::Entree& e : MessagesTraduits::Liste())
            e.texte->clear();
}

void RapportEnv::ChangeLangue(int pLangue)
{
    systeme.SetCurrentLanguage(pLangue);
    translation.TranslateLesMessages(pLangue);
}

std::unique_ptr<TProjet> RapportEnv::ProjetDemo() const
{
    auto p = std::make_unique<TProjet>(nullptr);
    XmlDocument doc;
    // A fixture that does not load gives an empty project, not a null pointer.
    if (doc.LoadFromFile(FixturePath(QStringLiteral("model/projet_demo.xml"))))
        p->ReadXml(doc.FindRoot("projetquilmo_2"), true);
    return p;
}

QString RapportEnv::DossierDonnees() const
{
    return QFileInfo(GetCheminDonneesUtilisateur(QStringLiteral("x"))).absolutePath() + u'/';
}

QStringList RapportEnv::RestesRapport() const
{
    const auto tout = QDir::AllEntries | QDir::Hidden | QDir::System;
    QStringList restes = QDir(DossierDonnees()).entryList({QStringLiteral("~temp*")}, tout);
    // The "tmp/" prefix tells these leftovers from those of the data folder in a failure message.
    for (const QString& e : QDir(DossierTemporaire()).entryList(tout | QDir::NoDotAndDotDot))
        restes << QStringLiteral("tmp/") + e;
    return restes;
}
