#pragma once

// The project report written from the command line, with no window and no instance lock:
//   quilmo3d --rapport PROJECT.xml|.qm3d --sortie FILE.pdf [--langue fr|en|1..17]
//            [--vues avant,troisquart,...|aucune] [--vr] [--sans-docs] [--parametres session.xml]
// Units, country and language come from the data folder's "session.xml" (or the file given, or a new
// settings file's defaults); the project is read as the project browser reads it; every room is
// printed, with the print panel's choices when a project opens unless the options say otherwise.
// Nothing is written but the PDF: the pieces go to a folder of the run's own, never to the data
// folder, and a failure leaves an earlier file at the output path as it was.

#include "model/ArgumentsRapport.h"
#include "reports/ImagesRapport.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class RapportLigneCommande
{
public:
    // Whether the pictures can be made here, and what makes them.
    struct Images
    {
        std::unique_ptr<IFabriqueImages> Fabrique; // null when no picture can be made
        QString Raison;                            // why not, when null
    };

    enum Code { Ok = 0, EchecRapport = 1, ErreurArguments = 2 };

    // Each line said goes to pDit (standard error in the program).
    explicit RapportLigneCommande(std::function<void(const QString&)> pDit);

    // Runs the whole command; the program's exit code.
    int Execute(const QStringList& pArguments);
    // The same from the arguments as the system gave them: one that is no text of the system's
    // encoding is refused, never replaced by another name.
    int Execute(const QList<QByteArray>& pArguments);

    // Asked between two steps of the report: true stops it, deleting what was made.
    std::function<bool()> Annulation;
    // The pictures: the 3D page's off-screen captures by default.
    std::function<Images()> FabriqueImages;
    // Told after each step of the report: its name and how long it took (seconds).
    std::function<void(const QString& pEtape, double pSecondes)> EtapeFaite;

private:
    int ExecuteLus(bool pLus, const TArgumentsRapport& args, const TMessageCli& erreurArguments);
    int Echec(const TMessageCli& pMessage, int pCode);
    void Dit(const TMessageCli& pMessage);
    void DitTexte(const QString& pTexte);

    std::function<void(const QString&)> FDit;
};

// The program's entry for the command: standard error, Ctrl-C and termination stop the report
// cleanly between two steps.
int ExecuteRapportLigneCommande(const QList<QByteArray>& pArguments);
