#include "model/TBatiment.h"

#include "model/MessagesTraduits.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "platform/NumberFormat.h"
#include "platform/XmlDocument.h"

#include <QLocale>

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

bool TIndexDesNoms::Avant::operator()(const QString& a, const QString& b) const
{
    return QString::localeAwareCompare(a, b) < 0;
}

void TIndexDesNoms::Ajoute(const QString& pNom)
{
    ++FNoms[NomSansCasse(pNom)];
}

int TIndexDesNoms::Compte(const QString& pNom) const
{
    const auto i = FNoms.find(NomSansCasse(pNom));
    return i == FNoms.end() ? 0 : i->second;
}

QString TIndexDesNoms::SansDouble(QString pNom, int pEnPlus) const
{
    while (Compte(pNom) + pEnPlus == 2)
        pNom += QStringLiteral(" (2)");
    return pNom;
}

TBatiment::TBatiment(TProjet* pPere) : FPere(pPere)
{
    FNumBatiment = FPere ? FPere->NouveauNumBatiment() : 1;
    if (FPere && FPere->LitSesBatiments())
        FNommeALaLecture = true; // named by ReadXml, by the file or by default
    else if (FPere)
        FNomBatiment = FPere->NomParDefautDUnBatiment(this, FNumBatiment);
    else
        FNomBatiment = Format(QStringLiteral("%s %d"), {MessagesTraduits::lb_nouveaubatiment, FNumBatiment});
}

TBatiment::~TBatiment() = default;

void TBatiment::Assign(const TBatiment* pSource, bool AvecLesLocaux, bool AvecLesUnites)
{
    if (!pSource || pSource == this)
        return;
    FListeLocaux.Clear();
    if (!AvecLesLocaux)
        return;
    const TProjet::AjoutDUnites ajout(FPere && FPere->ListeBatiments().Contains(this) ? FPere : nullptr);
    // Each copy is named against the copies before it: from an index of their names, not by comparing
    // it with every room, which would make copying quadratic in the rooms.
    FCopie = std::make_unique<TIndexDesNoms>();
    for (const TLocal* l : pSource->ListeLocaux()) {
        auto* copie = new TLocal(this);
        FListeLocaux.Add(copie);
        copie->Assign(l, AvecLesUnites);
        FCopie->Ajoute(copie->NomLocal());
    }
    FCopie.reset();
}

QString TBatiment::NomDUneCopie(const QString& pNom) const
{
    // The copy itself carries the name.
    return FCopie ? FCopie->SansDouble(pNom, 1) : pNom;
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
    const uint64_t lus = ProjetXml::LitChamps(pNoeud, champs.data(), champs.size(), this);
    if (FNommeALaLecture) {
        FNommeALaLecture = false;
        // The name is the one value of the element.
        if (!lus && FPere)
            FNomBatiment = FPere->NomParDefautDUnBatiment(this, FNumBatiment);
    }
    const TProjet::AjoutDUnites ajout(FPere && FPere->ListeBatiments().Contains(this) ? FPere : nullptr);
    // A file names its rooms: the default name, and the count of names it needs, is for the rare room
    // without one. Comparing it with every room before would make reading quadratic in the rooms.
    FLecture = std::make_unique<TIndexDesNoms>();
    for (pugi::xml_node n : XmlChild(pNoeud, "locaux").children()) {
        if (n.type() != pugi::node_element)
            continue;
        auto* l = new TLocal(this);
        FListeLocaux.Add(l);
        l->ReadXml(n);
        if (FLecture->Indexe)
            FLecture->Ajoute(l->NomLocal());
    }
    FLecture.reset();
}

QString TBatiment::NomParDefautDUnLocalLu(const TLocal* pLocal, int pNum)
{
    const QString nom = Format(QStringLiteral("%s %d"), {MessagesTraduits::lb_nouveaulocal, pNum});
    // Not reading: an index for this call alone.
    TIndexDesNoms seule;
    TIndexDesNoms& lecture = FLecture ? *FLecture : seule;
    if (!lecture.Indexe) {
        for (const TLocal* l : FListeLocaux)
            if (l != pLocal)
                lecture.Ajoute(l->NomLocal());
        lecture.Indexe = true;
    }
    return lecture.SansDouble(nom);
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
