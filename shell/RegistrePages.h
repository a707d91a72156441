#pragma once

// Pages are registered, not wired: each page's source registers its form under its page number,
// and the main window creates the registered pages in its own order. The shell registers a
// placeholder for every page number; a real page's registration replaces it.

#include <QString>

#include <functional>
#include <map>

class TPageBase;

using TFabriquePage = std::function<TPageBase*()>;

struct TEnregistrementPage
{
    int numero = -1;
    QString classe;
    TFabriquePage fabrique;
    bool provisoire = false;
};

// Registers a page. A real page replaces a placeholder; a second real page of the same number is
// refused (false) and reported at start-up by RegistrePages::Conflits().
bool EnregistrePage(int numero, const char* classe, TFabriquePage fabrique, bool provisoire = false);

namespace RegistrePages
{
const std::map<int, TEnregistrementPage>& Pages();
// "page n: A and B" for every number registered twice by real pages.
QStringList Conflits();
} // namespace RegistrePages

// What a header button does when its work lives outside the shell (print panel, mail panel,
// quote export, help overlay): the owner registers it, keyed by the button's TBoutonEntete flag.
using TActionEntete = std::function<void()>;
bool EnregistreActionEntete(int bouton, TActionEntete action);
// The registered action, or an empty function.
TActionEntete ActionEntete(int bouton);
// Builds a panel of the main window's modal layer: run when the window creates its pages, so that
// the panel's texts are read and translated with the window's.
bool EnregistreCreationPanneau(std::function<void()> creation);
namespace RegistrePages
{
void CreePanneaux();
} // namespace RegistrePages

#define QUILMO_PAGE_CONCAT2(a, b) a##b
#define QUILMO_PAGE_CONCAT(a, b) QUILMO_PAGE_CONCAT2(a, b)
// In the page's .cpp, at namespace scope: QUILMO_PAGE(14, TfrmGestionLocal)
#define QUILMO_PAGE(numero, Classe)                                                                              \
    static const bool QUILMO_PAGE_CONCAT(enregistrementPage_, __COUNTER__) =                                     \
        EnregistrePage(numero, #Classe, []() -> TPageBase* { return new Classe(); });
