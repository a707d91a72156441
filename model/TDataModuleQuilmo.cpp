#include "model/TDataModuleQuilmo.h"

#include "model/EchecEnregistrement.h"
#include "model/FolderTree.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "platform/FileRoutines.h"
#include "platform/NumberRoutines.h"
#include "platform/SaveFile.h"
#include "platform/NumberFormat.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QSet>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

// The folder tree and the project list as the disk has them: what every write of the list is held
// to, so that the next start finds each project in a folder of the tree it reads.
struct TDonneesSurDisque
{
    // False until the tree is read or written after LoadXml: nothing is known to hold the list to.
    bool connu = false;
    QSet<int> dossiers;
    // The tree's first folder, where a project goes that the disk has in no folder of it.
    int premier = 0;
    // Each listed identifier (upper case) with the folder number the list on disk gives it.
    QHash<QString, int> places;
};

namespace {
const char* const kSession = "session.xml";
const char* const kRepertoires = "directories.xml";

// The project file's bytes, written as they are made, a terminal at a time: the tree of a project
// of 100,000 terminals would take several times the memory of its model and its bytes together.
QByteArray OctetsProjet(const TProjet& pProjet)
{
    XmlDocument doc(XmlIndent::TwoSpaces);
    QByteArray octets;
    // Room for about 8 KB a terminal at once (one takes 6.6 KB without options): growing hundreds
    // of megabytes step by step costs a second, and what is not written is never taken from the
    // system.
    octets.reserve(qsizetype(pProjet.CombienDeTerminauxDansLeProjet()) * 8192 + 65536);
    XmlPieceWriter morceaux(doc, octets);
    pProjet.SaveToXml(doc.CreateRoot("projetquilmo_2"));
    morceaux.Finish();
    return octets;
}

// What a file holds, to tell whether a save would change it. Two seeded 64-bit hashes and the size:
// a change that hashes alike is as unlikely as with a cryptographic hash, for files nobody crafts
// against it, and the 660 MB of a project of 100,000 terminals hash in a tenth of a second, not one.
QByteArray Empreinte(const QByteArray& octets)
{
    const size_t h[3] = {qHashBits(octets.constData(), size_t(octets.size()), 0x51A7E0u),
                         qHashBits(octets.constData(), size_t(octets.size()), 0x9E3779B9u), size_t(octets.size())};
    return QByteArray(reinterpret_cast<const char*>(h), sizeof h);
}

void NoteDossiers(const FolderNode* pNoeud, QSet<int>& pDossiers)
{
    for (int i = 0; i < pNoeud->Count(); ++i) {
        const FolderNode* c = pNoeud->Child(i);
        if (c->IsFolder()) {
            pDossiers.insert(c->DataInteger);
            NoteDossiers(c, pDossiers);
        }
    }
}

void NoteArbre(TDonneesSurDisque& pDisque, const FolderTree& pTree)
{
    pDisque.connu = true;
    pDisque.dossiers.clear();
    NoteDossiers(pTree.Root(), pDisque.dossiers);
    pDisque.premier = pTree.Count() > 0 && pTree.Item(0)->IsFolder() ? pTree.Item(0)->DataInteger : 0;
}

// The summaries of a list ("quilmo_2"'s "projets"), each with its identifier and folder element.
template <typename F>
void PourChaqueResume(pugi::xml_node pListe, F f)
{
    for (pugi::xml_node n : XmlChild(pListe, "projets").children())
        if (n.type() == pugi::node_element)
            f(n, XmlChildText(n, "guid").toUpper());
}

QHash<QString, int> PlacesDeListe(pugi::xml_node pListe)
{
    QHash<QString, int> places;
    PourChaqueResume(pListe, [&places](pugi::xml_node n, const QString& guid) {
        places.insert(guid, StrToIntSecurise(XmlChildText(n, "dossierparent")));
    });
    return places;
}

// A summary whose folder the tree on disk lacks (a folder created, or a project moved, while the
// tree could not be written) takes the folder the disk last had for it, else the first one: at the
// next start the folder number of the list would name nothing, or a folder made later in its place.
void TiensListeAuDisque(pugi::xml_node pListe, const TDonneesSurDisque& pDisque)
{
    if (!pDisque.connu)
        return;
    PourChaqueResume(pListe, [&pDisque](pugi::xml_node n, const QString& guid) {
        pugi::xml_node dossier = XmlChild(n, "dossierparent");
        if (!dossier || pDisque.dossiers.contains(StrToIntSecurise(XmlText(dossier))))
            return;
        const auto avant = pDisque.places.constFind(guid);
        const int place =
            avant != pDisque.places.cend() && pDisque.dossiers.contains(*avant) ? *avant : pDisque.premier;
        dossier.text().set(place);
    });
}
} // namespace

