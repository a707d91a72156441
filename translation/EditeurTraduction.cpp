/*
 * Keeps the translated messages and controls as two grids of strings that are edited apart from
 * the lines of TTranslation. Charge fills the grids and keeps a copy of them; Sauvegarde compares
 * with that copy, carries the changed rows back to the lines and writes the files concerned. Row r
 * of a grid and line r of its list must be the same item, so adding or deleting a message acts on
 * both at once. Filters only set a visibility flag per row, while import, native copy and
 * automatic translation work on the grid whether a row is visible or not. The source scan instead
 * marks the lines themselves.
 */
#include "translation/EditeurTraduction.h"

#include "platform/TextFile.h"
#include "translation/TranslationCsv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <memory>

// FormesControls puts this text first in its list and FiltreControls takes it to mean any form, so
// both must use this same constant.
const QString TEditeurTraduction::PasDeFiltre = QStringLiteral("PAS DE FILTRE");

namespace
{

// Columns before the texts: the id for messages, the id and the form's text for controls. Language
// i is at this column + i - 1, so language 1 is in column 1 or column 2.
constexpr int kPremierTexteMessages = 1;
constexpr int kPremierTexteControls = 2;

// Raises a to z only, so "Débit" becomes "DéBIT". Comparisons hold because both sides go through
// this function, but é and É remain different letters.
QString MajusculesAscii(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return r;
}

// "*text*" where '*' stands for any run of characters and '?' for one, '/' included (texts are
// no paths).
QRegularExpression MotifFiltre(const QString& texte)
{
    // Built one character at a time, because escaping the whole text would also disable its * and
    // ?. For example "a.b?" becomes ".*a\.b..*". An empty text gives a pattern that accepts any
    // cell, empty ones included.
    QString motif;
    for (const QChar c : QStringLiteral("*%1*").arg(texte)) {
        if (c == u'*')
            motif += QStringLiteral(".*");
        else if (c == u'?')
            motif += u'.';
        else
            motif += QRegularExpression::escape(QString(c));
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(motif),
                              QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
}

// Works on its own copy, as RetireSuffixePonctuation cuts the string it is given.
QString SansSuffixe(QString texte)
{
    TEditeurTraduction::RetireSuffixePonctuation(texte);
    return texte;
}

} // namespace

// The language codes used as headings are also the keys by which columns are found later, here and
// in imported files. Languages count from 1, so entry 0 of CodesLangues is not used.
TEditeurTraduction::TEditeurTraduction(TTranslation& translation) : FTranslation(translation)
{
    FMessages.entete << QStringLiteral("Id");
    FControls.entete << QStringLiteral("Id") << QStringLiteral("Texte fiche");
    for (int l = 1; l <= NbLangues; ++l) {
        FMessages.entete << QString::fromLatin1(CodesLangues[static_cast<size_t>(l)]);
        FControls.entete << QString::fromLatin1(CodesLangues[static_cast<size_t>(l)]);
    }
}

// Reads both lists again and drops any edit not yet carried back to them.
void TEditeurTraduction::Charge()
{
    FMessages.lignes.clear();
    FControls.lignes.clear();
    for (const TTranslationLigne* l : FTranslation.Messages) {
        QStringList row{l->id};
        for (int i = 1; i <= NbLangues; ++i)
            row << l->tabtexte[static_cast<size_t>(i)];
        FMessages.lignes << row;
    }
    for (const TTranslationLigne* l : FTranslation.Controls) {
        QStringList row{l->id, l->textefiche};
        for (int i = 1; i <= NbLangues; ++i)
            row << l->tabtexte[static_cast<size_t>(i)];
        FControls.lignes << row;
    }
    // The copies are taken once the grids are full; they are what GrillesVersListes compares with
    // to find the changed rows.
    FMessages.origines = FMessages.lignes;
    FControls.origines = FControls.lignes;
    FBibliothequeLue = FTranslation.ListeLibrary;
    FMessagesSupprimes = false;
    // Comes last because the visibility flags are sized from the rows just loaded.
    RetireFiltres();
}

const QStringList& TEditeurTraduction::Entete(TGrilleTraduction g) const
{
    return Grille(g).entete;
}

int TEditeurTraduction::NbLignes(TGrilleTraduction g) const
{
    return static_cast<int>(Grille(g).lignes.size());
}

QString TEditeurTraduction::Cellule(TGrilleTraduction g, int ligne, int colonne) const
{
    const TGrille& gr = Grille(g);
    if (ligne < 0 || ligne >= gr.lignes.size() || colonne < 0 || colonne >= gr.lignes[ligne].size())
        return QString();
    return gr.lignes[ligne][colonne];
}

// Changes the grid only; the line of TTranslation keeps its old text until GrillesVersListes runs.
bool TEditeurTraduction::SetCellule(TGrilleTraduction g, int ligne, int colonne, const QString& texte)
{
    TGrille& gr = Grille(g);
    if (ligne < 0 || ligne >= gr.lignes.size() || colonne < 0 || colonne >= gr.entete.size())
        return false;
    gr.lignes[ligne][colonne] = texte;
    return true;
}

// Adds the line and its row together, both at the end, so that their positions stay equal. The new
// row is shown even while a filter is on.
int TEditeurTraduction::AjouteLigneMessage(const QString& id)
{
    auto ligne = std::make_unique<TTranslationLigne>();
    ligne->id = id;
    ligne->modifiee = true;
    FTranslation.Messages.Add(std::move(ligne));
    QStringList row{id};
    for (int i = 1; i <= NbLangues; ++i)
        row << QString();
    FMessages.lignes << row;
    // An empty list equals no real row, so the new message counts as changed even if its texts are
    // left blank.
    FMessages.origines << QStringList();
    FMessages.visibles.push_back(true);
    return NbLignes(TGrilleTraduction::Messages) - 1;
}

bool TEditeurTraduction::SupprimeLigneMessage(const QList<int>& lignesSelectionnees)
{
    // A selection can name the same row several times, once per cell. {4, 4, 4} deletes row 4,
    // while {4, 5} or an empty selection deletes nothing.
    const QSet<int> distinctes(lignesSelectionnees.begin(), lignesSelectionnees.end());
    if (distinctes.size() != 1)
        return false;
    const int r = *distinctes.begin();
    if (r < 0 || r >= NbLignes(TGrilleTraduction::Messages) || r >= FTranslation.Messages.Count())
        return false;
    // The row, its original, its flag and the line go together. If one stayed, the following rows
    // would be compared with, or written to, their neighbour.
    FMessages.lignes.removeAt(r);
    if (r < FMessages.origines.size())
        FMessages.origines.removeAt(r);
    FMessages.visibles.erase(FMessages.visibles.begin() + r);
    FTranslation.SupprimeMessage(r);
    // The rows that remain may all be unchanged, so this flag is what makes the next save write
    // the messages file.
    FMessagesSupprimes = true;
    return true;
}

// The answer comes from the last ScanneSources, so it has a meaning only after a scan.
bool TEditeurTraduction::MessageUtilise(int ligne) const
{
    if (ligne < 0 || ligne >= FTranslation.Messages.Count())
        return false;
    return FTranslation.Messages[ligne]->isOk;
}

void TEditeurTraduction::RetireFiltres()
{
    FMessages.visibles.assign(static_cast<size_t>(FMessages.lignes.size()), true);
    FControls.visibles.assign(static_cast<size_t>(FControls.lignes.size()), true);
}

void TEditeurTraduction::FiltreMessages(const QString& texte)
{
    // This lifts the filter of the controls grid too, so at most one of the two grids is filtered
    // at a time.
    RetireFiltres();
    const QRegularExpression motif = MotifFiltre(texte);
    for (qsizetype r = 0; r < FMessages.lignes.size(); ++r) {
        bool vu = false;
        for (const QString& cellule : FMessages.lignes[r])
            vu = vu || motif.match(cellule).hasMatch();
        FMessages.visibles[static_cast<size_t>(r)] = vu;
    }
}

void TEditeurTraduction::FiltreControls(const QString& texte, const QString& forme)
{
    RetireFiltres();
    const QRegularExpression motif = MotifFiltre(texte);
    const bool parForme = !forme.isEmpty() && forme != PasDeFiltre;
    for (qsizetype r = 0; r < FControls.lignes.size(); ++r) {
        const QStringList& row = FControls.lignes[r];
        bool vu = false;
        // Starts at 1 because the id is not searched here, unlike in FiltreMessages; the form test
        // below is what looks at it.
        for (qsizetype c = 1; c < row.size(); ++c)
            vu = vu || motif.match(row[c]).hasMatch();
        // The dot keeps forms with a common beginning apart: "Fiche1" must not accept
        // "Fiche10.Titre". A row has to pass both the text and the form.
        if (parForme && !row.value(0).startsWith(forme + u'.'))
            vu = false;
        FControls.visibles[static_cast<size_t>(r)] = vu;
    }
}

bool TEditeurTraduction::LigneVisible(TGrilleTraduction g, int ligne) const
{
    const TGrille& gr = Grille(g);
    return ligne >= 0 && static_cast<size_t>(ligne) < gr.visibles.size() && gr.visibles[static_cast<size_t>(ligne)];
}

QStringList TEditeurTraduction::FormesControls() const
{
    QStringList formes{PasDeFiltre};
    QSet<QString> vues;
    for (const QStringList& row : FControls.lignes) {
        // The form is the part of the id before its first dot, or the whole id when there is none.
        // The list keeps the order in which the forms first appear.
        const QString forme = row.value(0).section(u'.', 0, 0);
        if (!vues.contains(forme)) {
            vues.insert(forme);
            formes << forme;
        }
    }
    return formes;
}

// Copies the form's own text over the chosen column in every row, hidden rows included, and
// replaces what was there. Columns 0 and 1 are refused, being the id and the source of the copy.
bool TEditeurTraduction::CopieColonneNative(int colonne)
{
    if (FControls.lignes.isEmpty() || colonne < 1 || colonne >= FControls.entete.size() || colonne == 1)
        return false;
    for (QStringList& row : FControls.lignes)
        row[colonne] = row.value(1);
    return true;
}

// Looks the heading up among the language codes, so the id and form text columns give -1. Going by
// heading lets one function serve both grids, whose texts start at different columns.
int TEditeurTraduction::GetLangueDeColonne(TGrilleTraduction g, int colonne) const
{
    const QStringList& entete = Grille(g).entete;
    if (colonne < 0 || colonne >= entete.size())
        return -1;
    int langue = -1;
    for (int l = 1; l <= NbLangues; ++l)
        if (entete[colonne] == QLatin1String(CodesLangues[static_cast<size_t>(l)]))
            langue = l;
    return langue;
}

int TEditeurTraduction::GetColonneDeLangue(TGrilleTraduction g, int langue) const
{
    if (langue < 1 || langue > NbLangues)
        return -1;
    const QStringList& entete = Grille(g).entete;
    int colonne = -1;
    for (int c = 0; c < entete.size(); ++c)
        if (entete[c] == QLatin1String(CodesLangues[static_cast<size_t>(langue)]))
            colonne = c;
    return colonne;
}

// The position in this list matters: RetireSuffixePonctuation returns it plus one, and
// TraduitColonneAuto uses that to put the same suffix back.
const QStringList& TEditeurTraduction::SuffixesPonctuation()
{
    static const QStringList suffixes{QStringLiteral("?"),   QStringLiteral(" ?"),   QStringLiteral("!"),
                                      QStringLiteral(" !"),  QStringLiteral(":"),    QStringLiteral(" :"),
                                      QStringLiteral("..."), QStringLiteral(" ..."), QStringLiteral("="),
                                      QStringLiteral(" =")};
    return suffixes;
}

// Cuts one suffix, the longest that fits. "Nom ?" ends with both "?" and " ?"; taking the second
// leaves "Nom" without a trailing space and returns 2, its position plus one. Returns -1 and
// leaves the text alone when none fits.
int TEditeurTraduction::RetireSuffixePonctuation(QString& texte)
{
    const QStringList& suffixes = SuffixesPonctuation();
    int choisi = -1;
    for (int i = 0; i < suffixes.size(); ++i)
        if (texte.endsWith(suffixes[i]) && (choisi < 0 || suffixes[i].size() > suffixes[choisi].size()))
            choisi = i;
    if (choisi < 0)
        return -1;
    texte.chop(suffixes[choisi].size());
    return choisi + 1;
}

// Returns the number of rows filled, or -1 with erreur set. Both checks of the file come before
// the first write, so a refused import leaves the grid as it was.
int TEditeurTraduction::ImporteColonne(TGrilleTraduction g, int colonne, const QString& fichier, QString& erreur)
{
    TGrille& gr = Grille(g);
    if (colonne < 0 || colonne >= gr.entete.size()) {
        erreur = QStringLiteral("Pas de colonne choisie");
        return -1;
    }
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly)) {
        erreur = fichier + QStringLiteral(" : ") + f.errorString();
        return -1;
    }
    const QList<QStringList> rows = ParseTranslationCsv(DecodeText(f.readAll(), TextEncoding::Utf8));
    // The column is found by its heading, which must equal the grid's language code. An empty file
    // has no heading and ends in the same error as a missing column.
    int source = -1;
    if (!rows.isEmpty())
        for (int c = 1; c < rows[0].size(); ++c)
            if (rows[0][c] == gr.entete[colonne])
                source = c;
    if (source < 0) {
        erreur = fichier + QStringLiteral(" : pas de colonne ") + gr.entete[colonne];
        return -1;
    }
    int modifiees = 0;
    for (QStringList& row : gr.lignes) {
        bool trouvee = false;
        QString texte;
        // The search runs to the end, so if an id occurs twice in the file its last row wins. A
        // row too short to reach the column gives an empty text, which is imported as such.
        for (qsizetype r = 1; r < rows.size(); ++r)
            if (!rows[r].isEmpty() && rows[r][0] == row.value(0)) {
                trouvee = true;
                texte = rows[r].value(source);
            }
        if (trouvee) {
            row[colonne] = texte;
            ++modifiees;
        }
    }
    return modifiees;
}

