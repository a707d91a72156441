#pragma once

// The three XML documents through which the program reads and writes its files in the per-user
// data folder: the settings "session.xml", the folder tree "directories.xml" and the project files
// (identifier + ".xml"). One instance, DataModuleQuilmo, created by the loading page.

#include "platform/XmlDocument.h"

#include <QString>
#include <QStringList>

#include <pugixml.hpp>

#include <functional>
#include <memory>

class FolderNode;
class FolderTree;
class TProjet;
class TSession;
struct SaveFileError;

class TDataModuleQuilmo
{
public:
    TDataModuleQuilmo();
    // Waits for the project file being written in the background.
    ~TDataModuleQuilmo();
    TDataModuleQuilmo(const TDataModuleQuilmo&) = delete;
    TDataModuleQuilmo& operator=(const TDataModuleQuilmo&) = delete;

    XmlDocument XMLQuilmo{XmlIndent::Tab};
    XmlDocument XMLRepertoire{XmlIndent::Tab};
    XmlDocument XMLQuilmoProjet{XmlIndent::Tab};

    // Makes the three documents active and loads "session.xml" and "directories.xml" when they
    // exist. A file that cannot be read, or whose document element is not "quilmo_2" or
    // "directories", is copied beside itself (XmlKeepDamagedCopy), its document stays empty and
    // false is returned with the reasons in Erreurs(); a missing file is no error. A file whose
    // text is not valid UTF-8 is loaded, copied and reported the same way (false). A damaged
    // "directories.xml" is the exception: its document holds the elements whose start tag was read
    // whole before the damage, nested as in the file (RepertoiresIllisibles).
    bool LoadXml();
    // The last LoadXml found a "session.xml" that did not read (not well-formed, or no "quilmo_2"):
    // the settings stay the defaults and the projects are taken back (RecupereProjets). The damaged
    // file's copy, empty when none could be made.
    bool SessionIllisible() const { return FSessionIllisible; }
    const QString& CopieSessionAbimee() const { return FCopieSession; }
    // The same for "directories.xml": XMLRepertoire holds only the folders read before the damage.
    bool RepertoiresIllisibles() const { return FRepertoiresIllisibles; }
    const QString& CopieRepertoiresAbimes() const { return FCopieRepertoires; }
    // Writes "session.xml" from the session. False, with the reason in Erreurs(), when the file
    // could not be written; the previous file is then left as it was. With `pSeulementSiModifie`
    // nothing is written when the file holds what this module last wrote there.
    // Every write of the list, here and in the background, names only folders of the tree on disk
    // (the folders last read, whole or rescued from a damaged file, or written): a project whose
    // folder the disk lacks is listed in the folder the list on disk last gave it, or in the tree's
    // first folder, so that the next start finds it where the disk has it.
    bool SaveXml(const TSession* pSession, bool pSeulementSiModifie = false);
    // Writes "session.xml" in the background as SaveXmlProjetSiModifie writes a project: only when
    // its content differs from the one this module last wrote, the newest document of the file
    // replacing one that waits. False when there is no session or no per-user folder.
    bool SaveXmlSiModifie(const TSession* pSession, std::function<void(const SaveFileError&)> pEchec);
    // Writes the project's file (two-space indentation), made a terminal at a time, never whole as a
    // tree. Nothing is written for an identifier that is not 32 hexadecimal digits. A background
    // write still running ends first, so an older
    // content never replaces this one.
    bool SaveXmlProjet(const TProjet* pProjet);
    // Writes the project's file in the background when its content differs from the one this module
    // last wrote for it (or the file is gone): a page left without a change writes nothing. The
    // bytes are made from the model here, on the caller's thread, so the model may change at once;
    // the comparison and the disk are the writer thread's, one write at a time, a newer content
    // replacing one that waits. `pEchec` runs on the application's thread with the reason
    // of a failed write; the previous file is then whole. False when nothing can be written (no
    // project, an identifier that names no file of ours).
    bool SaveXmlProjetSiModifie(const TProjet* pProjet, std::function<void(const SaveFileError&)> pEchec);
    // Returns once no background write runs or waits.
    void AttendEnregistrements();
    // Writes "directories.xml" from the folder tree: folders only, nested as in the tree. A
    // background write still running ends first. Nothing is written, and true returned, while the
    // tree has not been read from the file since LoadXml (ArborescenceLue), or when the tree is empty
    // and the file holds folders: either would take every project's folder away.
    bool SaveRepertoiresToXml(const FolderTree& pTree);
    // The folder tree, then "session.xml", through the background writer in that order, each only
    // when its content changed: a crash between the two leaves no project listed in a folder number
    // that the file on disk gives to another folder. The tree under the same rules as
    // SaveRepertoiresToXml. The list is held to the tree the disk has once the tree's write is done
    // (SaveXml): when that write fails, the projects of the folders it would have added stay where
    // the disk has them. Nothing before the first run's settings file exists (its absence is what
    // asks for the country). False when nothing was handed to the writer.
    bool EnregistreArborescenceEtSession(const FolderTree& pTree, const TSession* pSession,
                                         std::function<void(const SaveFileError&)> pEchecArborescence,
                                         std::function<void(const SaveFileError&)> pEchecSession);
    // The loading page has built the browser's tree from "directories.xml" (or found none): from
    // now on the tree may be written. IterateNodes at the top level says the same, and its folders
    // are the tree on disk that the list is held to.
    void MarqueArborescenceLue();
    bool ArborescenceLue() const { return FArborescenceLue; }
    // Adds the elements below `xn` to the tree under ParentNode (at the top level when nullptr).
    // Nodes that would lie deeper than kProfondeurMaxRepertoires levels are left out and reported
    // in Erreurs().
    void IterateNodes(pugi::xml_node xn, FolderNode* ParentNode, FolderTree& pTree);
    static constexpr int kProfondeurMaxRepertoires = 1000;
    // Loads a project or exchange file into XMLQuilmoProjet. A project file of ours that cannot be
    // parsed is copied beside itself and reported; a file chosen by the user elsewhere
    // (`pGarderCopie` false: an import) is only reported, nothing is ever written beside it.
    bool LoadXmlProjet(const QString& pFichier, bool pGarderCopie = true);

