// The folder tree and the file helpers of the data module, apart from the settings and projects.

#include "model/TDataModuleQuilmo.h"

#include "model/EchecEnregistrement.h"
#include "model/FolderTree.h"
#include "platform/FileRoutines.h"
#include "platform/NumberFormat.h"
#include "platform/NumberRoutines.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <vector>

TDataModuleQuilmo* DataModuleQuilmo = nullptr;

namespace {

// True when the file's text is UTF-8 as our files declare, or is in an encoding it names or marks
// itself (UTF-16 byte-order mark, an encoding other than UTF-8 in the declaration). Read a megabyte
// at a time: a project file of 100,000 terminals is never held a second time, let alone as UTF-16.
bool TexteUtf8Valide(const QString& pChemin)
{
    QFile f(pChemin);
    if (!f.open(QIODevice::ReadOnly))
        return true; // the parser already said why it could not read
    const QByteArray debut = f.peek(200);
    if (debut.startsWith("\xFF\xFE") || debut.startsWith("\xFE\xFF"))
        return true;
    const QByteArray tete = debut.toLower();
    const int decl = tete.indexOf("encoding=");
    if (tete.startsWith("<?xml") && decl > 0 && decl < tete.indexOf("?>")) {
        const QByteArray nom = tete.mid(decl + 10, 5);
        if (!nom.startsWith("utf-8") && !nom.startsWith("utf8"))
            return true;
    }
    // One decoder for every piece: a character cut by the end of a piece is read whole with the next.
    QStringDecoder decodeur(QStringDecoder::Utf8);
    while (!f.atEnd()) {
        const QByteArray morceau = f.read(1 << 20);
        if (morceau.isEmpty())
            break;
        const QString texte = decodeur(morceau);
        if (decodeur.hasError())
            return false;
    }
    return true;
}

} // namespace

bool TDataModuleQuilmo::ChargeDocument(XmlDocument& pDoc, const QString& pChemin, const char* pRacine,
                                       bool pGarderCopie, QString* pCopie)
{
    QString err;
    if (pDoc.LoadFromFile(pChemin, &err)) {
        if (!pRacine || pDoc.FindRoot(pRacine)) {
            if (!TexteUtf8Valide(pChemin)) {
                // Read with replacement characters; the next save would write them for good.
                const QString motif = QStringLiteral("%1: not valid UTF-8").arg(pChemin);
                const QString copie = pGarderCopie ? XmlKeepDamagedCopy(pChemin) : QString();
                FErreurs.append(copie.isEmpty() ? motif : motif + QLatin1Char('\n') + copie);
            }
            return true;
        }
        // Well-formed but not ours: reading nothing and saving at exit would replace it unseen.
        err = QStringLiteral("%1: no element %2").arg(pChemin, QString::fromLatin1(pRacine));
    }
    // Keep what the user may still recover before any later save writes there.
    const QString copie = pGarderCopie ? XmlKeepDamagedCopy(pChemin) : QString();
    if (pCopie)
        *pCopie = copie;
    FErreurs.append(copie.isEmpty() ? err : err + QLatin1Char('\n') + copie);
    pDoc.Clear();
    return false;
}

void TDataModuleQuilmo::ReprendDossiersLus(const QString& pChemin)
{
    XMLRepertoire.Clear();
    QFile f(pChemin);
    if (!f.open(QIODevice::ReadOnly))
        return;
    // The stream reader gives a start tag only once it is whole: a folder cut inside its name or
    // number is left out, where a partial parse would keep index="12" cut to "1" and hand it the
    // projects of folder 1.
    QXmlStreamReader lecteur(&f);
    std::vector<pugi::xml_node> ouverts; // the kept elements open, the document element first
    size_t profondeur = 0;               // every element open, also those too deep to keep
    while (!lecteur.atEnd()) {
        const QXmlStreamReader::TokenType jeton = lecteur.readNext();
        if (jeton == QXmlStreamReader::StartElement) {
            if (profondeur == 0) {
                if (lecteur.qualifiedName() != QLatin1String("directories"))
                    return; // not a folder tree: nothing in it is ours
                ouverts.push_back(XMLRepertoire.CreateRoot("directories"));
            } else if (ouverts.size() == profondeur &&
                       profondeur <= static_cast<size_t>(kProfondeurMaxRepertoires) + 1) {
                // One level beyond what IterateNodes keeps, so that it still reports the cut.
                pugi::xml_node e = XmlAddChild(ouverts.back(), lecteur.qualifiedName().toUtf8().constData());
                for (const QXmlStreamAttribute& a : lecteur.attributes())
                    XmlSetAttribute(e, a.qualifiedName().toUtf8().constData(), a.value().toString());
                ouverts.push_back(e);
            }
            ++profondeur;
        } else if (jeton == QXmlStreamReader::EndElement) {
            if (ouverts.size() == profondeur)
                ouverts.pop_back();
            if (--profondeur == 0)
                return;
        }
    }
}