// Fills a language column by looking up each row's French text, language 1, in the library
// folders. Three matches are tried: the same text, a library text with a suffix the row lacks,
// then a row with a suffix the library text lacks. Returns the number of writes, or 0 when the
// column is not a language.
int TEditeurTraduction::TraduitColonneAuto(TGrilleTraduction g, int colonne, bool toutesLesLignes)
{
    const int langue = GetLangueDeColonne(g, colonne);
    const int colonneFr = GetColonneDeLangue(g, 1);
    if (langue < 0 || colonneFr < 0)
        return 0;
    TGrille& gr = Grille(g);
    const auto idx = static_cast<size_t>(langue);
    int ecrites = 0;
    for (const QString& dossier : FTranslation.ListeLibrary) {
        if (dossier.isEmpty() || !QDir(dossier).exists())
            continue;
        TTranslation bibliotheque;
        bibliotheque.LoadCsv(QDir(dossier).absolutePath() + u'/');
        // These pointers belong to bibliotheque, which is loaded anew for each folder, so they
        // must not be kept beyond this turn of the loop.
        QList<const TTranslationLigne*> lignes;
        for (const TTranslationLigne* l : bibliotheque.Messages)
            lignes << l;
        for (const TTranslationLigne* l : bibliotheque.Controls)
            lignes << l;
        for (QStringList& row : gr.lignes) {
            // Tested again for each folder. When only blanks are filled, the first folder with an
            // answer wins; when all rows are asked for, a later folder replaces an earlier answer
            // and the row is counted again.
            if (!toutesLesLignes && !row[colonne].isEmpty())
                continue;
            const QString f = MajusculesAscii(row.value(colonneFr));
            // A row without French text has nothing to look up.
            if (f.isEmpty())
                continue;
            QString resultat;
            bool trouve = false;
            for (const TTranslationLigne* l : lignes) {
                // A line with no text in the wanted language is passed over, so that a later line
                // with the same French can still answer.
                if (l->tabtexte[idx].isEmpty())
                    continue;
                const QString fl = MajusculesAscii(l->tabtexte[1]);
                if (fl == f) {
                    resultat = l->tabtexte[idx];
                    trouve = true;
                    break;
                }
                // The library may hold "Débit :" where the row has "Débit". The translation then
                // loses its own suffix too, so "Flow :" is written as "Flow".
                QString court = fl;
                if (RetireSuffixePonctuation(court) > 0 && court == f) {
                    resultat = SansSuffixe(l->tabtexte[idx]);
                    trouve = true;
                    break;
                }
            }
            if (!trouve) {
                // The reverse case: the row has "Débit :" and the library "Débit". The row's
                // suffix is added to the translation, so "Flow" becomes "Flow :"; pos is one more
                // than the position in the list.
                QString court = f;
                const int pos = RetireSuffixePonctuation(court);
                if (pos > 0) {
                    for (const TTranslationLigne* l : lignes)
                        if (MajusculesAscii(l->tabtexte[1]) == court) {
                            if (!l->tabtexte[idx].isEmpty())
                                resultat = l->tabtexte[idx] + SuffixesPonctuation()[pos - 1];
                            break;
                        }
                }
            }
            // An empty result is not written, so a failed lookup cannot erase a text already in
            // the cell.
            if (!resultat.isEmpty()) {
                row[colonne] = resultat;
                ++ecrites;
            }
        }
    }
    return ecrites;
}

