/*
 * Holds the shared router pointer, null until something sets it, and a default named-delete prompt
 * that quotes the name uncut.
 */
#include "shell/IRouteur.h"

#include "translation/TTranslation.h"

IRouteur* RouteurCourant = nullptr;

void IRouteur::DemandeSuppressionNommant(const QString& debut, const QString& nom, const QString& description,
                                         const QString& sousTitre, const TObjetASupprimer& objet)
{
    DemandeSuppression(QStringLiteral("%1 %2").arg(debut, EntreGuillemets(nom)), description, sousTitre, objet);
}
