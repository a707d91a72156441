#include "translation/TTranslation.h"

#include "model/EchecEnregistrement.h"
#include "model/MessagesTraduits.h"
#include "platform/ProgramVersion.h"
#include "platform/SaveFile.h"
#include "platform/TextFile.h"
#include "translation/TraductionQt.h"
#include "translation/TranslationCsv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMetaProperty>
#include <QVariant>

TTranslation* TranslationCourante = nullptr;

namespace
{

constexpr int kLargeurMessages = NbLangues + 1; // id + 17 texts
constexpr int kLargeurControls = NbLangues + 2; // id + native text + 17 texts
constexpr int kMaxFormesExclues = 20;

const QString kFichierMessages = QStringLiteral("Messages.csv");
const QString kFichierControls = QStringLiteral("Controls.csv");
const QString kFichierLibrary = QStringLiteral("Library.csv");

// Letters a to z compare without regard to case; every other character exactly.
bool EgalSansCasseAscii(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x >= u'A' && x <= u'Z')
            x = static_cast<char16_t>(x + 32);
        if (y >= u'A' && y <= u'Z')
            y = static_cast<char16_t>(y + 32);
        if (x != y)
            return false;
    }
    return true;
}

QString AvecSlash(const QString& folder)
{
    return folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/';
}

// Rows of a table file, or nothing when the file is missing, unreadable or not `largeur` wide; the
// two last cases set `erreur`.
QList<QStringList> LitTable(const QString& chemin, int largeur, QString& erreur)
{
    QFile f(chemin);
    if (!f.exists())
        return {};
    if (!f.open(QIODevice::ReadOnly)) {
        erreur = chemin + QStringLiteral(": ") + f.errorString();
        return {};
    }
    const QList<QStringList> rows = ParseTranslationCsv(DecodeText(f.readAll(), TextEncoding::Utf8));
    const int largeurLue = TranslationCsvWidth(rows);
    if (largeurLue == 0)
        return {}; // an empty file: an empty table
    if (largeurLue != largeur) {
        erreur = QStringLiteral("%1: %2 columns instead of %3, table ignored").arg(chemin).arg(largeurLue).arg(largeur);
        return {};
    }
    return rows;
}

// Header and lines of a table file: id, the native text for control lines, then the 17 texts.
QList<QStringList> LignesTable(const TObjectList<TTranslationLigne>& liste, bool avecNatif)
{
    QStringList entete{QStringLiteral("Id")};
    if (avecNatif)
        entete << QStringLiteral("Native");
    for (int l = 1; l <= NbLangues; ++l)
        entete << QString::fromLatin1(CodesLangues[static_cast<size_t>(l)]);
    QList<QStringList> rows{entete};
    for (const TTranslationLigne* ligne : liste) {
        QStringList cells{ligne->id};
        if (avecNatif)
            cells << ligne->textefiche;
        for (int l = 1; l <= NbLangues; ++l)
            cells << ligne->tabtexte[static_cast<size_t>(l)];
        rows << cells;
    }
    return rows;
}

// Appends the lines of a table read from its file (the header skipped): id, the native text for
// control lines, then the 17 texts; a short line leaves the missing texts empty.
void AjouteLignesTable(const QList<QStringList>& rows, TObjectList<TTranslationLigne>& liste, bool avecNatif)
{
    const int premierTexte = avecNatif ? 2 : 1;
    for (qsizetype r = 1; r < rows.size(); ++r) {
        const QStringList& cells = rows[r];
        if (cells.isEmpty())
            continue;
        auto ligne = std::make_unique<TTranslationLigne>();
        ligne->id = cells[0];
        if (avecNatif && cells.size() > 1)
            ligne->textefiche = cells[1];
        for (int l = 1; l <= NbLangues && premierTexte + l - 1 < cells.size(); ++l)
            ligne->tabtexte[static_cast<size_t>(l)] = cells[premierTexte + l - 1];
        liste.Add(std::move(ligne));
    }
}

// Qt name of each translatable property.
const char* NomQt(const QString& name)
{
    if (name == QLatin1String("Text"))
        return "text";
    if (name == QLatin1String("TextPrompt"))
        return "placeholderText";
    if (name == QLatin1String("Hint"))
        return "toolTip";
    return nullptr;
}

bool EstChampSaisie(const QObject* o)
{
    return o->inherits("QLineEdit") || o->inherits("QTextEdit") || o->inherits("QPlainTextEdit") ||
           o->inherits("QAbstractSpinBox");
}

// Qt's own helper objects inside composite widgets ("qt_spinbox_lineedit", ...) are no
// components of the form: they are walked through but not keyed.
bool EstNommee(const QObject* o)
{
    const QString nom = o->objectName();
    return !nom.isEmpty() && !nom.startsWith(QLatin1String("qt_"));
}

