#include "shell/RegistrePages.h"

#include <QStringList>

#include <vector>

namespace
{
struct Registre
{
    std::map<int, TEnregistrementPage> pages;
    QStringList conflits;
    std::map<int, TActionEntete> actions;
    std::vector<std::function<void()>> panneaux;
};

// Built on first use: registrations run during static initialisation, in any order.
Registre& LeRegistre()
{
    static Registre r;
    return r;
}
} // namespace

bool EnregistrePage(int numero, const char* classe, TFabriquePage fabrique, bool provisoire)
{
    Registre& r = LeRegistre();
    auto it = r.pages.find(numero);
    const TEnregistrementPage nouveau{numero, QString::fromLatin1(classe), std::move(fabrique), provisoire};
    if (it == r.pages.end()) {
        r.pages.emplace(numero, nouveau);
        return true;
    }
    if (provisoire)
        return true; // a real page is already there
    if (it->second.provisoire) {
        it->second = nouveau;
        return true;
    }
    r.conflits << QStringLiteral("page %1: %2 and %3").arg(numero).arg(it->second.classe, nouveau.classe);
    return false;
}

namespace RegistrePages
{
const std::map<int, TEnregistrementPage>& Pages()
{
    return LeRegistre().pages;
}

QStringList Conflits()
{
    return LeRegistre().conflits;
}
} // namespace RegistrePages

bool EnregistreActionEntete(int bouton, TActionEntete action)
{
    LeRegistre().actions[bouton] = std::move(action);
    return true;
}

TActionEntete ActionEntete(int bouton)
{
    auto& a = LeRegistre().actions;
    auto it = a.find(bouton);
    return it == a.end() ? TActionEntete() : it->second;
}

bool EnregistreCreationPanneau(std::function<void()> creation)
{
    LeRegistre().panneaux.push_back(std::move(creation));
    return true;
}

void RegistrePages::CreePanneaux()
{
    for (const auto& f : LeRegistre().panneaux)
        f();
}
