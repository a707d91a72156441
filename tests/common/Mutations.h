#pragma once

// Deterministic damage for the robustness tests: a file's bytes mutated the way real damage and
// careless hand edits do (cut short, lines lost or repeated, cells holding text or extreme numbers,
// stray separators and quotes, random bytes, XML element texts replaced, elements lost, repeated or
// nested very deep). The same seed always gives the same damage, so a failure can be replayed.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <pugixml.hpp>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

class Mutateur
{
public:
    explicit Mutateur(uint32_t graine) : FGen(graine) {}

    // A number in [lo, hi].
    int Entre(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(FGen); }
    bool Pile() { return Entre(0, 1) == 0; }

    // A value a damaged or hand-edited cell or element may hold.
    QByteArray Valeur()
    {
        static const char* const valeurs[] = {
            "",           "abc",         "NaN",        "nan",         "INF",          "-inf",
            "1e308",      "-1e308",      "1e-320",     "99999999999999999999",       "2147483647",
            "-2147483648", "2147483648", "-1",         "0",           "-0",           "1,5,6",
            "\"",         ";",           "||||",       "0x10",        "  12  ",       "\xc3\xa9t\xc3\xa9",
            "\xff\xfe",   "65535",       "-99999",     "1e9",         "3|4|-7|x",     "1.#INF",     "NAN",          "1e400",
        };
        constexpr int n = static_cast<int>(sizeof valeurs / sizeof valeurs[0]);
        return QByteArray(valeurs[Entre(0, n - 1)]);
    }

    // One to three line-level mutations of a ';'-separated text file.
    QByteArray MuteCsv(QByteArray data)
    {
        const int n = Entre(1, 3);
        for (int k = 0; k < n; ++k)
            data = UneMutationCsv(data);
        return data;
    }

    // One to three mutations of an XML document; a text that does not parse gets byte mutations.
    QByteArray MuteXml(const QByteArray& data)
    {
        pugi::xml_document doc;
        if (!doc.load_buffer(data.constData(), static_cast<size_t>(data.size())))
            return MuteCsv(data);
        const int n = Entre(1, 3);
        bool coupe = false;
        for (int k = 0; k < n; ++k)
            coupe = UneMutationXml(doc) || coupe;
        std::ostringstream out;
        doc.save(out, "  ");
        QByteArray texte = QByteArray::fromStdString(out.str());
        if (coupe && !texte.isEmpty())
            texte.truncate(Entre(0, static_cast<int>(texte.size()) - 1));
        return texte;
    }

private:
    QList<QByteArray> Lignes(const QByteArray& data) { return data.split('\n'); }

    QByteArray UneMutationCsv(const QByteArray& data)
    {
        QList<QByteArray> lignes = Lignes(data);
        const int nl = static_cast<int>(lignes.size());
        const int i = Entre(0, nl - 1);
        switch (Entre(0, 10)) {
        case 0: // cut short anywhere
            return data.left(data.isEmpty() ? 0 : Entre(0, static_cast<int>(data.size()) - 1));
        case 1:
            lignes.removeAt(i);
            break;
        case 2:
            lignes.insert(i, lignes.at(i));
            break;
        case 3:
            lignes.swapItemsAt(i, Entre(0, nl - 1));
            break;
        case 4:
        case 5: { // a cell replaced
            QList<QByteArray> cellules = lignes.at(i).split(';');
            cellules[Entre(0, static_cast<int>(cellules.size()) - 1)] = Valeur();
            lignes[i] = cellules.join(';');
            break;
        }
        case 6: { // a cell lost: the following ones shift
            QList<QByteArray> cellules = lignes.at(i).split(';');
            if (cellules.size() > 1)
                cellules.removeAt(Entre(0, static_cast<int>(cellules.size()) - 1));
            lignes[i] = cellules.join(';');
            break;
        }
        case 7: { // a stray separator or quote
            QByteArray& l = lignes[i];
            l.insert(Entre(0, static_cast<int>(l.size())), Pile() ? ";" : "\"");
            break;
        }
        case 8: { // random bytes
            QByteArray& l = lignes[i];
            const int m = Entre(1, 8);
            for (int k = 0; k < m; ++k)
                l.insert(Entre(0, static_cast<int>(l.size())), static_cast<char>(Entre(0, 255)));
            break;
        }
        case 9: // a line of garbage
            lignes.insert(i, Valeur() + ";" + Valeur() + ";" + Valeur());
            break;
        default: { // every cell of a line replaced
            QList<QByteArray> cellules = lignes.at(i).split(';');
            for (QByteArray& c : cellules)
                c = Valeur();
            lignes[i] = cellules.join(';');
            break;
        }
        }
        return lignes.join('\n');
    }

