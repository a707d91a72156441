#include "model/RecuperationProjets.h"

#include "model/TProjet.h"
#include "model/TSession.h"
#include "platform/FileRoutines.h"
#include "platform/NumberRoutines.h"
#include "platform/XmlDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QXmlStreamReader>

#include <algorithm>
#include <span>
#include <vector>

namespace {

// The summary's elements at the head of a project file, in the order it writes them.
constexpr const char* kChampsResume[] = {"nomprojet", "dossierparent", "datecreation", "datemodification", "visuel"};

// The first of these ends the summary: what follows is the project itself.
constexpr const char* kApresResume[] = {"guid", "showinforegistre", "listeoptionsterminal", "listeoptionsaccessoire",
                                        "batiments"};

bool EstParmi(QStringView nom, std::span<const char* const> noms)
{
    for (const char* c : noms)
        if (nom == QLatin1String(c))
            return true;
    return false;
}

// Fills `pResume` with the summary's elements read whole from the file's head. The reader is fed a
// piece at a time and never more than kOctetsMaxResume bytes in all, so a text of any length in a
// hostile file costs at most that bound.
bool LitTeteFichierProjet(const QString& pChemin, pugi::xml_node pResume)
{
    QFile f(pChemin);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader lecteur;
    qint64 lus = 0;
    int profondeur = 0;
    bool racine = false;
    bool nom = false;
    QString champ;
    QString texte;
    for (;;) {
        const QXmlStreamReader::TokenType jeton = lecteur.readNext();
        if (jeton == QXmlStreamReader::Invalid) {
            if (lecteur.error() != QXmlStreamReader::PrematureEndOfDocumentError || lus >= kOctetsMaxResume)
                break;
            // Each piece as large as all before it: a token longer than a piece is scanned again
            // with every piece added, so pieces of one size would make a long text quadratic.
            const qint64 taille = std::max<qint64>(64 * 1024, lus);
            const QByteArray morceau = f.read(std::min<qint64>(taille, kOctetsMaxResume - lus));
            if (morceau.isEmpty())
                break;
            lus += morceau.size();
            lecteur.addData(morceau);
            continue;
        }
        if (jeton == QXmlStreamReader::StartElement) {
            ++profondeur;
            if (profondeur == 1) {
                if (lecteur.name() != QLatin1String("projetquilmo_2"))
                    return false;
                racine = true;
            } else if (profondeur == 2) {
                // The identifier, the options or the buildings end the summary: the rest of the
                // file is never read. Other values (address, client) are passed over.
                if (EstParmi(lecteur.name(), kApresResume))
                    break;
                champ = EstParmi(lecteur.name(), kChampsResume) ? lecteur.name().toString() : QString();
                texte.clear();
            } else {
                break; // the summary's values hold no elements
            }
        } else if (jeton == QXmlStreamReader::Characters && profondeur == 2 && !champ.isEmpty()) {
            texte += lecteur.text();
        } else if (jeton == QXmlStreamReader::EndElement) {
            if (profondeur == 2 && !champ.isEmpty()) {
                XmlWriteString(pResume, champ.toLatin1().constData(), texte);
                nom = nom || champ == QLatin1String("nomprojet");
                texte.clear();
            }
            if (--profondeur <= 0)
                break;
        } else if (jeton == QXmlStreamReader::EndDocument) {
            break;
        }
    }
    return racine && nom;
}

bool EstNomFichierProjet(const QString& pNom)
{
    return pNom.size() == 36 && pNom.endsWith(QLatin1String(".xml")) && IsGuidValide(pNom.left(32));
}

// The folder numbers of the "directories" element, depth first (the order in which the browser
// looks a folder up), walked without recursion: a forged file may nest without end.
std::vector<int> NumerosDossiers(pugi::xml_node pRepertoires)
{
    std::vector<int> numeros;
    if (!pRepertoires)
        return numeros;
    std::vector<pugi::xml_node> pile;
    for (pugi::xml_node e = pRepertoires.last_child(); e; e = e.previous_sibling())
        pile.push_back(e);
    while (!pile.empty()) {
        const pugi::xml_node e = pile.back();
        pile.pop_back();
        if (e.type() != pugi::node_element)
            continue;
        const QLatin1String nom(e.name());
        if (nom != QLatin1String("dir") && nom != QLatin1String("dir_spe"))
            continue; // a project element: nothing below it is a folder of the tree
        numeros.push_back(StrToIntSecurise(XmlAttribute(e, "index")));
        for (pugi::xml_node c = e.last_child(); c; c = c.previous_sibling())
            pile.push_back(c);
    }
    return numeros;
}

} // namespace