    // The problems of the last LoadXml, save or LoadXmlProjet, one line each (file and reason).
    const QStringList& Erreurs() const { return FErreurs; }

private:
    void EcrireNoeudRepertoire(const FolderNode* pNode, pugi::xml_node pParent);
    void AjouteNoeuds(pugi::xml_node xn, FolderNode* ParentNode, FolderTree& pTree, int pProfondeur);
    // `pRacine`: the document element the file must have; nullptr accepts any. A text that is not
    // valid UTF-8 is read (with replacement characters) but reported, and with `pGarderCopie` the
    // file is copied first, so the next save cannot lose what it held.
    bool ChargeDocument(XmlDocument& pDoc, const QString& pChemin, const char* pRacine = nullptr,
                        bool pGarderCopie = true, QString* pCopie = nullptr);
    // Fills XMLRepertoire from a "directories.xml" that does not parse, with what was read whole.
    void ReprendDossiersLus(const QString& pChemin);
    // `pFichier`: a name in the per-user folder or an absolute path.
    bool Sauve(const XmlDocument& pDoc, const QString& pFichier);

    // Whether the tree may be written (see SaveRepertoiresToXml); DocumentArborescence builds its
    // document, nullptr when it must not be written.
    bool ArborescenceEcrivable(const FolderTree& pTree) const;
    std::unique_ptr<XmlDocument> DocumentArborescence(const FolderTree& pTree);
    // The tree's folders are now those of the disk (read or written).
    void NoteArborescenceSurDisque(const FolderTree& pTree);

    QStringList FErreurs;
    // False from LoadXml until the tree is read: a module that never loaded writes what it is given.
    bool FArborescenceLue = true;
    bool FSessionIllisible = false;
    QString FCopieSession;
    bool FRepertoiresIllisibles = false;
    QString FCopieRepertoires;
    struct TEcrivain;
    std::unique_ptr<TEcrivain> FEcrivain;
};

extern TDataModuleQuilmo* DataModuleQuilmo;

// Full path of the project's file in the per-user folder: its identifier + ".xml"; "" when the
// identifier is not 32 hexadecimal digits (it would not name a file of ours).
QString CheminFichierProjet(const TProjet* pProjet);