// The writer thread of the background saves and what each file holds as this module wrote it.
struct TDataModuleQuilmo::TEcrivain
{
    struct Travail
    {
        // The project's identifier, or the settings file's name: one file each.
        QString cle;
        QString chemin;
        // The bytes to write, or a document that this thread makes them from.
        QByteArray octets;
        std::unique_ptr<XmlDocument> document;
        std::function<void(const SaveFileError&)> echec;
        // The tree's write: the tree it puts on disk once written (its document is made from it).
        std::shared_ptr<const TDonneesSurDisque> arbre;
        // The list's write: held to the tree on disk as it is when the list is written.
        bool liste = false;
    };

    std::mutex verrou;
    std::condition_variable signal;
    // At most one document per file, oldest first.
    std::deque<Travail> enAttente;
    bool occupe = false;
    bool fin = false;
    QHash<QString, QByteArray> empreintes;
    TDonneesSurDisque disque;
    std::thread fil;

    ~TEcrivain()
    {
        {
            std::lock_guard l(verrou);
            fin = true;
        }
        signal.notify_all();
        if (fil.joinable())
            fil.join();
    }

    void Confie(Travail t)
    {
        {
            std::lock_guard l(verrou);
            // A document still waiting for the same file is older than this one: only the newest is
            // written. Another file's keeps its place, so the session never drops a project's write.
            auto meme = std::find_if(enAttente.begin(), enAttente.end(),
                                     [&t](const Travail& a) { return a.cle == t.cle; });
            if (meme != enAttente.end())
                *meme = std::move(t);
            else
                enAttente.push_back(std::move(t));
            if (!fil.joinable())
                fil = std::thread([this] { Boucle(); });
        }
        signal.notify_all();
    }

    // Files that must reach the disk in this order (the folder tree before the project list that
    // names its folders, so that the list is held to the tree the disk then has): an older document
    // of one of them still waiting is dropped, and the group goes after everything already waiting,
    // so no waiting document of another file is put behind.
    void ConfieEnOrdre(std::vector<Travail> groupe)
    {
        {
            std::lock_guard l(verrou);
            for (const Travail& t : groupe)
                std::erase_if(enAttente, [&t](const Travail& a) { return a.cle == t.cle; });
            for (Travail& t : groupe)
                enAttente.push_back(std::move(t));
            if (!fil.joinable())
                fil = std::thread([this] { Boucle(); });
        }
        signal.notify_all();
    }

    void Attend()
    {
        std::unique_lock l(verrou);
        signal.wait(l, [this] { return enAttente.empty() && !occupe; });
    }

    void Memorise(const QString& cle, const QByteArray& empreinte)
    {
        std::lock_guard l(verrou);
        empreintes.insert(cle, empreinte);
    }

    void Boucle()
    {
        for (;;) {
            std::unique_lock l(verrou);
            signal.wait(l, [this] { return fin || !enAttente.empty(); });
            if (enAttente.empty())
                return;
            Travail t = std::move(enAttente.front());
            enAttente.pop_front();
            occupe = true;
            const QByteArray avant = empreintes.value(t.cle);
            const TDonneesSurDisque surDisque = t.liste ? disque : TDonneesSurDisque();
            l.unlock();

            QHash<QString, int> places;
            if (t.liste && t.document) {
                const pugi::xml_node racine = t.document->DocumentElement();
                TiensListeAuDisque(racine, surDisque);
                places = PlacesDeListe(racine);
            }
            const QByteArray octets = t.document ? t.document->SaveToData() : std::move(t.octets);
            t.document.reset();
            const QByteArray empreinte = Empreinte(octets);
            SaveFileError erreur;
            bool ecrit = false;
            if (empreinte != avant || !QFileInfo::exists(t.chemin))
                ecrit = SaveFileWhole(t.chemin, octets, erreur);

            // Posted before the write counts as ended: whoever waited for it finds the failure queued.
            if (erreur.cause != SaveFileFailure::None && t.echec) {
                if (QCoreApplication* app = QCoreApplication::instance())
                    QMetaObject::invokeMethod(app, [echec = std::move(t.echec), erreur] { echec(erreur); },
                                              Qt::QueuedConnection);
            }
            l.lock();
            if (ecrit)
                empreintes.insert(t.cle, empreinte);
            // Written, or the disk held these bytes already.
            if (erreur.cause == SaveFileFailure::None) {
                if (t.arbre)
                    disque = TDonneesSurDisque{true, t.arbre->dossiers, t.arbre->premier, disque.places};
                if (t.liste)
                    disque.places = std::move(places);
            }
            occupe = false;
            l.unlock();
            signal.notify_all();
        }
    }
};