// Name of the form whose keys an object's texts use: its own mark when it carries one.
QString FormeDe(const QObject* o, const QString& form_name)
{
    const QVariant marque = o->property(ProprieteFormeProprietaire);
    if (marque.metaType().id() == QMetaType::QString && !marque.toString().isEmpty())
        return marque.toString();
    return form_name;
}

} // namespace

int LangueValide(int langue)
{
    return langue >= 1 && langue <= NbLangues ? langue : LangueAnglais;
}

const char* GetInfoProprieteComposant(const QObject* component, const QString& name)
{
    if (!component)
        return nullptr;
    const char* nomQt = NomQt(name);
    if (!nomQt)
        return nullptr;
    if (name == QLatin1String("Text") && EstChampSaisie(component))
        return nullptr;
    if (name == QLatin1String("Hint") && component->property(ProprieteInfobulleVivante).toBool())
        return nullptr;
    const QMetaObject* mo = component->metaObject();
    const int index = mo->indexOfProperty(nomQt);
    if (index >= 0) {
        const QMetaProperty p = mo->property(index);
        // A text the widget only reports (a progress bar's) is none of the form's texts.
        if (p.isReadable() && p.isWritable() && p.metaType().id() == QMetaType::QString)
            return nomQt;
        return nullptr;
    }
    const QVariant dyn = component->property(nomQt);
    if (dyn.isValid() && dyn.metaType().id() == QMetaType::QString)
        return nomQt;
    return nullptr;
}

QString TexteCaptionPrincipale()
{
    return QStringLiteral("Skarvion Quilmo 3D") + QStringLiteral(" (v.") + GetVersionLogiciel(4) +
           QStringLiteral(")");
}

QString GetLibelleFamille(int idFam)
{
    const QString id = QStringLiteral("lb_idFam_%1").arg(idFam);
    return TranslationCourante ? TranslationCourante->TranslateMessage(id) : id;
}

TTranslation::TTranslation() = default;
TTranslation::~TTranslation() = default;

void TTranslation::Affiche(const QString& message) const
{
    if (FAfficheMessage)
        FAfficheMessage(message);
    else
        qWarning("%s", qUtf8Printable(message));
}

void TTranslation::LoadCsv(const QString& path)
{
    pathcsv = AvecSlash(path);
    FErreursChargement.clear();
    FFichiersRejetes.clear();

    auto charge = [&](const QString& nom, int largeur, TObjectList<TTranslationLigne>& liste, bool avecNatif) {
        QString erreur;
        AjouteLignesTable(LitTable(pathcsv + nom, largeur, erreur), liste, avecNatif);
        if (!erreur.isEmpty()) {
            FErreursChargement << erreur;
            FFichiersRejetes << nom;
        }
    };
    charge(kFichierMessages, kLargeurMessages, Messages, false);
    charge(kFichierControls, kLargeurControls, Controls, true);

    QStringList lignes;
    QString erreur;
    if (QFileInfo::exists(pathcsv + kFichierLibrary)) {
        if (ReadTextLines(pathcsv + kFichierLibrary, lignes, TextEncoding::Auto, &erreur)) {
            ListeLibrary += lignes;
        } else {
            FErreursChargement << pathcsv + kFichierLibrary + QStringLiteral(": ") + erreur;
            FFichiersRejetes << kFichierLibrary;
        }
    }
    for (const QString& e : std::as_const(FErreursChargement))
        Affiche(e);
}

bool TTranslation::SaveCsv(QString* erreur, int fichiers)
{
    // Never loaded: there is no folder to write to, and the working folder is not one.
    if (pathcsv.isEmpty()) {
        if (erreur)
            *erreur = QStringLiteral("no translation folder");
        return false;
    }
    if (!QDir(pathcsv).exists() && !QDir().mkpath(pathcsv))
        Affiche(QStringLiteral("problème création ") + pathcsv);

    auto ecrit = [&](const QString& nom, const QByteArray& contenu) {
        SaveFileError e;
        if (SaveFileWhole(pathcsv + nom, contenu, e))
            return true;
        if (erreur)
            *erreur = TexteEchecEnregistrement(e);
        return false;
    };

    // An empty list leaves no file. A full one replaces the old file only once written whole, so a
    // failed write keeps the previous table.
    bool ok = true;
    // A file that was there but could not be read is the user's to repair: an empty list never
    // removes it.
    auto retire = [&](const QString& nom) {
        if (!FFichiersRejetes.contains(nom))
            QFile::remove(pathcsv + nom);
    };
    if (!(fichiers & FichierMessages)) {
        // not asked for: left as it is
    } else if (Messages.IsEmpty()) {
        retire(kFichierMessages);
    } else {
        ok = ecrit(kFichierMessages, FormatTranslationCsv(LignesTable(Messages, false))) && ok;
    }
    if (!(fichiers & FichierControls)) {
        // not asked for: left as it is
    } else if (Controls.IsEmpty()) {
        retire(kFichierControls);
    } else {
        ok = ecrit(kFichierControls, FormatTranslationCsv(LignesTable(Controls, true))) && ok;
    }
    if (!(fichiers & FichierLibrary)) {
        // not asked for: left as it is
    } else if (ListeLibrary.isEmpty()) {
        retire(kFichierLibrary);
    } else {
        QByteArray contenu;
        for (const QString& dossier : ListeLibrary)
            contenu += EncodeWindows1252(dossier) + "\r\n";
        ok = ecrit(kFichierLibrary, contenu) && ok;
    }
    return ok;
}

