#pragma once

// What the update check decides, apart from the network: reading the maker's update descriptor,
// comparing versions, the status text of the checks, and the installer's name rule and place.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// The product's entry of the descriptor ("debut/LOGICIELS/QUILMO3D").
struct TDescripteurMaj
{
    QString FNomLogiciel;
    QString FVersion;
    QString FDate;
    QString FNomTelechargement;
};

// The descriptor's size cap: anything larger is not ours.
constexpr qint64 TailleMaxDescripteurMaj = 64 * 1024;

// Reads the descriptor; false when it is not XML or holds no product element. A missing child
// gives an empty text.
bool LectureXmlMaj(const QByteArray& xml, TDescripteurMaj& descripteur);

// True when the own version `pVersion` is as new as the published `FVersion`. The parts are
// compared as numbers in order, a part the published version lacks counting -1, so that
// 3.3.1.10000 is newer than 3.3.1.1 (a comparison of four-character texts would say otherwise).
bool EstVersionAJour(const QString& pVersion, const QString& FVersion);

// The installer's name must be one path segment on the update server.
bool NomTelechargementValide(const QString& nom);

// The status text of the last successful check of this run, seen at `maintenant`; nullopt when no
// check succeeded yet (the text is then left as it is).
std::optional<QString> TexteDerniereVerification(const QDateTime& DateDerniereVerification,
                                                 const QDateTime& maintenant);

// A published version reads when it is one to four dotted parts of digits ("3.4.0.2"); anything
// else ("beta", "", "3.x") is a failed check, never "up to date".
bool VersionLisible(const QString& version);

// A text of the descriptor as it may be shown in a message: one line, no markup, bounded.
QString TexteServeurAffichable(const QString& texte);

// Where an accepted installer is written: a folder of the program's own in the data folder and a
// name of ours, "setup" with an installer's extension; the server's name gives at most the kind of
// file, never the place. `dossierDonnees` ends with '/'.
QString CheminInstallateur(const QString& dossierDonnees, const QString& nomServeur);

// What the settings page says of the update check: running, the last outcome and when a check last
// succeeded. nullopt before any check (the text is then left as it is).
struct TEtatVerificationMaj
{
    bool EnCours = false;
    QDateTime DerniereReussie;
    QDateTime DernierEchec;
};
std::optional<QString> TexteStatutMaj(const TEtatVerificationMaj& etat, const QDateTime& maintenant);
