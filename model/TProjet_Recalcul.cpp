// Recomputation of a project's terminals against the technical base after the project is opened.

#include "model/TProjet.h"

#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBaseTech.h"
#include "model/MessagesTraduits.h"
#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "model/TSession.h"
#include "model/TSysteme.h"
#include "model/TUnite.h"
#include "translation/TTranslation.h"

#include <QStringList>

#include <cmath>
#include <limits>

namespace {

void AjouteSansDoublon(QStringList& noms, const QString& nom)
{
    for (const QString& n : noms)
        if (n.compare(nom, Qt::CaseInsensitive) == 0)
            return;
    noms << nom;
}

bool ConfigFentesDansLaMatrice(int numConfig)
{
    return BaseTechCourante && BaseTechCourante->Matrice && numConfig >= 1 &&
           numConfig <= BaseTechCourante->Matrice->lignes.Count();
}

} // namespace

bool TProjet::RecalculDesUnitesApresOuvertureProjet(QString& vListeArticlesIndisponibles)
{
    vListeArticlesIndisponibles.clear();
    bool resultat = true;
    QStringList noms;
    bool familleAbsente = false;

    if (CombienDeTerminauxDansLeProjet() > 0) {
        const int pays = SystemeCourant ? SystemeCourant->CurrentCountry() : -1;
        for (TBatiment* b : FListeBatiments)
            for (TLocal* l : b->ListeLocaux())
                for (TUnite* u : l->ListeUnites()) {
                    TBaseArticle* article = BaseTechCourante ? BaseTechCourante->GetArticleByIdFam(u->IdFam()) : nullptr;
                    // Only diffusers have product lines to recompute; anything else counts as gone.
                    auto* d = dynamic_cast<TBaseDiffuseur*>(article);
                    if (!d) {
                        familleAbsente = true;
                        continue;
                    }
                    if (!d->isOkForPays(pays, ModeExecution == 2)) {
                        AjouteSansDoublon(noms, GetLibelleFamille(d->id_fam));
                        continue;
                    }
                    TBaseTerminalLigne* propre = u->TerminalLigne();
                    if (!propre)
                        continue;
                    THypotheseCalcul& hyp = u->Hypotheses();
                    d->CalculeIndicateurs(hyp, true);
                    // A linear terminal matches its lines on its own length in whole millimetres. A
                    // length that is no such number (a damaged file) matches none: the terminal no
                    // longer works as stored, and the stored length stays as it was.
                    const double longueurMm = std::trunc(hyp.pLongueur_mm);
                    if (d->is_flag_lineaire && !(longueurMm >= std::numeric_limits<int>::min() &&
                                                 longueurMm <= std::numeric_limits<int>::max())) {
                        resultat = false;
                        continue;
                    }
                    const int longueur = d->is_flag_lineaire ? static_cast<int>(longueurMm) : 0;
                    for (int i = 1; i <= d->lignes.Count(); ++i) {
                        TBaseTerminalLigne* ligne = d->lignes.Items(i - 1);
                        const int L = d->is_flag_lineaire ? longueur : ligne->L_mm;
                        if (ligne->D_mm != propre->D_mm || L != propre->L_mm || ligne->H_mm != propre->H_mm)
                            continue;
                        if (d->IsAkPartiels() && !d->is_diffuseur_fentes_reglables)
                            BaseTechCourante->CalculePorteeEtLwDiffuseurReglableWall(d, i, hyp);
                        else if (d->IsAkPartiels() || d->is_diffuseur_fentes_reglables || d->is_diffuseur_fentes_fixes) {
                            // A slot setting the matrix does not hold (damaged file, older catalogue)
                            // cannot be computed: the terminal no longer works as stored.
                            if (!ConfigFentesDansLaMatrice(u->NumConfigFentesReglables())) {
                                resultat = false;
                                continue;
                            }
                            BaseTechCourante->CalculePorteeEtLwDiffuseurReglable(d, i, u->NumConfigFentesReglables(), hyp);
                        }
                        propre->CopyFrom(ligne);
                        if (d->is_flag_lineaire) {
                            propre->L_mm = longueur;
                            propre->LExt_mm = longueur;
                        }
                        if (resultat)
                            resultat = propre->indicateurs && propre->indicateurs->calculok;
                    }
                }
    }
    if (familleAbsente)
        noms << MessagesTraduits::lb_Autre;
    for (QString& n : noms)
        n = QStringLiteral("- ") + n;
    vListeArticlesIndisponibles = noms.join(QStringLiteral("\n\r"));
    return resultat;
}
