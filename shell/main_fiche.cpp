// quilmo3d-fiche OBJECTS SHEET COPY [SHEET COPY ...]: the report's reader of data sheets
// (platform/LectureFiche.h). Reads each SHEET in turn under its own limits and writes its pages' copy
// into its COPY, a file the program made, the sheets together within OBJECTS. Answers one line a sheet
// on its standard output as soon as it is read: "K pages P objects N depth D peak KB" when copied,
// "K refused peak KB" when not (K counts the sheets from 0; KB its peak resident size so far). A sheet that ends the reader (a crash, a limit, its time) gets
// no line: the program leaves it out and starts the reader again on the sheets after it; a reading
// that runs out of memory ends it with code 3. Its standard error is the program's to close.

#include "platform/LectureFiche.h"

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include <fcntl.h>
#include <malloc.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The data a reading may hold: a real sheet takes a few megabytes, qpdf's worst cases gigabytes.
constexpr rlim_t kDonnees = rlim_t(256) << 20;
// The whole address space: the data, the libraries and the stack.
constexpr rlim_t kEspace = rlim_t(384) << 20;
// Processor seconds a sheet; the program waits a second more.
constexpr long kSecondes = kSecondesFiche;
// A copy holds at most its sheet's bytes and what its objects are written as.
constexpr rlim_t kCopie = rlim_t(2 * kOctetsFicheMax);
// An eighth of the program's stack: a copy whose calls fit here fit in the program's.
constexpr rlim_t kPile = rlim_t(1) << 20;

void Limite(int ressource, rlim_t souple, rlim_t dure)
{
    rlimit l{souple, dure};
    ::setrlimit(ressource, &l);
}

// The processor time of the next sheet, from what the ones before it used: past it, SIGXCPU ends the
// reader.
void ArmeProcesseur()
{
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    const long utilise = long(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + 1;
    rlimit l{};
    ::getrlimit(RLIMIT_CPU, &l);
    l.rlim_cur = rlim_t(utilise + kSecondes);
    if (l.rlim_max != RLIM_INFINITY && l.rlim_cur > l.rlim_max)
        l.rlim_cur = l.rlim_max;
    ::setrlimit(RLIMIT_CPU, &l);
    // and a hang without processor time, whatever the program's own watch
    ::alarm(unsigned(kSecondes) + 2);
}

// " peak KB": the reader's peak resident size so far (its own, from its start).
std::string Pic()
{
    FILE* f = std::fopen("/proc/self/status", "r");
    char ligne[256];
    long ko = 0;
    while (f && std::fgets(ligne, sizeof ligne, f))
        if (std::sscanf(ligne, "VmHWM: %ld kB", &ko) == 1)
            break;
    if (f)
        std::fclose(f);
    return " peak " + std::to_string(ko);
}

void Dit(const std::string& ligne)
{
    for (size_t fait = 0; fait < ligne.size();) {
        const ssize_t n = ::write(STDOUT_FILENO, ligne.data() + fait, ligne.size() - fait);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ::_exit(1);
        fait += size_t(n);
    }
}

// One sheet into its copy; false when refused.
bool Lit(const char* chemin, const char* cible, long long objetsMax, FicheLue& r)
{
    // not blocked by a pipe named as a sheet: only a plain file is read
    const int source = ::open(chemin, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // the copy's file was made by the program: it is written, never made nor followed here
    const int copie = ::open(cible, O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    FILE* fiche = source >= 0 ? ::fdopen(source, "rb") : nullptr;
    FILE* sortie = copie >= 0 ? ::fdopen(copie, "wb") : nullptr;
    bool ok = false;
    if (fiche && sortie) {
        r = LitFicheFichier(fiche, chemin, objetsMax, sortie);
        ok = r.issue == IssueFiche::Copiee;
        // for a developer who runs it by hand; the program sends it nowhere
        if (!ok)
            std::fprintf(stderr, "%s: %s\n", chemin, r.raison.c_str());
    }
    if (sortie)
        ok = std::fclose(sortie) == 0 && ok;
    else if (copie >= 0)
        ::close(copie);
    if (fiche)
        std::fclose(fiche);
    else if (source >= 0)
        ::close(source);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    // Never outlives the program that asked.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    char* fin = nullptr;
    long long reste = argc >= 2 ? std::strtoll(argv[1], &fin, 10) : -1;
    if (argc < 4 || argc % 2 != 0 || !fin || *fin != '\0' || reste < 0)
        return 2;

    Limite(RLIMIT_CORE, 0, 0);
    Limite(RLIMIT_FSIZE, kCopie, kCopie);
    Limite(RLIMIT_STACK, kPile, kPile);
    // A write past the size limit fails (and the sheet with it) rather than ending the reader.
    std::signal(SIGXFSZ, SIG_IGN);
#ifndef QUILMO_LECTURE_ASAN
    // AddressSanitizer reserves terabytes of shadow memory: under it the reader runs without these two.
    Limite(RLIMIT_DATA, kDonnees, kDonnees);
    Limite(RLIMIT_AS, kEspace, kEspace);
#endif

    // qpdf takes an object it cannot read, for want of memory too, for null and goes on: the sheet
    // would be copied without it. Out of memory, the reader ends, and the sheet is left out.
    std::set_new_handler([] { ::_exit(3); });

    for (int i = 2, k = 0; i + 1 < argc; i += 2, ++k) {
        ArmeProcesseur();
        FicheLue r;
        if (Lit(argv[i], argv[i + 1], reste, r)) {
            reste -= r.objets;
            Dit(std::to_string(k) + " pages " + std::to_string(r.pages) + " objects " + std::to_string(r.objets) +
                " depth " + std::to_string(r.profondeur) + Pic() + "\n");
        } else {
            Dit(std::to_string(k) + " refused" + Pic() + "\n");
        }
        // what this sheet held goes back to the system before the next is read
        ::malloc_trim(0);
    }
    // No exit handlers: the sanitizers' leak check at exit would turn the sheets read into a failure.
    ::_exit(0);
}
