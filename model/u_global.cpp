#include "model/u_global.h"

#include "platform/TextFile.h"

bool ModeSelectionRapide = false;
TProjet* ProjetTemporaire = nullptr;
bool DimensionsLocalModifiees = false;
bool AfficherOreille = false;
bool ImpressionVrEnCours = false;
int NumUniteSelectionnee = -1;
int NumInterditSelectionne = -1;
TDrapeauEtPoint3D CameraVue3DSauvegardee;
QStringList ListeNoireOptionsParDefaut;

QStringList LitListeNoireOptionsParDefaut(const QString& pChemin)
{
    // Each line is an entry as it stands: stored files rely on a blank making an entry match nothing.
    QStringList lignes;
    if (!ReadTextLines(pChemin, lignes, TextEncoding::Auto))
        lignes.clear();
    return lignes;
}

bool EstDansListeNoireOptionsParDefaut(const QString& pDesigCarac, const QStringList& pListe)
{
    for (const QString& entree : pListe)
        if (entree.compare(pDesigCarac, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}