TDataModuleQuilmo::TDataModuleQuilmo() : FEcrivain(std::make_unique<TEcrivain>()) {}

TDataModuleQuilmo::~TDataModuleQuilmo() = default;

QString CheminFichierProjet(const TProjet* pProjet)
{
    if (!pProjet || !IsGuidValide(pProjet->GUID()))
        return QString();
    return GetCheminDonneesUtilisateur(Format(QStringLiteral("%s.%s"), {pProjet->GUID(), QStringLiteral("xml")}));
}

bool TDataModuleQuilmo::LoadXml()
{
    FErreurs.clear();
    FArborescenceLue = false;
    FSessionIllisible = false;
    FCopieSession.clear();
    FRepertoiresIllisibles = false;
    FCopieRepertoires.clear();
    XMLQuilmo.Clear();
    XMLRepertoire.Clear();
    XMLQuilmoProjet.Clear();
    XMLQuilmo.SetActive(true);
    XMLRepertoire.SetActive(true);
    XMLQuilmoProjet.SetActive(true);

    bool ok = true;
    const QString session = GetCheminDonneesUtilisateur(QString::fromLatin1(kSession));
    if (!session.isEmpty() && QFileInfo::exists(session) &&
        !ChargeDocument(XMLQuilmo, session, "quilmo_2", true, &FCopieSession)) {
        FSessionIllisible = true;
        ok = false;
    }
    {
        // The tree is known once the loading page reads it; the list as read says where each
        // project is on disk.
        FEcrivain->Attend();
        std::lock_guard l(FEcrivain->verrou);
        FEcrivain->disque = TDonneesSurDisque();
        FEcrivain->disque.places = PlacesDeListe(XMLQuilmo.FindRoot("quilmo_2"));
    }
    const QString repertoires = GetCheminDonneesUtilisateur(QString::fromLatin1(kRepertoires));
    if (!repertoires.isEmpty() && QFileInfo::exists(repertoires) &&
        !ChargeDocument(XMLRepertoire, repertoires, "directories", true, &FCopieRepertoires)) {
        // An empty tree would send every project to the first folder, and the next save would make
        // that for good: the folders read before the damage keep their numbers, so their projects.
        FRepertoiresIllisibles = true;
        ReprendDossiersLus(repertoires);
        ok = false;
    }
    // A file read with a warning (not valid UTF-8) is loaded but still reported.
    return ok && FErreurs.isEmpty();
}

bool TDataModuleQuilmo::SaveXml(const TSession* pSession, bool pSeulementSiModifie)
{
    FErreurs.clear();
    if (!pSession)
        return false;
    // A background write of the settings still waiting is older than this one.
    FEcrivain->Attend();
    XMLQuilmo.SetActive(true);
    pugi::xml_node root = XMLQuilmo.CreateRoot("quilmo_2");
    pSession->SaveToXml(root);
    TDonneesSurDisque disque;
    {
        std::lock_guard l(FEcrivain->verrou);
        disque = FEcrivain->disque;
    }
    TiensListeAuDisque(root, disque);
    const QByteArray empreinte = Empreinte(XMLQuilmo.SaveToData());
    const QString chemin = GetCheminDonneesUtilisateur(QString::fromLatin1(kSession));
    if (pSeulementSiModifie && !chemin.isEmpty() && QFileInfo::exists(chemin)) {
        std::lock_guard l(FEcrivain->verrou);
        if (FEcrivain->empreintes.value(QString::fromLatin1(kSession)) == empreinte)
            return true;
    }
    if (!Sauve(XMLQuilmo, QString::fromLatin1(kSession)))
        return false;
    std::lock_guard l(FEcrivain->verrou);
    FEcrivain->empreintes.insert(QString::fromLatin1(kSession), empreinte);
    FEcrivain->disque.places = PlacesDeListe(root);
    return true;
}

bool TDataModuleQuilmo::SaveXmlSiModifie(const TSession* pSession, std::function<void(const SaveFileError&)> pEchec)
{
    const QString chemin = GetCheminDonneesUtilisateur(QString::fromLatin1(kSession));
    if (!pSession || chemin.isEmpty())
        return false;
    auto doc = std::make_unique<XmlDocument>(XmlIndent::Tab);
    pSession->SaveToXml(doc->CreateRoot("quilmo_2"));
    FEcrivain->Confie({QString::fromLatin1(kSession), chemin, QByteArray(), std::move(doc), std::move(pEchec), nullptr, true});
    return true;
}

