/*
 * Turns the command line of a report run into settings, or into one message saying why it is
 * refused. DecodeArguments makes text of the raw bytes, DemandeRapport tells whether a report is
 * asked for, LitArgumentsRapport fills the settings and RefusSortieRapport checks that the output
 * path may be written. Errors travel as a TMessageCli, an id with its arguments, and become words
 * only when Texte() looks the id up in the translated tables, then in the English list here.
 * Parsing stops at the first error, so output parameters may be partly filled when a function
 * returns false.
 */
#include "model/ArgumentsRapport.h"

#include "model/MessagesTraduits.h"
#include "platform/FileRoutines.h"
#include "platform/NumberFormat.h"
#include "translation/TTranslation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>

namespace
{

struct VueCli
{
    const char* nom;
    VueRapport vue;
};

// The position of a row does not matter, since LitVues takes its index from the enum value. The
// size does: a view counted in NombreVuesRapport without a row here leaves a zeroed row with a
// null name. The names are also spelled out in the usage and unknown view texts below, which have
// to follow.
constexpr std::array<VueCli, NombreVuesRapport> kVues{{{"avant", VueRapport::Avant},
                                                       {"arriere", VueRapport::Arriere},
                                                       {"dessus", VueRapport::Dessus},
                                                       {"dessous", VueRapport::Dessous},
                                                       {"gauche", VueRapport::Gauche},
                                                       {"droite", VueRapport::Droite},
                                                       {"troisquart", VueRapport::TroisQuart}}};

// The English words, for when the tables cannot be read (no resource folder beside the program).
struct Secours
{
    const char* id;
    const char* texte;
};

// The %s of each text must fit, in number and order, the arguments given with that id, here or in
// the translated tables, because Texte() formats either one with the same list.
constexpr Secours kSecours[] = {
    {"lb_cli_usage", "Usage: quilmo3d --rapport PROJECT.xml|.qm3d --sortie FILE.pdf [--langue fr|en|1..17] [--vues avant,arriere,dessus,dessous,gauche,droite,troisquart|aucune] [--vr] [--sans-docs] [--parametres session.xml]"},
    {"lb_cli_optioninconnue", "Unknown option: %s"},
    {"lb_cli_optionrepetee", "The option %s is given twice."},
    {"lb_cli_valeurmanquante", "The option %s needs a value."},
    {"lb_cli_projetmanquant", "No project given (--rapport)."},
    {"lb_cli_sortiemanquante", "No output file given (--sortie)."},
    {"lb_cli_langueinconnue", "Unknown language: %s (fr, en or a number from 1 to 17)."},
    {"lb_cli_vueinconnue", "Unknown view: %s (avant, arriere, dessus, dessous, gauche, droite, troisquart or aucune)."},
    {"lb_cli_typeprojet", "%s is not a project file (.xml or .qm3d)."},
    {"lb_cli_projetintrouvable", "The project %s does not exist."},
    {"lb_cli_projetillisible", "The project %s cannot be read: %s"},
    {"lb_cli_avertissementprojet", "The project is read in spite of this: %s"},
    {"lb_cli_parametresillisibles", "The settings %s cannot be read: %s"},
    {"lb_cli_parametresdefaut", "The settings %s cannot be read, the default settings are used: %s"},
    {"lb_cli_sortiepdf", "The output file must end in .pdf: %s"},
    {"lb_cli_sortieimpossible", "The file %s cannot be written: %s"},
    {"lb_cli_dossierabsent", "its folder does not exist"},
    {"lb_cli_estundossier", "it is a folder"},
    {"lb_cli_lectureseule", "no write permission"},
    {"lb_cli_sortieprojet", "it leads to the project %s"},
    {"lb_cli_sortieparametres", "it leads to the settings %s"},
    {"lb_cli_sortiedonnees", "it leads to %s, in the program's data folder"},
    {"lb_cli_sortieressource", "it leads to %s, in the program's resource folder"},
    {"lb_cli_vuessansopengl", "3D views need OpenGL, which is not available here: use --vues aucune. %s"},
    {"lb_cli_sansimagenumerotee", "No OpenGL here: the room pages go without their numbered picture. %s"},
    {"lb_cli_projetsanslocal", "The project has no room: no report written."},
    {"lb_cli_catalogueincomplet", "The catalogue was not read in full, the report may lack data:"},
    {"lb_cli_annule", "Stopped: no report written."},
    {"lb_cli_echec", "No report written: %s"},
    {"lb_cli_argumentillisible", "The argument %s is not text in this system's encoding (UTF-8): rename the file or folder, or give another path."},
};

// An id absent from the list comes back as it is, so a forgotten entry shows its id instead of an
// empty line.
QString TexteSecours(const QString& pId)
{
    for (const Secours& s : kSecours)
        if (pId == QLatin1String(s.id))
            return QString::fromUtf8(s.texte);
    return pId;
}

// Null means that the id is not listed; a listed text may still be empty, and Texte() treats both
// alike.
const QString* TexteTraduit(const QString& pId)
{
    for (const MessagesTraduits::Entree& e : MessagesTraduits::Liste())
        if (e.id == pId)
            return e.texte;
    return nullptr;
}

TMessageCli M(const char* pId, QStringList pArguments = {})
{
    return {QString::fromLatin1(pId), std::move(pArguments)};
}

// An option added here needs its own branch in LitArgumentsRapport, whose last else takes whatever
// remains as --vues. In the same way, a name added to kSansValeur and not tested there would act
// as --sans-docs.
const QStringList kAvecValeur{QStringLiteral("--rapport"), QStringLiteral("--sortie"), QStringLiteral("--langue"),
                              QStringLiteral("--vues"), QStringLiteral("--parametres")};
const QStringList kSansValeur{QStringLiteral("--vr"), QStringLiteral("--sans-docs")};

// Accepts a number from 1 to NbLangues or a language code in either case, and gives the number.
std::optional<int> LitLangue(const QString& pTexte)
{
    bool nombre = false;
    const int n = pTexte.toInt(&nombre);
    // Text that reads as a number is settled here and never tried as a code: "0" or "-3" is
    // refused at once.
    if (nombre)
        return n >= 1 && n <= NbLangues ? std::optional<int>(n) : std::nullopt;
    // CodesLangues is read from index 1, so that the index found is the language number itself.
    for (int i = 1; i <= NbLangues; ++i)
        if (pTexte.compare(QLatin1String(CodesLangues[i]), Qt::CaseInsensitive) == 0)
            return i;
    return std::nullopt;
}

// Starts from no view at all, then sets one flag per name: "avant, Dessus" sets two, and a name
// given twice changes nothing more. On failure vInconnue holds the name refused, and the flags set
// before it remain.
bool LitVues(const QString& pTexte, ChoixVues& vVues, QString& vInconnue)
{
    vVues = ChoixVues{};
    // Only the whole value counts as "aucune". In "avant,aucune" it is looked up as a view name
    // and refused, as is the empty part in "avant,,dessus".
    if (pTexte.compare(QLatin1String("aucune"), Qt::CaseInsensitive) == 0)
        return true;
    for (const QString& brut : pTexte.split(u',')) {
        const QString nom = brut.trimmed();
        const auto it = std::find_if(kVues.begin(), kVues.end(),
                                     [&](const VueCli& v) { return nom.compare(QLatin1String(v.nom), Qt::CaseInsensitive) == 0; });
        if (it == kVues.end()) {
            vInconnue = nom;
            return false;
        }
        vVues[static_cast<int>(it->vue)] = true;
    }
    return true;
}

// An argument as it came, each byte that is no part of UTF-8 text written \xNN.
QString Lisible(const QByteArray& pBrut)
{
    QString r;
    for (qsizetype i = 0; i < pBrut.size();) {
        const auto c = static_cast<unsigned char>(pBrut.at(i));
        // The length that the lead byte announces, or 0 for a byte that cannot start a sequence.
        const int n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (n > 0 && i + n <= pBrut.size()) {
            const QByteArray sequence = pBrut.mid(i, n);
            const QString t = QString::fromUtf8(sequence);
            // The lead byte proves nothing about those that follow, so the sequence must survive
            // decoding and encoding again. A lone Latin-1 "é", byte E9, announces three bytes: if
            // the next two do not continue it, the round trip differs and it is written \xE9.
            if (t.toUtf8() == sequence) {
                r += t;
                i += n;
                continue;
            }
        }
        r += QStringLiteral("\\x") + QStringLiteral("%1").arg(c, 2, 16, QLatin1Char('0')).toUpper();
        // Only the one byte is skipped, so readable text right after a bad byte is kept.
        ++i;
    }
    return r;
}

} // namespace

