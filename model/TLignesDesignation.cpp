/*
 * Loads two semicolon-separated label tables once and answers lookups from them by key and
 * language. The constructor picks the folder, then ChargeTable reads each file into its own list,
 * and both runs append their faults to the same FErreurs. Lookups go through Libelle, which scans
 * the rows and asks LibellePourLangue for the column, taking the language from SystemeCourant at
 * that moment, so a language change needs no reload.
 */
#include "model/TLignesDesignation.h"

#include "model/TSysteme.h"
#include "platform/TableCells.h"
#include "platform/TextFile.h"

#include <QFileInfo>

#include <memory>

namespace {

constexpr int kNbColonnes = 11;

void ChargeTable(const QString& dossier, const QString& nomFichier, TObjectList<TLigneDesignation>& liste,
                 QStringList& erreurs)
{
    if (dossier.isEmpty()) {
        erreurs << nomFichier + QStringLiteral(": no resource folder");
        return;
    }
    const QString chemin = JoinPath(dossier, nomFichier);
    const QFileInfo info(chemin);
    // Without labels every option list of the page ends up empty: say so rather than show nothing.
    if (!info.exists()) {
        erreurs << chemin + QStringLiteral(": missing");
        return;
    }
    QStringList lignes;
    QString erreur;
    // A folder of that name fails isFile before any read, so erreur is still empty and "not a
    // file" is reported.
    if (!info.isFile() || !ReadTextLines(chemin, lignes, TextEncoding::Utf8, &erreur)) {
        erreurs << chemin + QStringLiteral(": ") + (erreur.isEmpty() ? QStringLiteral("not a file") : erreur);
        return;
    }
    if (lignes.isEmpty()) {
        erreurs << chemin + QStringLiteral(": empty");
        return;
    }
    // There is no return here: the loop below simply adds no row.
    if (lignes.size() == 1)
        erreurs << chemin + QStringLiteral(": header only, no label");

    bool pasUtf8 = false;
    int nbCourtes = 0;
    qsizetype premiereCourte = 0;
    // Line 0 is the header, whatever it holds; an empty line still gives a (blank) row.
    for (qsizetype i = 1; i < lignes.size(); ++i) {
        const QString& texte = lignes[i];
        // U+FFFD in the text is taken as the trace of bytes that did not decode; one hit is
        // enough, as the fault is reported once per file.
        if (!pasUtf8 && texte.contains(QChar::ReplacementCharacter))
            pasUtf8 = true;
        if (!texte.isEmpty() && StrCharCount(texte, QLatin1Char(';')) < kNbColonnes - 1 && nbCourtes++ == 0)
            premiereCourte = i + 1;
        // v[0] to v[10] are read unchecked below, so SplitCsvColumns must return kNbColonnes
        // entries even for a short or blank line.
        const QStringList v = SplitCsvColumns(texte, kNbColonnes);
        auto l = std::make_unique<TLigneDesignation>();
        l->Champ_DESIG_CARAC = v[0];
        l->LIBELLE_CARAC_FR = v[1];
        l->LIBELLE_CARAC_EN = v[2];
        l->LIBELLE_CARAC_DE = v[3];
        l->LIBELLE_CARAC_NL = v[4];
        l->LIBELLE_CARAC_ES = v[5];
        l->LIBELLE_CARAC_IT = v[6];
        l->LIBELLE_CARAC_RU = v[7];
        l->LIBELLE_CARAC_DK = v[8];
        l->LIBELLE_CARAC_NO = v[9];
        l->LIBELLE_CARAC_SE = v[10];
        liste.Add(std::move(l));
    }
    if (pasUtf8)
        erreurs << chemin + QStringLiteral(": not valid UTF-8, labels read with replacement characters");
    if (nbCourtes > 0)
        erreurs << chemin
                       + QStringLiteral(": %1 line(s) with fewer than %2 cells (first: line %3)")
                             .arg(nbCourtes)
                             .arg(kNbColonnes)
                             .arg(premiereCourte);
}

QString Libelle(const TObjectList<TLigneDesignation>& liste, const QString& id)
{
    // Without SystemeCourant, -1 reaches the default case of LibellePourLangue and gives English.
    for (const TLigneDesignation* l : liste)
        if (l->Champ_DESIG_CARAC == id)
            return l->LibellePourLangue(SystemeCourant ? SystemeCourant->CurrentLanguage() : -1);
    return QString();
}

} // namespace

const QString& TLigneDesignation::LibellePourLangue(int pLangue) const
{
    switch (pLangue) {
    case 1:
    case 7:
    case 8: return LIBELLE_CARAC_FR;
    case 6: return LIBELLE_CARAC_IT;
    case 9: return LIBELLE_CARAC_RU;
    case 10: return LIBELLE_CARAC_DK;
    case 11: return LIBELLE_CARAC_NO;
    case 12: return LIBELLE_CARAC_SE;
    default: return LIBELLE_CARAC_EN;
    }
}

TLignesDesignation::TLignesDesignation(const QString& pathRessource)
{
    QString dossier = pathRessource;
    // If the folder is still empty after this, each of the two loads adds its own "no resource
    // folder" line.
    if (dossier.isEmpty() && SystemeCourant)
        dossier = SystemeCourant->PathRessource();
    ChargeLibellesCarac(dossier);
    ChargeLibellesCond(dossier);
}

TLignesDesignation::~TLignesDesignation() = default;

void TLignesDesignation::ChargeLibellesCarac(const QString& pDossier)
{
    ChargeTable(pDossier, QStringLiteral("LibellesCarac.csv"), FLignesDesignationCarac, FErreurs);
}

void TLignesDesignation::ChargeLibellesCond(const QString& pDossier)
{
    ChargeTable(pDossier, QStringLiteral("LibellesCond.csv"), FLignesDesignationCond, FErreurs);
}

QString TLignesDesignation::GetLibelleCaracWithID(const QString& pIdCarac) const
{
    return Libelle(FLignesDesignationCarac, pIdCarac);
}

QString TLignesDesignation::GetLibelleCondWithID(const QString& pIdCond) const
{
    return Libelle(FLignesDesignationCond, pIdCond);
}
