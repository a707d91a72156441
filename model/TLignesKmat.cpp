/*
 * Loads four option tables into memory once, then answers queries by scanning them from top to
 * bottom. All four go through ChargeTable, whose runs differ by file name, column list and target
 * table; the lines share one type, with the fields a table lacks left empty. The queries return
 * either copied texts or pointers to lines that stay owned by the tables, so such pointers must
 * not outlive this object.
 */
#include "model/TLignesKmat.h"

#include "model/TSysteme.h"
#include "platform/TableCells.h"
#include "platform/TextFile.h"

#include <QFileInfo>

TLignesKmat* LignesKmatCourantes = nullptr;

namespace {

enum class Colonne { Num_Arti, Num_Classe, Num_Carac, Desig_Carac, Oblig, Libelle_Carac, Id_Cond, Desig_Cond, Defaut };

QString& Champ(TLigneKmat& l, Colonne c)
{
    switch (c) {
    case Colonne::Num_Arti: return l.Num_Arti;
    case Colonne::Num_Classe: return l.Num_Classe;
    case Colonne::Num_Carac: return l.Num_Carac;
    case Colonne::Desig_Carac: return l.Desig_Carac;
    case Colonne::Oblig: return l.Oblig;
    case Colonne::Libelle_Carac: return l.Libelle_Carac;
    case Colonne::Id_Cond: return l.Id_Cond;
    case Colonne::Desig_Cond: return l.Desig_Cond;
    // Defaut shares the return after the switch, which would also receive a Colonne added without
    // its own case.
    case Colonne::Defaut: break;
    }
    return l.Defaut;
}

void ChargeTable(const QString& dossier, const QString& nomFichier, const std::vector<Colonne>& colonnes,
                 TObjectList<TLigneKmat>& liste, QStringList& erreurs)
{
    // A missing folder or file is not a fault here: the table stays empty and erreurs gets no
    // line.
    if (dossier.isEmpty())
        return;
    const QString chemin = JoinPath(dossier, nomFichier);
    const QFileInfo info(chemin);
    if (!info.exists())
        return;
    QStringList lignes;
    QString erreur;
    if (!info.isFile() || !ReadTextLines(chemin, lignes, TextEncoding::Auto, &erreur)) {
        erreurs << chemin + QStringLiteral(": ") + (erreur.isEmpty() ? QStringLiteral("not a file") : erreur);
        return;
    }
    const int n = static_cast<int>(colonnes.size());
    // Line 0 is the header, whatever it holds.
    for (qsizetype i = 1; i < lignes.size(); ++i) {
        // The order of colonnes is the column order of the file: cell c goes into the field that
        // colonnes[c] names. With the kmatRal.csv list, cell 0 is Num_Carac and Num_Arti stays
        // empty.
        const QStringList valeurs = SplitCsvColumns(lignes[i], n);
        auto ligne = std::make_unique<TLigneKmat>();
        for (int c = 0; c < n; ++c)
            Champ(*ligne, colonnes[static_cast<size_t>(c)]) = valeurs[c];
        liste.Add(std::move(ligne));
    }
}

QString FindDesiCarac(const TObjectList<TLigneKmat>& liste, const QString& numCarac)
{
    // The first line with the number decides, even if its Desig_Carac is empty, so an empty result
    // does not prove that the number is absent.
    for (const TLigneKmat* l : liste)
        if (l->Num_Carac == numCarac)
            return l->Desig_Carac;
    return QString();
}

void AjouteNumCarac(const TObjectList<TLigneKmat>& liste, const QString& numArticle, QStringList& resultat)
{
    // resultat may already hold numbers, and these count as seen: with A in it, lines A, B, B add
    // only B.
    for (const TLigneKmat* l : liste)
        if (l->Num_Arti == numArticle && !resultat.contains(l->Num_Carac))
            resultat.append(l->Num_Carac);
}

void AjouteValeurs(const TObjectList<TLigneKmat>& liste, const QString& numCarac, TListeLignesKmat& resultat)
{
    for (TLigneKmat* l : liste) {
        // Only an Id_Cond of exactly one blank is skipped; an empty one is kept as a value of its
        // own.
        if (l->Num_Carac != numCarac || l->Id_Cond == QLatin1String(" "))
            continue;
        bool dejaVu = false;
        // Lines already taken from an earlier table count too, so the order of the AjouteValeurs
        // calls decides which line represents an Id_Cond found in both.
        for (const TLigneKmat* r : resultat)
            if (r->Id_Cond == l->Id_Cond) {
                dejaVu = true;
                break;
            }
        if (!dejaVu)
            resultat.push_back(l);
    }
}

} // namespace

