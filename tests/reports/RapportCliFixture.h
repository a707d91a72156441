#pragma once

// The report command run in the test's process, in a fresh home with the demo resource folder, and
// the checks of a report it wrote: numbered pages in order, no message id, no NaN. Shared by the
// headless, OpenGL and no-OpenGL tests (each includes RapportFixture.cpp once).

#include "ImagesUnies.h"
#include "RapportFixture.h"

#include "shell/RapportLigneCommande.h"

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

inline RapportLigneCommande::Images ImagesFausses()
{
    return {std::make_unique<ImagesUnies>(), {}};
}

inline RapportLigneCommande::Images SansOpenGL()
{
    return {nullptr, QStringLiteral("no context in this test")};
}

struct ExecutionCli
{
    int code = -1;
    QStringList lignes;
    QString Texte() const { return lignes.join(u'\n'); }
};

inline QByteArray DossierCree(const QString& chemin)
{
    QDir().mkpath(chemin);
    return QFile::encodeName(chemin);
}

// A fresh home (settings, data folder, the system's temporary folder) and a folder for the outputs.
struct EnvCli
{
    TempHome home;
    ScopedEnv ressource{"QUILMO3D_RESSOURCE", QByteArray(QUILMO_SOURCE_DIR "Ressource/")};
    QTemporaryDir sorties;
    // (after the outputs' folder, which stays where it was)
    ScopedEnv temporaire{"TMPDIR", DossierCree(home.Path() + QStringLiteral("tmp"))};

    // What runs left in the temporary folder: the report's own folder goes with it.
    QStringList RestesTemporaires() const
    {
        return QDir(home.Path() + QStringLiteral("tmp"))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    QString Sortie(const QString& nom) const { return QDir(sorties.path()).filePath(nom); }
    QString DossierDonnees() const { return home.Path() + QStringLiteral("data/Quilmo3D/"); }

    // images: what makes the pictures; the 3D page's captures when empty.
    ExecutionCli Lance(const QStringList& arguments, std::function<RapportLigneCommande::Images()> images = {}) const
    {
        ExecutionCli r;
        RapportLigneCommande commande([&r](const QString& ligne) { r.lignes << ligne; });
        if (images)
            commande.FabriqueImages = std::move(images);
        r.code = commande.Execute(arguments);
        return r;
    }
};

inline const QString ProjetExemple = QStringLiteral(QUILMO_SOURCE_DIR "examples/projet_exemple.qm3d");

// Every file below a folder, with its path from there.
inline QStringList FichiersSous(const QString& dossier)
{
    QStringList liste;
    QDirIterator it(dossier, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        liste << QDir(dossier).relativeFilePath(it.next());
    liste.sort();
    return liste;
}

// The page numbers "P.n" of each page, 0 for a page without one.
inline QList<int> NumerosDePage(const QString& pdf)
{
    QList<int> numeros;
    const int pages = PagesPdf(pdf);
    static const QRegularExpression re(QStringLiteral("^P\\.(\\d+)$"));
    QList<MotPdf> mots = MotsPdf(pdf);
    for (int p = 1; p <= pages; ++p) {
        int n = 0;
        for (const MotPdf& m : mots)
            if (m.page == p && m.boite.top() < 3.0)
                if (const auto x = re.match(m.texte); x.hasMatch())
                    n = x.captured(1).toInt();
        numeros << n;
    }
    return numeros;
}

// What every report must satisfy: the cover first without a number, then numbers 1..n in page order
// with no gap, nothing but data sheets after them; no message id left untranslated other than a
// family's, no "nan". Returns the count of numbered pages.
inline int VerifieRapport(const QString& pdf, const std::string& contexte)
{
    const QList<int> numeros = NumerosDePage(pdf);
    EXPECT_GE(numeros.size(), 2) << contexte;
    if (numeros.isEmpty())
        return 0;
    EXPECT_EQ(numeros.first(), 0) << contexte << ": the cover has no number";
    int attendu = 1;
    bool finDesNumeros = false;
    for (int p = 1; p < numeros.size(); ++p) {
        if (numeros[p] == 0) {
            // the summary before the first number, the data sheets after the last
            finDesNumeros = attendu > 1;
            continue;
        }
        EXPECT_FALSE(finDesNumeros) << contexte << ": a numbered page after a data sheet, page " << p + 1;
        EXPECT_EQ(numeros[p], attendu) << contexte << ": page " << p + 1;
        attendu = numeros[p] + 1;
    }
    const QString texte = TextePdf(pdf);
    static const QRegularExpression id(QStringLiteral("\\blb_(?!idFam_\\d)\\w+"));
    const auto m = id.match(texte);
    EXPECT_FALSE(m.hasMatch()) << contexte << ": " << m.captured(0).toStdString();
    static const QRegularExpression nan(QStringLiteral("\\bnan\\b"), QRegularExpression::CaseInsensitiveOption);
    EXPECT_FALSE(texte.contains(nan)) << contexte;
    return attendu - 1;
}