bool TDataModuleQuilmo::Sauve(const XmlDocument& pDoc, const QString& pFichier)
{
    // A bare file name goes to the per-user folder.
    const QString pChemin = QFileInfo(pFichier).isAbsolute() ? pFichier : GetCheminDonneesUtilisateur(pFichier);
    if (pChemin.isEmpty()) {
        FErreurs.append(pFichier);
        return false;
    }
    SaveFileError err;
    if (pDoc.SaveToFile(pChemin, err))
        return true;
    FErreurs.append(TexteEchecEnregistrement(err));
    return false;
}

void TDataModuleQuilmo::EcrireNoeudRepertoire(const FolderNode* pNode, pugi::xml_node pParent)
{
    const char* nom = nullptr;
    if (pNode->Tag == TagDossier)
        nom = "dir";
    else if (pNode->Tag == TagDossierSpecial)
        nom = "dir_spe";
    if (!nom)
        return; // projects and whatever lies below them are placed again at each start
    pugi::xml_node e = XmlAddChild(pParent, nom);
    XmlSetAttribute(e, "nom", pNode->Text);
    XmlSetAttribute(e, "index", FormatInt(pNode->DataInteger));
    for (int i = 0; i < pNode->Count(); ++i)
        EcrireNoeudRepertoire(pNode->Child(i), e);
}

bool TDataModuleQuilmo::ArborescenceEcrivable(const FolderTree& pTree) const
{
    if (!FArborescenceLue)
        return false;
    if (!pTree.IsEmpty())
        return true;
    // An empty tree never replaces the user's folders: every project would lose its place.
    const QString fichier = GetCheminDonneesUtilisateur(QStringLiteral("directories.xml"));
    if (fichier.isEmpty() || !QFileInfo::exists(fichier))
        return true;
    XmlDocument doc;
    if (!doc.LoadFromFile(fichier))
        return true;
    const pugi::xml_node racine = doc.DocumentElement();
    return !racine || !racine.first_child();
}

std::unique_ptr<XmlDocument> TDataModuleQuilmo::DocumentArborescence(const FolderTree& pTree)
{
    if (!ArborescenceEcrivable(pTree))
        return nullptr;
    auto doc = std::make_unique<XmlDocument>(XmlIndent::Tab);
    pugi::xml_node root = doc->CreateRoot("directories");
    for (int i = 0; i < pTree.Count(); ++i)
        EcrireNoeudRepertoire(pTree.Item(i), root);
    return doc;
}

void TDataModuleQuilmo::IterateNodes(pugi::xml_node xn, FolderNode* ParentNode, FolderTree& pTree)
{
    // The file's folders become the tree's top level: the tree now stands for the file.
    const bool fichier = !ParentNode || ParentNode == pTree.Root();
    if (fichier)
        FArborescenceLue = true;
    int profondeur = 0;
    for (const FolderNode* n = ParentNode; n && n != pTree.Root(); n = n->Parent())
        ++profondeur;
    AjouteNoeuds(xn, ParentNode, pTree, profondeur);
    // Read whole, or rescued from a damaged file before the damage: the folders the disk has.
    if (fichier)
        NoteArborescenceSurDisque(pTree);
}

void TDataModuleQuilmo::AjouteNoeuds(pugi::xml_node xn, FolderNode* ParentNode, FolderTree& pTree, int pProfondeur)
{
    for (pugi::xml_node e : xn.children()) {
        if (e.type() != pugi::node_element)
            continue;
        if (pProfondeur >= kProfondeurMaxRepertoires) {
            // Only a damaged or forged file nests folders this deep; going on would exhaust the stack.
            const QString erreur = QStringLiteral("directories.xml: folders below level %1 left out").arg(pProfondeur);
            if (!FErreurs.contains(erreur)) {
                // The next save writes the tree as kept: the deeper folders would be gone for good.
                // A damaged file was copied as LoadXml read it.
                const QString copie =
                    FRepertoiresIllisibles
                        ? FCopieRepertoires
                        : XmlKeepDamagedCopy(GetCheminDonneesUtilisateur(QStringLiteral("directories.xml")));
                FErreurs.append(copie.isEmpty() ? erreur : erreur + QLatin1Char('\n') + copie);
            }
            return;
        }
        int tag = TagProjet;
        if (QLatin1String(e.name()) == QLatin1String("dir"))
            tag = TagDossier;
        else if (QLatin1String(e.name()) == QLatin1String("dir_spe"))
            tag = TagDossierSpecial;
        FolderNode* node =
            pTree.AddNode(ParentNode, tag, XmlAttribute(e, "nom"), StrToIntSecurise(XmlAttribute(e, "index")));
        AjouteNoeuds(e, node, pTree, pProfondeur + 1);
    }
}