    static void Elements(pugi::xml_node n, std::vector<pugi::xml_node>& tous)
    {
        // Iterative walk: the documents may already be deeply nested.
        std::vector<pugi::xml_node> pile{n};
        while (!pile.empty()) {
            pugi::xml_node c = pile.back();
            pile.pop_back();
            for (pugi::xml_node e = c.first_child(); e; e = e.next_sibling())
                if (e.type() == pugi::node_element) {
                    tous.push_back(e);
                    pile.push_back(e);
                }
        }
    }

    // True when the saved text is to be cut short.
    bool UneMutationXml(pugi::xml_document& doc)
    {
        std::vector<pugi::xml_node> tous;
        Elements(doc, tous);
        if (tous.size() < 2)
            return true;
        pugi::xml_node e = tous[static_cast<size_t>(Entre(1, static_cast<int>(tous.size()) - 1))];
        switch (Entre(0, 7)) {
        case 0:
        case 1:
        case 2: { // element text replaced (leaf) or a child text added
            const QByteArray v = Valeur();
            if (e.first_child() && e.first_child().type() == pugi::node_pcdata)
                e.first_child().set_value(v.constData());
            else if (!e.first_child())
                e.append_child(pugi::node_pcdata).set_value(v.constData());
            break;
        }
        case 3:
            e.parent().remove_child(e);
            break;
        case 4:
            e.parent().insert_copy_after(e, e);
            break;
        case 5: { // deep nesting below the element
            pugi::xml_node n = e;
            const int profondeur = Entre(100, 3000);
            for (int k = 0; k < profondeur; ++k)
                n = n.append_child(Pile() ? "dir" : e.name());
            break;
        }
        case 6: { // an element renamed as another of the document
            pugi::xml_node autre = tous[static_cast<size_t>(Entre(1, static_cast<int>(tous.size()) - 1))];
            const std::string nom = autre.name();
            e.set_name(nom.c_str());
            break;
        }
        default:
            return true;
        }
        return false;
    }

    std::mt19937 FGen;
};

// ---- Files --------------------------------------------------------------------------------------

inline QByteArray LitOctets(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool EcritOctets(const QString& chemin, const QByteArray& data)
{
    QFile f(chemin);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

// Copies the files of `de` matching `filtres` into `vers` (both end with "/").
inline void CopieDossier(const QString& de, const QString& vers, const QStringList& filtres = {QStringLiteral("*")})
{
    QDir().mkpath(vers);
    for (const QString& nom : QDir(de).entryList(filtres, QDir::Files)) {
        QFile::remove(vers + nom);
        QFile::copy(de + nom, vers + nom);
    }
}

// Copies `fichiers` from `de` into `vers`, then damages one of the first `choix` of them (all when
// 0), chosen by the mutator. Gives its name; `abime` receives the damaged bytes.
inline QString CopieEtAbimeUnFichier(Mutateur& m, const QString& de, const QString& vers, const QStringList& fichiers,
                                     int choix = 0, QByteArray* abime = nullptr)
{
    CopieDossier(de, vers, fichiers);
    const int n = choix > 0 ? choix : static_cast<int>(fichiers.size());
    const QString nom = fichiers.at(m.Entre(0, n - 1));
    const QByteArray octets = m.MuteCsv(LitOctets(vers + nom));
    EcritOctets(vers + nom, octets);
    if (abime)
        *abime = octets;
    return nom;
}