TLignesKmat::TLignesKmat(const QString& pathRessource)
{
    QString dossier = pathRessource;
    if (dossier.isEmpty() && SystemeCourant)
        dossier = SystemeCourant->PathRessource();
    using C = Colonne;
    const std::vector<Colonne> neuf = {C::Num_Arti, C::Num_Classe, C::Num_Carac, C::Desig_Carac, C::Oblig,
                                       C::Libelle_Carac, C::Id_Cond, C::Desig_Cond, C::Defaut};
    const std::vector<Colonne> ral = {C::Num_Carac, C::Desig_Carac, C::Oblig, C::Libelle_Carac,
                                      C::Id_Cond, C::Desig_Cond, C::Defaut};
    const std::vector<Colonne> correspondance = {C::Num_Arti, C::Num_Classe, C::Num_Carac};
    ChargeTable(dossier, QStringLiteral("kmatTerminaux.csv"), neuf, FLignesKmatTerminaux, FErreurs);
    ChargeTable(dossier, QStringLiteral("kmatAccessoires.csv"), neuf, FLignesKmatAccessoires, FErreurs);
    ChargeTable(dossier, QStringLiteral("kmatRal.csv"), ral, FLignesKmatRal, FErreurs);
    ChargeTable(dossier, QStringLiteral("kmatCorrespondanceRal.csv"), correspondance, FLignesKmatCorrespondanceRal, FErreurs);
}

TLignesKmat::~TLignesKmat() = default;

QString TLignesKmat::FindTerminalDesiCaracWithNumCarac(const QString& pNumCarac) const
{
    return FindDesiCarac(FLignesKmatTerminaux, pNumCarac);
}

QString TLignesKmat::FindAccessoireDesiCaracWithNumCarac(const QString& pNumCarac) const
{
    return FindDesiCarac(FLignesKmatAccessoires, pNumCarac);
}

void TLignesKmat::LoadListeNumCaracTerminalFromCodeArticle(const QString& pNumArticle, QStringList& pListe) const
{
    // The caller's list is extended, not cleared, and a number present in both tables appears
    // once, at its place from the first.
    AjouteNumCarac(FLignesKmatTerminaux, pNumArticle, pListe);
    AjouteNumCarac(FLignesKmatCorrespondanceRal, pNumArticle, pListe);
}

void TLignesKmat::LoadListeNumCaracAccessoireFromCodeArticle(const QString& pNumArticle, QStringList& pListe) const
{
    AjouteNumCarac(FLignesKmatAccessoires, pNumArticle, pListe);
}

TListeLignesKmat TLignesKmat::LoadListeLignesKmatWithNumCarac(const QString& pNumCarac) const
{
    TListeLignesKmat resultat;
    // Terminal lines come first, so they win over a kmatRal.csv line with the same Id_Cond.
    AjouteValeurs(FLignesKmatTerminaux, pNumCarac, resultat);
    AjouteValeurs(FLignesKmatRal, pNumCarac, resultat);
    return resultat;
}

TListeLignesKmat TLignesKmat::LoadListeLignesAccessoireWithNumCarac(const QString& pNumCarac) const
{
    TListeLignesKmat resultat;
    AjouteValeurs(FLignesKmatAccessoires, pNumCarac, resultat);
    return resultat;
}
