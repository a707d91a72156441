// The report command's arguments as the system hands them over: the input is the arguments
// separated by NUL bytes, as in /proc/self/cmdline.

#include "FuzzCommun.h"

#include "model/ArgumentsRapport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray octets(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<QByteArray> bruts = octets.split('\0');
    QStringList arguments;
    TArgumentsRapport args;
    TMessageCli erreur;
    if (DecodeArguments(bruts, arguments, erreur)) {
        DemandeRapport(arguments);
        if (!LitArgumentsRapport(arguments, args, erreur))
            erreur.Texte();
    } else {
        erreur.Texte();
    }
    return 0;
}