// Marks the messages whose names occur in the source files and lists the names used there that
// have no message. The marks are cleared first, so after a missing folder no message counts as
// used.
TEditeurTraduction::TResultatScan TEditeurTraduction::ScanneSources(const QString& dossier)
{
    TResultatScan resultat;
    for (TTranslationLigne* l : FTranslation.Messages)
        l->isOk = false;
    if (dossier.isEmpty() || !QDir(dossier).exists()) {
        resultat.erreurs << dossier + QStringLiteral(" : dossier introuvable");
        return resultat;
    }
    // Groups 1 to 3 capture a full name. Group 4 captures the start of a name completed by a
    // number at run time: "lb_mois%d" stands for lb_mois1, lb_mois2 and so on.
    static const QRegularExpression usage(
        QStringLiteral(R"re(MessagesTraduits::(lb_\w+)|QUILMO_MESSAGE\(\s*(lb_\w+)\s*\)|"(lb_\w+)"|"(lb_\w*)%d")re"));
    QStringList ids;
    QStringList prefixesNumerotes;
    QSet<QString> vus;
    QDirIterator it(dossier, {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.hpp"),
                              QStringLiteral("*.cc"), QStringLiteral("*.def")},
                    QDir::Files, QDirIterator::Subdirectories);
    QStringList fichiers;
    while (it.hasNext())
        fichiers << it.next();
    // The order in which a folder is listed is not fixed; sorting makes the order of the reported
    // names the same from one run to the next.
    fichiers.sort();
    for (const QString& chemin : fichiers) {
        QFile f(chemin);
        if (!f.open(QIODevice::ReadOnly)) {
            // A file that cannot be read is reported and left out of the count, and the scan goes
            // on with the others.
            resultat.erreurs << chemin + QStringLiteral(" : ") + f.errorString();
            continue;
        }
        ++resultat.fichiers;
        const QString texte = QString::fromUtf8(f.readAll());
        for (auto m = usage.globalMatch(texte); m.hasNext();) {
            const QRegularExpressionMatch trouve = m.next();
            // The start is -1 when the group took no part in the match, which tells this case from
            // the three full-name cases.
            if (trouve.capturedStart(4) >= 0) {
                if (!prefixesNumerotes.contains(trouve.captured(4)))
                    prefixesNumerotes << trouve.captured(4);
                continue;
            }
            const QString id = !trouve.captured(1).isEmpty()   ? trouve.captured(1)
                               : !trouve.captured(2).isEmpty() ? trouve.captured(2)
                                                               : trouve.captured(3);
            if (!vus.contains(id)) {
                vus.insert(id);
                ids << id;
            }
        }
    }
    QSet<QString> connus;
    for (TTranslationLigne* l : FTranslation.Messages) {
        connus.insert(l->id);
        if (vus.contains(l->id))
            l->isOk = true;
        for (const QString& prefixe : prefixesNumerotes) {
            // What follows the prefix must be a whole number. lb_mois12 passes for the prefix
            // lb_mois, while lb_mois_court and lb_mois itself do not, since an empty text is no
            // number.
            const QString reste = l->id.mid(prefixe.size());
            bool nombre = false;
            reste.toInt(&nombre);
            if (l->id.startsWith(prefixe) && nombre)
                l->isOk = true;
        }
    }
    // Names keep the order in which they were first met. Numbered prefixes are not reported here,
    // as the numbers they take are not known from the source text.
    for (const QString& id : ids)
        if (!connus.contains(id))
            resultat.absents << id;
    return resultat;
}

