#pragma once

// What every fuzz target shares: a Qt application, a private per-user folder and resource folder in
// memory (/dev/shm), the input written where the reader looks for it, the demo catalogue.
// Each target defines LLVMFuzzerTestOneInput and feeds the bytes to one real reader.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

class TBaseTech;

namespace Fuzz {

// Once per process, before the first input (called by LLVMFuzzerInitialize).
void Initialise(int* argc, char*** argv);

// The shipped demo resource folder of the source tree, ending with "/".
QString RessourceLivree();
// A private folder of this process in memory, ending with "/"; HOME and the XDG folders point
// inside it, so the per-user folder lies there too.
QString Dossier();
// A copy of a shipped folder (Ressource/, Ressource/BaseTech/, ...) as links to the shipped files,
// under Dossier(), ending with "/". The fuzzed file is written over its link by Ecrit.
QString CopieLiens(const QString& relatif);

// Writes the input as the file `chemin` (replacing a link to a shipped file).
void Ecrit(const QString& chemin, const uint8_t* data, size_t size);
// Empties the per-user folder: the copies of damaged files a reader keeps would pile up.
void VideDossierUtilisateur();

// The demo catalogue, loaded once (the project readers look families up in it).
TBaseTech* BaseDemo();

} // namespace Fuzz