void TTranslation::InitFormToNoTranslate()
{
    NbFormDoNotTranslate = 0;
    for (QString& nom : TabFormDoNotTranslate)
        nom.clear();
}

void TTranslation::AddFormToNoTranslate(const QString& nom_forme)
{
    if (NbFormDoNotTranslate < 0)
        NbFormDoNotTranslate = 0;
    if (NbFormDoNotTranslate >= kMaxFormesExclues) {
        Affiche(QStringLiteral("ca dépend, ca depasse"));
        return;
    }
    ++NbFormDoNotTranslate;
    TabFormDoNotTranslate[static_cast<size_t>(NbFormDoNotTranslate)] = nom_forme;
}

bool TTranslation::IsFormToNoTranslate(const QString& nom_forme) const
{
    for (int i = 1; i <= NbFormDoNotTranslate && i <= kMaxFormesExclues; ++i)
        if (EgalSansCasseAscii(TabFormDoNotTranslate[static_cast<size_t>(i)], nom_forme))
            return true;
    return false;
}

QList<QObject*> TTranslation::FichesNonExclues() const
{
    QList<QObject*> fiches;
    if (!FFichesApplication)
        return fiches;
    for (QObject* fiche : FFichesApplication())
        if (fiche && !IsFormToNoTranslate(fiche->objectName()))
            fiches << fiche;
    return fiches;
}

void TTranslation::GetTextesDesFiches()
{
    for (QObject* fiche : FichesNonExclues()) {
        for (QObject* enfant : fiche->children())
            if (!enfant->property(ProprieteFormeProprietaire).isValid())
                enfant->setProperty(ProprieteFormeProprietaire, fiche->objectName());
        GetTextesDesComponents(fiche, fiche->objectName());
    }
}

void TTranslation::GetTextesDesComponents(const QObject* mycontrol, const QString& form_name)
{
    if (!mycontrol)
        return;
    for (const QObject* composant : mycontrol->children()) {
        const QString forme = FormeDe(composant, form_name);
        if (EstNommee(composant)) {
            for (const char* propriete : ProprietesTraduites) {
                const QString nom = QString::fromLatin1(propriete);
                if (const char* nomQt = GetInfoProprieteComposant(composant, nom)) {
                    const QString cle = forme + u'.' + composant->objectName() + u'.' + nom;
                    AddLigneControl(cle, cle, composant->property(nomQt).toString(), false);
                }
            }
        }
        GetTextesDesComponents(composant, forme);
    }
}

void TTranslation::AddLigneControl(const QString& oldid, const QString& id, const QString& textefiche, bool iscsv)
{
    auto ligne = std::make_unique<TTranslationLigne>();
    ligne->oldid = oldid;
    ligne->id = id;
    ligne->textefiche = textefiche;
    ligne->isCsv = iscsv;
    ligne->isOk = true;
    Controls.Add(std::move(ligne));
}

void TTranslation::SynchroniseControls()
{
    // First harvested line of each key, by the key it was harvested under and by its id.
    QHash<QString, TTranslationLigne*> parOldid;
    QHash<QString, TTranslationLigne*> parId;
    for (TTranslationLigne* l : Controls) {
        if (l->isCsv)
            continue;
        if (!parOldid.contains(l->oldid))
            parOldid.insert(l->oldid, l);
        if (!parId.contains(l->id))
            parId.insert(l->id, l);
    }
    for (const TTranslationLigne* lu : Controls) {
        if (!lu->isCsv)
            continue;
        TTranslationLigne* cible = parOldid.value(lu->id);
        if (!cible)
            cible = parId.value(lu->id);
        if (cible)
            cible->tabtexte = lu->tabtexte;
    }
    for (int i = Controls.Count() - 1; i >= 0; --i)
        if (Controls[i]->isCsv)
            Controls.Delete(i);
    for (TTranslationLigne* l : Controls)
        l->isCsv = true;
}