// Carries the changed rows back to the lines of TTranslation and returns the files to write as a
// set of bits, 0 meaning that nothing changed. A deletion counts from the start, since it leaves
// no changed row behind.
int TEditeurTraduction::GrillesVersListes()
{
    int fichiers = FMessagesSupprimes ? TTranslation::FichierMessages : 0;
    // A row equal to what Charge showed is left alone: its line keeps what its file holds.
    auto changee = [](const TGrille& g, qsizetype r) { return r >= g.origines.size() || g.lignes[r] != g.origines[r]; };
    for (qsizetype r = 0; r < FMessages.lignes.size() && r < FTranslation.Messages.Count(); ++r) {
        TTranslationLigne* l = FTranslation.Messages[static_cast<int>(r)];
        // A line already marked is written even if its row equals the original, so a change still
        // waiting to be saved is not lost.
        if (!changee(FMessages, r) && !l->modifiee)
            continue;
        const QStringList& row = FMessages.lignes[r];
        l->id = row.value(0);
        for (int i = 1; i <= NbLangues; ++i)
            l->tabtexte[static_cast<size_t>(i)] = row.value(kPremierTexteMessages + i - 1);
        l->modifiee = true;
        fichiers |= TTranslation::FichierMessages;
    }
    for (qsizetype r = 0; r < FControls.lignes.size() && r < FTranslation.Controls.Count(); ++r) {
        TTranslationLigne* l = FTranslation.Controls[static_cast<int>(r)];
        if (!changee(FControls, r) && !l->modifiee)
            continue;
        const QStringList& row = FControls.lignes[r];
        l->id = row.value(0);
        l->textefiche = row.value(1);
        for (int i = 1; i <= NbLangues; ++i)
            l->tabtexte[static_cast<size_t>(i)] = row.value(kPremierTexteControls + i - 1);
        l->modifiee = true;
        fichiers |= TTranslation::FichierControls;
    }
    // The list of library folders has no grid, so it is compared as a whole with the copy kept by
    // Charge.
    if (FTranslation.ListeLibrary != FBibliothequeLue)
        fichiers |= TTranslation::FichierLibrary;
    return fichiers;
}

// Moves the edits into the lines, then writes only the files that need it. With nothing changed it
// succeeds without touching the disk. If writing fails, the lines already hold the new texts and
// stay marked by GrillesVersListes.
bool TEditeurTraduction::Sauvegarde(QString& erreur)
{
    const int fichiers = GrillesVersListes();
    erreur.clear();
    if (fichiers == 0)
        return true;
    if (!FTranslation.SaveCsv(&erreur, fichiers)) {
        // The general message is used only when SaveCsv gave no reason of its own, so the caller
        // has a text to show after a failure.
        if (erreur.isEmpty())
            erreur = QStringLiteral("Échec de l'écriture dans ") + FTranslation.pathcsv;
        return false;
    }
    return true;
}
