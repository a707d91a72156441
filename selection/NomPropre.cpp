/*
 * Finds which leading words of a product's name stand in a text, comparing whole words with their
 * case; the two other functions supply the text or the name from the current catalogue.
 */
#include "selection/NomPropre.h"

#include "catalogue/TBaseArticle.h"
#include "catalogue/TBaseTech.h"
#include "translation/TTranslation.h"

#include <QStringList>

#include <algorithm>

QString NomPropreDans(const QString& pTexte, const QString& pNom)
{
    const QStringList mots = pTexte.simplified().split(u' ', Qt::SkipEmptyParts);
    const QStringList nom = pNom.simplified().split(u' ', Qt::SkipEmptyParts);
    qsizetype meilleur = 0;
    for (qsizetype i = 0; i < mots.size(); ++i) {
        qsizetype n = 0;
        // With the name "Quadra 4V" and the text "Grille Quadra murale", the run from the second
        // word stops after one match and gives "Quadra".
        while (n < nom.size() && i + n < mots.size() && mots[i + n] == nom[n])
            ++n;
        meilleur = std::max(meilleur, n);
    }
    return nom.mid(0, meilleur).join(u' ');
}

QString NomPropreFamille(int idFam)
{
    const TBaseArticle* a = BaseTechCourante ? BaseTechCourante->GetArticleByIdFam(idFam) : nullptr;
    return a ? NomPropreDans(GetLibelleFamille(idFam), a->nom) : QString();
}

QString NomPropreDuTexte(const QString& texte)
{
    if (!BaseTechCourante)
        return QString();
    // Catalogue order decides: a later article with a longer match is not looked at.
    for (const TBaseArticle* a : BaseTechCourante->articles)
        if (const QString nom = NomPropreDans(texte, a->nom); !nom.isEmpty())
            return nom;
    return QString();
}