QString TTranslation::TranslateMessage(const QString& texte) const
{
    const auto langue = static_cast<size_t>(LangueValide(language));
    for (const TTranslationLigne* m : Messages) {
        if (!EgalSansCasseAscii(m->id, texte))
            continue;
        if (!m->tabtexte[langue].isEmpty())
            return m->tabtexte[langue];
        if (!m->tabtexte[LangueAnglais].isEmpty())
            return m->tabtexte[LangueAnglais];
        break;
    }
    return texte;
}

QString TTranslation::TranslateControl(const QString& texte, bool& pOk) const
{
    pOk = false;
    const TTranslationLigne* trouve = nullptr;
    for (const TTranslationLigne* c : Controls)
        if (c->oldid == texte) {
            trouve = c;
            break;
        }
    if (!trouve)
        for (const TTranslationLigne* c : Controls)
            if (c->id == texte) {
                trouve = c;
                break;
            }
    if (!trouve)
        return {};
    pOk = true;
    if (trouve->textefiche.isEmpty())
        return {};
    const auto langue = static_cast<size_t>(LangueValide(language));
    if (!trouve->tabtexte[langue].isEmpty())
        return trouve->tabtexte[langue];
    if (!trouve->tabtexte[LangueAnglais].isEmpty())
        return trouve->tabtexte[LangueAnglais];
    // No translation at all (missing or ignored "Controls.csv", a new control): the form's own
    // text stays rather than a blank.
    return trouve->textefiche;
}

void TTranslation::TranslateControls(int plang)
{
    language = plang;
    for (QObject* fiche : FichesNonExclues())
        SetTextesDesComponents(fiche, fiche->objectName());
}

void TTranslation::SetTextesDesComponents(QObject* mycontrol, const QString& form_name)
{
    if (!mycontrol)
        return;
    // A copy: setting a text may add or remove children of the object.
    const QObjectList enfants = mycontrol->children();
    for (QObject* composant : enfants) {
        const QString forme = FormeDe(composant, form_name);
        if (EstNommee(composant)) {
            for (const char* propriete : ProprietesTraduites) {
                const QString nom = QString::fromLatin1(propriete);
                if (const char* nomQt = GetInfoProprieteComposant(composant, nom)) {
                    bool ok = false;
                    const QString texte =
                        TranslateControl(forme + u'.' + composant->objectName() + u'.' + nom, ok);
                    if (ok)
                        composant->setProperty(nomQt, texte);
                }
            }
        }
        SetTextesDesComponents(composant, forme);
    }
}

void TTranslation::TranslateLesControls(int vLang)
{
    TranslateControls(vLang);
    if (FCaptionPrincipale)
        FCaptionPrincipale(TexteCaptionPrincipale());
}

void TTranslation::TranslateLesMessages(int vLang)
{
    language = vLang;
    ChargeTraductionQt(LangueValide(vLang));
    for (const MessagesTraduits::Entree& e : MessagesTraduits::Liste())
        *e.texte = TranslateMessage(e.id);
}

QString Ponctue(const QString& texte, QChar signe)
{
    const int langue = TranslationCourante ? TranslationCourante->language : LangueAnglais;
    // FR, CA and BE are French.
    const bool francais = langue == 1 || langue == 7 || langue == 8;
    return francais ? texte + QLatin1Char(' ') + signe : texte + signe;
}

QString EntreGuillemets(const QString& texte)
{
    const int langue = TranslationCourante ? TranslationCourante->language : LangueAnglais;
    if (langue == 1 || langue == 7 || langue == 8)
        return QStringLiteral("\u00AB\u00A0") + texte + QStringLiteral("\u00A0\u00BB");
    return u'"' + texte + u'"';
}

QString LettresFentes(const QString& code, int langue)
{
    // FR, CA and BE are French.
    if (langue == 1 || langue == 7 || langue == 8)
        return code;
    QString r = code;
    for (qsizetype i = 0; i < r.size(); ++i) {
        // A letter that ends a group: alone, or after the group's count, and followed by '+' or the end.
        const bool debut = i == 0 || r.at(i - 1).isDigit() || r.at(i - 1) == u'+';
        const bool fin = i + 1 == r.size() || r.at(i + 1) == u'+';
        if (!debut || !fin)
            continue;
        if (r.at(i) == u'D')
            r[i] = u'R';
        else if (r.at(i) == u'G')
            r[i] = u'L';
    }
    return r;
}

QString LettresFentes(const QString& code)
{
    return LettresFentes(code, TranslationCourante ? TranslationCourante->language : LangueAnglais);
}
