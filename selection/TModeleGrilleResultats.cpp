/*
 * Serves the result rows to Qt views. data and headerData turn the numbers held in FGrille into
 * texts, fonts, alignments and sort keys when a view asks, while sort, Remplit and Vide change the
 * rows between the signals Qt's model protocol requires. FUnites and FLargeursEntete affect only
 * what is shown, so their setters leave the rows alone and just tell the views to ask again. The
 * const data() also writes two mutable members: the count of formatted texts and the names found
 * per family.
 */
#include "selection/TModeleGrilleResultats.h"

#include "catalogue/TBaseDiffuseur.h"
#include "selection/NomPropre.h"
#include "shell/TexteElide.h"

#include <QFont>
#include <QFontMetrics>

namespace {

QFont Arial(int pPixels)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pPixels);
    return f;
}

// Asked for every painted cell: the grid's two sizes are made once.
const QFont& Police(int pPixels)
{
    // Function statics, built at the first call, when a font is really needed, and then handed out
    // by reference.
    static const QFont petite = Arial(TGrilleResultats::TAILLE_POLICE_ENTETE);
    static const QFont grande = Arial(TGrilleResultats::TaillePoliceCellule(colAk));
    // Any size other than the header's gets the figures' font, so a third size would need its own
    // static here.
    return pPixels == TGrilleResultats::TAILLE_POLICE_ENTETE ? petite : grande;
}

} // namespace

TModeleGrilleResultats::TModeleGrilleResultats(QObject* parent) : QAbstractTableModel(parent) {}

int TModeleGrilleResultats::rowCount(const QModelIndex& parent) const
{
    // Cells of a table have no children: a valid parent must answer 0, or Qt would take each cell
    // for the root of another table.
    return parent.isValid() ? 0 : FGrille.NombreLignes();
}

int TModeleGrilleResultats::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : NB_COLONNES_GRILLE;
}

QVariant TModeleGrilleResultats::data(const QModelIndex& index, int role) const
{
    // isValid() already excludes negative rows and columns. The upper bounds catch an index kept
    // from before the rows became fewer, which would read past the vector.
    if (!index.isValid() || index.row() >= FGrille.NombreLignes() || index.column() >= NB_COLONNES_GRILLE)
        return QVariant();
    const LigneGrille& r = FGrille.Lignes()[static_cast<size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        ++FTextesFormates;
        return TGrilleResultats::TexteCellule(r, index.column(), FUnites);
    case Qt::TextAlignmentRole:
        return index.column() == colNom ? QVariant(Qt::AlignLeft | Qt::AlignVCenter) : QVariant(Qt::AlignCenter);
    case Qt::FontRole:
        return Police(TGrilleResultats::TaillePoliceCellule(index.column()));
    case RoleCle:
        // The name column has no number to sort on, so its key is the family text; the other
        // columns give the number from Cle.
        return index.column() == colNom ? QVariant(r.famille) : QVariant(TGrilleResultats::Cle(r, index.column()));
    case RoleNomGarde: {
        // A family name too long for its column keeps its product's own name whole.
        if (index.column() != colNom || !r.article)
            return QVariant();
        // Keyed on the family text, so the search in the name runs once per family and not at each
        // paint.
        auto it = FNomsGardes.constFind(r.famille);
        if (it == FNomsGardes.cend())
            it = FNomsGardes.insert(r.famille, NomPropreDans(r.famille, r.article->nom));
        return *it;
    }
    default:
        return QVariant();
    }
}

QVariant TModeleGrilleResultats::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers and sections out of range go to Qt's default. The check must stay ahead of the
    // FLargeursEntete access below.
    if (orientation != Qt::Horizontal || section < 0 || section >= NB_COLONNES_GRILLE)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole) {
        const QString entete = TGrilleResultats::Entete(section, FUnites);
        const int largeur = FLargeursEntete[static_cast<size_t>(section)];
        // Measured with the same font that FontRole returns, so the breaks fit the text as drawn.
        return largeur > 0 ? CoupeEntete(entete, QFontMetrics(Police(TGrilleResultats::TAILLE_POLICE_ENTETE)), largeur)
                           : entete;
    }
    if (role == Qt::FontRole)
        return Police(TGrilleResultats::TAILLE_POLICE_ENTETE);
    return QVariant();
}

