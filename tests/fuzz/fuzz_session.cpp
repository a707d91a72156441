// "session.xml" read at start-up as the loading page does (with the projects taken back when it does
// not read), then written back as at closing. The same bytes as a project file whose summary is read
// from its head.

#include "FuzzCommun.h"

#include "model/RecuperationProjets.h"
#include "model/TDataModuleQuilmo.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/TSysteme.h"
#include "platform/FileRoutines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::VideDossierUtilisateur();
    Fuzz::Ecrit(GetCheminDonneesUtilisateur(QStringLiteral("session.xml")), data, size);
    const QString projet = GetCheminDonneesUtilisateur(QStringLiteral("0123456789ABCDEF0123456789ABCDEF.xml"));
    Fuzz::Ecrit(projet, data, size);
    TSysteme systeme;
    systeme.SetCurrentCountry(1);
    systeme.SetCurrentLanguage(1);
    TSession session;
    SystemeCourant = &systeme;
    SessionCourante = &session;
    {
        TDataModuleQuilmo module;
        module.LoadXml();
        if (pugi::xml_node racine = module.XMLQuilmo.FindRoot("quilmo_2"))
            session.ReadXml(racine);
        if (module.SessionIllisible())
            RecupereProjets(session, QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)),
                            module.XMLRepertoire.FindRoot("directories"));
        TProjet resume;
        ResumeFichierProjet(projet, resume);
        session.SortProjetsParTypeDeTri();
        session.SettleCountryAndLanguage();
        for (const TProjet* p : session.ListeProjets())
            CheminFichierProjet(p);
        session.GetProjetParTag(1);
        module.SaveXml(&session);
    }
    SessionCourante = nullptr;
    SystemeCourant = nullptr;
    return 0;
}