int RecupereResumes(TSession& pSession, const QByteArray& pOctets)
{
    // What pugixml parsed before the damage stays in the document.
    pugi::xml_document abime;
    abime.load_buffer(pOctets.constData(), static_cast<size_t>(pOctets.size()),
                      pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_auto);
    const pugi::xml_node projets = abime.child("quilmo_2").child("projets");
    XmlDocument repris;
    pugi::xml_node liste = XmlAddChild(repris.CreateRoot("quilmo_2"), "projets");
    // The identifier is the summary's last element: a summary cut before its end has none whole.
    for (pugi::xml_node n : projets.children())
        if (n.type() == pugi::node_element && IsGuidValide(XmlChildText(n, "guid")))
            liste.append_copy(n);
    const int avant = pSession.ListeProjets().Count();
    pSession.ReadXml(repris.FindRoot("quilmo_2"));
    return pSession.ListeProjets().Count() - avant;
}

int AjouteFichiersProjetsNonListes(TSession& pSession, pugi::xml_node pRepertoires)
{
    const QString dossier = GetCheminDonneesUtilisateur(QString());
    if (dossier.isEmpty())
        return 0;
    // A file is known by a summary of its exact name only: a summary of the same identifier in
    // another case may name no file, and the session's reading keeps the one that does.
    QSet<QString> connus;
    for (const TProjet* p : pSession.ListeProjets())
        connus.insert(p->GUID());
    const std::vector<int> numeros = NumerosDossiers(pRepertoires);
    const QSet<int> dossiers(numeros.begin(), numeros.end());
    const int premier = numeros.empty() ? 0 : numeros.front();

    XmlDocument repris;
    pugi::xml_node liste = XmlAddChild(repris.CreateRoot("quilmo_2"), "projets");
    const QStringList fichiers = QDir(dossier).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    for (const QString& nom : fichiers) {
        if (!EstNomFichierProjet(nom))
            continue;
        const QString guid = nom.left(32);
        if (connus.contains(guid))
            continue;
        pugi::xml_node resume = XmlAddChild(liste, "projet");
        if (!LitTeteFichierProjet(QDir(dossier).filePath(nom), resume)) {
            liste.remove_child(resume);
            continue;
        }
        const pugi::xml_node lu = resume.child("dossierparent");
        const int numero = lu ? StrToIntSecurise(XmlText(lu)) : premier;
        if (lu)
            resume.remove_child(lu);
        XmlWriteInt(resume, "dossierparent", dossiers.contains(numero) ? numero : premier);
        XmlWriteString(resume, "guid", guid);
        connus.insert(guid);
    }
    const int avant = pSession.ListeProjets().Count();
    pSession.ReadXml(repris.FindRoot("quilmo_2"));
    return pSession.ListeProjets().Count() - avant;
}

TProjetsRecuperes RecupereProjets(TSession& pSession, const QByteArray& pOctetsSession, pugi::xml_node pRepertoires)
{
    TProjetsRecuperes r;
    r.resumes = RecupereResumes(pSession, pOctetsSession);
    r.fichiers = AjouteFichiersProjetsNonListes(pSession, pRepertoires);
    return r;
}

bool ResumeFichierProjet(const QString& pChemin, TProjet& pResume)
{
    const QString nom = QFileInfo(pChemin).fileName();
    if (!EstNomFichierProjet(nom))
        return false;
    XmlDocument doc;
    pugi::xml_node resume = doc.CreateRoot("projet");
    if (!LitTeteFichierProjet(pChemin, resume))
        return false;
    XmlWriteString(resume, "guid", nom.left(32));
    pResume.QuickReadXml(resume, true);
    return true;
}
