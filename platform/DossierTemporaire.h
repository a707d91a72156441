#pragma once

// A report's own folder in the system's temporary folder, "quilmo3d-pieces-XXXXXX", holding a lock
// file for as long as the report runs. A report that is killed cannot remove its folder (its pieces,
// up to tens of megabytes): the next report or start removes it, and only it, by
// RetireDossiersAbandonnes.

#include <QLockFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class DossierTemporaireVerrouille
{
public:
    // In `parent` (the system's temporary folder by default), after the leftovers of dead runs are
    // removed from it.
    explicit DossierTemporaireVerrouille(const QString& parent = QString());
    ~DossierTemporaireVerrouille();
    DossierTemporaireVerrouille(const DossierTemporaireVerrouille&) = delete;
    DossierTemporaireVerrouille& operator=(const DossierTemporaireVerrouille&) = delete;

    bool Valide() const { return FVerrou != nullptr; }
    // The folder, without a final "/"; "" when it could not be made.
    QString Chemin() const;
    QString Erreur() const { return FErreur; }

private:
    QTemporaryDir FDossier;
    std::unique_ptr<QLockFile> FVerrou;
    QString FErreur;
};

// Removes from `parent` (the system's temporary folder by default) the folders of this kind whose
// run is gone: its lock is held by no live process. A folder without a lock file is taken for one
// being made, unless it is older than an hour. Returns the number of folders removed.
int RetireDossiersAbandonnes(const QString& parent = QString());

// At the program's start: the folders of killed reports (RetireDossiersAbandonnes in `parent`) and
// the pieces an earlier version wrote into the data folders by name ("~temp*" files, the program's
// own names) and left there when killed. Returns the number of folders and files removed.
int RetireRestesRapports(const QStringList& dossiersDonnees, const QString& parent = QString());