void TModeleGrilleResultats::sort(int column, Qt::SortOrder order)
{
    // Must be emitted before the rows move: views answer it by saving their state as persistent
    // indexes, which are then remapped below.
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // place[old row] is the new row: place[2] == 0 means the third row went to the top. When it is
    // empty, no index passes the size test below and each one stays as it is.
    const std::vector<int> place = FGrille.Trie(column, order);
    // The indexes held on rows (the view's selection and current row, the page's chosen row)
    // follow their rows to where the sort put them.
    const QModelIndexList avant = persistentIndexList();
    QModelIndexList apres;
    apres.reserve(avant.size());
    for (const QModelIndex& i : avant) {
        const auto r = static_cast<size_t>(i.row());
        apres.append(i.isValid() && r < place.size() ? index(place[r], i.column()) : i);
    }
    // Qt pairs the two lists by position, so apres needs one entry for each entry of avant, moved
    // or not.
    changePersistentIndexList(avant, apres);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

ResultatRemplissage TModeleGrilleResultats::Remplit(const QList<int>& pListeIdFam, const TSelection& pSel,
                                                    TBaseTech& pBase)
{
    // A reset makes Qt drop its persistent indexes, so a selection in the view does not survive a
    // refill.
    beginResetModel();
    const ResultatRemplissage r = FGrille.Remplit(pListeIdFam, pSel, pBase);
    endResetModel();
    return r;
}

void TModeleGrilleResultats::Vide()
{
    beginResetModel();
    FGrille.Vide();
    endResetModel();
}

void TModeleGrilleResultats::SetUnites(const UnitesSelection& pUnites)
{
    FUnites = pUnites;
    // Without rows the lower corner would be row -1, an invalid index. The header signal below
    // goes out even then, because captions name the units.
    if (FGrille.NombreLignes() > 0)
        Q_EMIT dataChanged(index(0, 0), index(FGrille.NombreLignes() - 1, NB_COLONNES_GRILLE - 1));
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, NB_COLONNES_GRILLE - 1);
}

void TModeleGrilleResultats::SetLargeurEntete(int pCol, int pLargeur)
{
    if (pCol < 0 || pCol >= NB_COLONNES_GRILLE || FLargeursEntete[static_cast<size_t>(pCol)] == pLargeur)
        return;
    FLargeursEntete[static_cast<size_t>(pCol)] = pLargeur;
    Q_EMIT headerDataChanged(Qt::Horizontal, pCol, pCol);
}

QString TModeleGrilleResultats::CoupeEntete(const QString& pTexte, const QFontMetrics& pFm, int pLargeur)
{
    QStringList lignes;
    for (const QString& ligne : pTexte.split(QLatin1Char('\n'))) {
        QString courante;
        for (const QString& mot : ligne.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString essai = courante.isEmpty() ? mot : courante + QLatin1Char(' ') + mot;
            // Words are added while the joined line fits. With a width of 60, words of 30, 25 and
            // 40 and a space of 4, the first two make 59 and the third starts a new line. The
            // isEmpty test keeps a first word that is too wide from leaving an empty line before
            // it.
            if (!courante.isEmpty() && pFm.horizontalAdvance(essai) > pLargeur) {
                lignes << courante;
                courante = mot;
            } else {
                courante = essai;
            }
        }
        // Also adds the line of an empty source line, so blank lines in the caption remain.
        lignes << courante;
    }
    return lignes.join(QLatin1Char('\n'));
}

// Null for a row outside the grid, such as the -1 of an invalid index. The pointer leads into the
// grid's own vector, so don't hold it across a refill or a sort.
LigneGrille* TModeleGrilleResultats::Ligne(int pRow)
{
    if (pRow < 0 || pRow >= FGrille.NombreLignes())
        return nullptr;
    return &FGrille.Lignes()[static_cast<size_t>(pRow)];
}

int TModeleGrilleResultats::TextesFormates()
{
    const int n = FTextesFormates;
    FTextesFormates = 0;
    return n;
}