// An empty translation counts as none and falls back to English. The language is thus the one in
// force when this is called, not when the message was built.
QString TMessageCli::Texte() const
{
    const QString* traduit = TexteTraduit(Id);
    const QString motif = traduit && !traduit->isEmpty() ? *traduit : TexteSecours(Id);
    if (Arguments.isEmpty())
        return motif;
    QVariantList args;
    for (const QString& a : Arguments)
        args << a;
    return Format(motif, args);
}

// Looks at every argument without judging the rest, so that a faulty report command still counts
// as one and its error can be reported by LitArgumentsRapport. "--rapports" does not match.
bool DemandeRapport(const QStringList& pArguments)
{
    for (const QString& a : pArguments)
        if (a == QLatin1String("--rapport") || a.startsWith(QLatin1String("--rapport=")))
            return true;
    return false;
}

// The list must not contain the program's name: reading starts at index 0, where that name would
// be refused as an unknown option. vErreur is written only when the result is false.
bool LitArgumentsRapport(const QStringList& pArguments, TArgumentsRapport& vArgs, TMessageCli& vErreur)
{
    vArgs = TArgumentsRapport{};
    QStringList donnees;
    for (qsizetype i = 0; i < pArguments.size(); ++i) {
        QString option = pArguments.at(i);
        std::optional<QString> valeur;
        // Cut at the first "=", so "--sortie=a=b.pdf" gives the value "a=b.pdf". This form also
        // lets a value start with "--", which the separate form below does not take.
        if (const qsizetype egal = option.indexOf(u'='); option.startsWith(QLatin1String("--")) && egal > 0) {
            valeur = option.mid(egal + 1);
            option.truncate(egal);
        }
        // A flag given a value, such as "--vr=1", is no longer a flag; as it is not in kAvecValeur
        // either, it is refused as unknown, shown whole.
        const bool drapeau = kSansValeur.contains(option) && !valeur;
        if (!drapeau && !kAvecValeur.contains(option)) {
            vErreur = M("lb_cli_optioninconnue", {pArguments.at(i)});
            return false;
        }
        // The name is compared after the cut, so "--langue fr --langue=en" counts as a repetition.
        if (donnees.contains(option)) {
            vErreur = M("lb_cli_optionrepetee", {option});
            return false;
        }
        donnees << option;
        if (drapeau) {
            if (option == QLatin1String("--vr"))
                vArgs.Vr = true;
            else
                vArgs.DocsTech = false;
            continue;
        }
        if (!valeur) {
            // A following option is no value: "--sortie --vr" forgot the file.
            if (i + 1 < pArguments.size() && !pArguments.at(i + 1).startsWith(QLatin1String("--")))
                valeur = pArguments.at(++i);
        }
        // "--sortie=" has a value, but an empty one: it is refused here without consuming the next
        // argument. Blanks are trimmed only for this test and for the language; paths are kept as
        // typed.
        if (!valeur || valeur->trimmed().isEmpty()) {
            vErreur = M("lb_cli_valeurmanquante", {option});
            return false;
        }
        if (option == QLatin1String("--rapport")) {
            vArgs.Projet = *valeur;
        } else if (option == QLatin1String("--sortie")) {
            vArgs.Sortie = *valeur;
        } else if (option == QLatin1String("--parametres")) {
            vArgs.Parametres = *valeur;
        } else if (option == QLatin1String("--langue")) {
            const auto langue = LitLangue(valeur->trimmed());
            if (!langue) {
                vErreur = M("lb_cli_langueinconnue", {*valeur});
                return false;
            }
            vArgs.Langue = *langue;
        } else {
            QString inconnue;
            if (!LitVues(*valeur, vArgs.Vues, inconnue)) {
                vErreur = M("lb_cli_vueinconnue", {inconnue});
                return false;
            }
        }
    }
    // Values stored above are never empty, so empty here means that the option was not given.
    if (vArgs.Projet.isEmpty()) {
        vErreur = M("lb_cli_projetmanquant");
        return false;
    }
    if (vArgs.Sortie.isEmpty()) {
        vErreur = M("lb_cli_sortiemanquante");
        return false;
    }
    return true;
}