bool TDataModuleQuilmo::SaveXmlProjet(const TProjet* pProjet)
{
    FErreurs.clear();
    if (!pProjet)
        return false;
    if (!IsGuidValide(pProjet->GUID())) {
        FErreurs.append(pProjet->GUID());
        return false;
    }
    const QString chemin = CheminFichierProjet(pProjet);
    if (chemin.isEmpty()) {
        // No per-user folder: the file that could not be written.
        FErreurs.append(Format(QStringLiteral("%s.%s"), {pProjet->GUID(), QStringLiteral("xml")}));
        return false;
    }
    FEcrivain->Attend();
    const QByteArray octets = OctetsProjet(*pProjet);
    // Its fingerprint is taken while it is written (here, when no thread can be had).
    QByteArray empreinte;
    std::thread calcul;
    try {
        calcul = std::thread([&] { empreinte = Empreinte(octets); });
    } catch (const std::system_error&) {
        empreinte = Empreinte(octets);
    }
    SaveFileError err;
    const bool ecrit = SaveFileWhole(chemin, octets, err);
    if (calcul.joinable())
        calcul.join();
    if (!ecrit) {
        FErreurs.append(TexteEchecEnregistrement(err));
        return false;
    }
    FEcrivain->Memorise(pProjet->GUID(), empreinte);
    return true;
}

bool TDataModuleQuilmo::SaveXmlProjetSiModifie(const TProjet* pProjet,
                                               std::function<void(const SaveFileError&)> pEchec)
{
    const QString chemin = CheminFichierProjet(pProjet);
    if (chemin.isEmpty())
        return false;
    FEcrivain->Confie({pProjet->GUID(), chemin, OctetsProjet(*pProjet), nullptr, std::move(pEchec), nullptr, false});
    return true;
}

bool TDataModuleQuilmo::SaveRepertoiresToXml(const FolderTree& pTree)
{
    FErreurs.clear();
    // A background write of the tree still waiting is older than this one.
    FEcrivain->Attend();
    std::unique_ptr<XmlDocument> doc = DocumentArborescence(pTree);
    if (!doc)
        return true;
    if (!Sauve(*doc, QString::fromLatin1(kRepertoires)))
        return false;
    FEcrivain->Memorise(QString::fromLatin1(kRepertoires), Empreinte(doc->SaveToData()));
    NoteArborescenceSurDisque(pTree);
    return true;
}

bool TDataModuleQuilmo::EnregistreArborescenceEtSession(const FolderTree& pTree, const TSession* pSession,
                                                        std::function<void(const SaveFileError&)> pEchecArborescence,
                                                        std::function<void(const SaveFileError&)> pEchecSession)
{
    const QString session = GetCheminDonneesUtilisateur(QString::fromLatin1(kSession));
    if (!pSession || session.isEmpty() || !QFileInfo::exists(session))
        return false;
    std::vector<TEcrivain::Travail> groupe;
    if (std::unique_ptr<XmlDocument> arbre = DocumentArborescence(pTree)) {
        auto surDisque = std::make_shared<TDonneesSurDisque>();
        NoteArbre(*surDisque, pTree);
        groupe.push_back({QString::fromLatin1(kRepertoires), GetCheminDonneesUtilisateur(QString::fromLatin1(kRepertoires)),
                          QByteArray(), std::move(arbre), std::move(pEchecArborescence), std::move(surDisque), false});
    }
    auto doc = std::make_unique<XmlDocument>(XmlIndent::Tab);
    pSession->SaveToXml(doc->CreateRoot("quilmo_2"));
    groupe.push_back({QString::fromLatin1(kSession), session, QByteArray(), std::move(doc), std::move(pEchecSession), nullptr, true});
    FEcrivain->ConfieEnOrdre(std::move(groupe));
    return true;
}

void TDataModuleQuilmo::AttendEnregistrements()
{
    FEcrivain->Attend();
}

void TDataModuleQuilmo::NoteArborescenceSurDisque(const FolderTree& pTree)
{
    std::lock_guard l(FEcrivain->verrou);
    NoteArbre(FEcrivain->disque, pTree);
}

void TDataModuleQuilmo::MarqueArborescenceLue()
{
    FArborescenceLue = true;
    // Found missing: the disk has no folder yet.
    std::lock_guard l(FEcrivain->verrou);
    FEcrivain->disque.connu = true;
}

bool TDataModuleQuilmo::LoadXmlProjet(const QString& pFichier, bool pGarderCopie)
{
    FErreurs.clear();
    XMLQuilmoProjet.SetActive(true);
    if (!QFileInfo::exists(pFichier)) {
        XMLQuilmoProjet.Clear();
        FErreurs.append(pFichier);
        return false;
    }
    return ChargeDocument(XMLQuilmoProjet, pFichier, nullptr, pGarderCopie);
}
