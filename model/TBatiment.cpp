#include "model/TBatiment.h"

#include "model/MessagesTraduits.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "platform/NumberFormat.h"
#include "platform/XmlDocument.h"

#include <QLocale>

#include <algorithm>
#include <map>

TBatiment* BatimentCourant = nullptr;

QString NomSansCasse(const QString& a)
{
    return QLocale::system().toUpper(a);
}

bool NomsEgauxSansCasse(const QString& a, const QString& b)
{
    const QLocale locale = QLocale::system();
    return QString::localeAwareCompare(locale.toUpper(a), locale.toUpper(b)) == 0;
}

// The names of the rooms read so far, upper-cased and ordered as the locale compares them: two names
// are equal for NomsEgauxSansCasse exactly when neither comes before the other.
struct TBatiment::TLectureDesLocaux
{
    struct Avant
    {
        bool operator()(const QString& a, const QString& b) const { return QString::localeAwareCompare(a, b) < 0; }
    };
    std::map<QString, int, Avant> noms;
    bool indexe = false;

    void Ajoute(const QString& nom) { ++noms[NomSansCasse(nom)]; }
    int Compte(const QString& nom) const
    {
        const auto i = noms.find(NomSansCasse(nom));
        return i == noms.end() ? 0 : i->second;
    }
};

TBatiment::TBatiment(TProjet* pPere) : FPere(pPere)
{
    int maxi = 0;
    if (FPere)
        for (const TBatiment* b : FPere->ListeBatiments())
            maxi = std::max(maxi, b->NumBatiment());
    FNumBatiment = maxi + 1;
    FNomBatiment = Format(QStringLiteral("%s %d"), {MessagesTraduits::lb_nouveaubatiment, FNumBatiment});
    // Only a clash with exactly two buildings of the same name gets the suffix.
    if (FPere)
        while (FPere->CombienDeBatimentsAvecLeMemeNom(FNomBatiment) == 2)
            FNomBatiment = Format(QStringLiteral("%s (2)"), {FNomBatiment});
}

TBatiment::~TBatiment() = default;

void TBatiment::Assign(const TBatiment* pSource, bool AvecLesLocaux, bool AvecLesUnites)
{
    if (!pSource || pSource == this)
        return;
    FListeLocaux.Clear();
    if (!AvecLesLocaux)
        return;
    const TProjet::AjoutDUnites ajout(FPere && FPere->ListeBatiments().IndexOf(this) >= 0 ? FPere : nullptr);
    for (const TLocal* l : pSource->ListeLocaux()) {
        auto* copie = new TLocal(this);
        FListeLocaux.Add(copie);
        copie->Assign(l, AvecLesUnites);
    }
}

int TBatiment::CombienDeLocauxAvecLeMemeNom(const QString& pNom) const
{
    int n = 0;
    for (const TLocal* l : FListeLocaux)
        if (NomsEgauxSansCasse(l->NomLocal(), pNom))
            ++n;
    return n;
}

std::span<const ProjetXml::Champ> TBatiment::ChampsXml()
{
    static const ProjetXml::Champ champs[] = {
        PROJETXML_CHAMP(TBatiment, "nombatiment", Texte, FNomBatiment),
    };
    return champs;
}

void TBatiment::ReadXml(pugi::xml_node pNoeud)
{
    if (!pNoeud)
        return;
    const auto champs = ChampsXml();
    ProjetXml::LitChamps(pNoeud, champs.data(), champs.size(), this);
    const TProjet::AjoutDUnites ajout(FPere && FPere->ListeBatiments().IndexOf(this) >= 0 ? FPere : nullptr);
    // A file names its rooms: the default name, and the count of names it needs, is for the rare room
    // without one. Comparing it with every room before would make reading quadratic in the rooms.
    FLecture = std::make_unique<TLectureDesLocaux>();
    for (pugi::xml_node n : XmlChild(pNoeud, "locaux").children()) {
        if (n.type() != pugi::node_element)
            continue;
        auto* l = new TLocal(this);
        FListeLocaux.Add(l);
        l->ReadXml(n);
        if (FLecture->indexe)
            FLecture->Ajoute(l->NomLocal());
    }
    FLecture.reset();
}

QString TBatiment::NomParDefautDUnLocalLu(const TLocal* pLocal, int pNum)
{
    QString nom = Format(QStringLiteral("%s %d"), {MessagesTraduits::lb_nouveaulocal, pNum});
    // Not reading: an index for this call alone.
    TLectureDesLocaux seule;
    TLectureDesLocaux& lecture = FLecture ? *FLecture : seule;
    if (!lecture.indexe) {
        for (const TLocal* l : FListeLocaux)
            if (l != pLocal)
                lecture.Ajoute(l->NomLocal());
        lecture.indexe = true;
    }
    // Exactly two, not two or more: a third copy keeps the name.
    while (lecture.Compte(nom) == 2)
        nom += QStringLiteral(" (2)");
    return nom;
}

void TBatiment::SaveToXml(pugi::xml_node pNoeud) const
{
    if (!pNoeud)
        return;
    const auto champs = ChampsXml();
    ProjetXml::EcritChamps(pNoeud, champs.data(), champs.size(), const_cast<TBatiment*>(this));
    pugi::xml_node locaux = XmlAddChild(pNoeud, "locaux");
    for (const TLocal* l : FListeLocaux) {
        const pugi::xml_node n = XmlAddChild(locaux, "local");
        l->SaveToXml(n);
        XmlElementDone(n);
    }
}