// To be run before LitArgumentsRapport, which sees only text. On failure vArguments holds the
// arguments before the unreadable one.
bool DecodeArguments(const QList<QByteArray>& pBruts, QStringList& vArguments, TMessageCli& vErreur)
{
    vArguments.clear();
    for (const QByteArray& brut : pBruts) {
        const QString texte = QFile::decodeName(brut);
        // Decoding replaces bytes it cannot read, so encoding again gives other bytes. Without
        // this comparison, a path would go on under a name that is not the one typed.
        if (QFile::encodeName(texte) != brut) {
            vErreur = M("lb_cli_argumentillisible", {Lisible(brut)});
            return false;
        }
        vArguments << texte;
    }
    return true;
}

// An empty message means no refusal. vCible may be null, and is written only at the very end, so
// it keeps its old value after a refusal or an empty chain. The order matters: the form of the
// name and leftover ".." or links are dealt with first, because the comparisons after them rely on
// a resolved target.
TMessageCli RefusSortieRapport(const QString& pSortie, const QString& pProjet, const QString& pParametres,
                               const QStringList& pDossiersDonnees, const QString& pRessource, const QString& pPermis,
                               QString* vCible)
{
    const QStringList chaine = WriteTargetChain(pSortie);
    // The reason is put into words at once, as it becomes an argument of the outer message; only
    // the outer text waits for Texte().
    auto refus = [&](const char* pRaison, const QString& pFichier) {
        return M("lb_cli_sortieimpossible", {QDir::toNativeSeparators(AbsolutePathAsGiven(pSortie)),
                                             M(pRaison, {QDir::toNativeSeparators(pFichier)}).Texte()});
    };
    if (chaine.isEmpty())
        return {};
    // A name that ends as a folder's ("x.pdf/", "x.pdf/.", "x.pdf/.."): it names no file, whatever the
    // file written without its last "/" would be. Shown with that end, which the name as given drops.
    if (const QString dernier = pSortie.section(QLatin1Char('/'), -1);
        dernier.isEmpty() || dernier == QLatin1String(".") || dernier == QLatin1String("..")) {
        const QString donne = AbsolutePathAsGiven(pSortie);
        const QString montre = dernier == QLatin1String("..") ? donne : donne + u'/' + dernier;
        return M("lb_cli_sortieimpossible", {QDir::toNativeSeparators(montre), M("lb_cli_estundossier").Texte()});
    }
    const QString cible = chaine.last();
    // ".." left in where the write lands: a folder before it does not exist, so no file can be
    // written there, whatever the text cleaned of it would name.
    if (cible.split(QLatin1Char('/')).contains(QLatin1String("..")))
        return M("lb_cli_sortieimpossible",
                 {QDir::toNativeSeparators(AbsolutePathAsGiven(pSortie)), M("lb_cli_dossierabsent").Texte()});
    // Still a link where the system stops following (a loop, or more links than it follows): the
    // names checked here are not where a save from a later link of the chain would land.
    if (QFileInfo(cible).isSymLink())
        return M("lb_cli_sortieimpossible", {QDir::toNativeSeparators(AbsolutePathAsGiven(pSortie)),
                                             QString::fromLocal8Bit(std::strerror(ELOOP))});
    // Both sides are resolved through WriteTarget, so an output that is a link to the project is
    // caught although the two names differ.
    if (!pProjet.isEmpty() && cible == WriteTarget(pProjet))
        return refus("lb_cli_sortieprojet", QFileInfo(pProjet).absoluteFilePath());
    if (!pParametres.isEmpty() && cible == WriteTarget(pParametres))
        return refus("lb_cli_sortieparametres", QFileInfo(pParametres).absoluteFilePath());
    // The "/" added to the folder keeps "/data2/r.pdf" from passing as inside "/data"; a root
    // folder already ends with it. The folder itself counts as inside.
    auto dans = [](const QString& pFichier, const QString& pDossier) {
        const QString dossier = WriteTarget(pDossier);
        return pFichier == dossier || pFichier.startsWith(dossier.endsWith(u'/') ? dossier : dossier + u'/');
    };
    // Nothing of the resource folder, not even a name there that leads elsewhere: the data sheets
    // merged into this very report live there.
    if (!pRessource.isEmpty())
        for (const QString& nom : chaine)
            if (dans(nom, pRessource))
                return refus("lb_cli_sortieressource", nom);
    // The permitted file with its folder resolved and its own name kept: a link there is followed.
    const QString permis = pPermis.isEmpty() ? QString()
                                             : WriteTarget(QFileInfo(pPermis).absolutePath()) + QLatin1Char('/') +
                                                   QFileInfo(pPermis).fileName();
    // Where the write lands and every name a link leads it through: a link of the data folder on
    // the way (its settings, its services file) would read the report afterwards. The name given,
    // when it is a link, is a report's own ".pdf" name, which only its target's content changes.
    for (qsizetype i = chaine.size() > 1 ? 1 : 0; i < chaine.size(); ++i) {
        const QString& nom = chaine.at(i);
        // The exception covers this exact name and only the data folders: the project, settings
        // and resource checks have already been made without it.
        if (nom == permis)
            continue;
        for (const QString& d : pDossiersDonnees)
            if (!d.isEmpty() && dans(nom, d))
                return refus("lb_cli_sortiedonnees", nom);
    }
    if (vCible)
        *vCible = cible;
    return {};
}
