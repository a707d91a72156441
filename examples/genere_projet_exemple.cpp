// Writes the example project shipped in examples/: the school group of the model's test project,
// plus an open-plan office lit by eight wall grilles (plain jets), written by the program's own
// model code so that the file is exactly what the program writes.
//
//   genere_projet_exemple <projet_demo.xml> <Ressource/> <sortie.qm3d>
//
// Every terminal gets a product line of the demo catalogue that is valid for its flow, so that the
// example opens without a warning.

#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBaseTech.h"
#include "catalogue/TBaseTerminalLigne.h"
#include "catalogue/TBaseTerminalLigneIndicateurs.h"
#include "model/TBatiment.h"
#include "model/TInterdit.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/TSysteme.h"
#include "model/TUnite.h"
#include "platform/XmlDocument.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cmath>

namespace {

TUnite* PremiereDeFamille(TProjet& p, int idFam)
{
    for (TBatiment* b : p.ListeBatiments())
        for (TLocal* l : b->ListeLocaux())
            for (TUnite* u : l->ListeUnites())
                if (u->IdFam() == idFam)
                    return u;
    return nullptr;
}

// The terminal's own line when it is valid for its inputs; otherwise the valid line of its article
// whose neck velocity is nearest 3 m/s, with the terminal's sizes following the new line.
bool DonneUneLigneValide(TUnite* u, TBaseTech& base)
{
    auto* d = dynamic_cast<TBaseDiffuseur*>(base.GetArticleByIdFam(u->IdFam()));
    TBaseTerminalLigne* propre = u->TerminalLigne();
    if (!d || !propre)
        return false;
    d->CalculeIndicateurs(u->Hypotheses(), true);
    TBaseTerminalLigne* choisie = nullptr;
    for (TBaseTerminalLigne* l : d->lignes) {
        if (!l->indicateurs || !l->indicateurs->calculok)
            continue;
        if (l->D_mm == propre->D_mm && l->L_mm == propre->L_mm && l->H_mm == propre->H_mm)
            return true;
        if (!choisie || std::abs(l->indicateurs->vk - 3.0) < std::abs(choisie->indicateurs->vk - 3.0))
            choisie = l;
    }
    if (!choisie)
        return false;
    auto remplace = [&](double v) {
        if (std::abs(v - propre->L_mm / 1000.0) < 1e-6)
            return choisie->L_mm / 1000.0;
        if (std::abs(v - propre->H_mm / 1000.0) < 1e-6)
            return choisie->H_mm / 1000.0;
        return v;
    };
    u->SetDimXReele(remplace(u->DimXReele()));
    u->SetDimYReele(remplace(u->DimYReele()));
    u->SetDimZReele(remplace(u->DimZReele()));
    propre->CopyFrom(choisie);
    return true;
}

// A slot diffuser needs a setting of the slot matrix that fits its line.
bool DonneUnReglageDeFentes(TUnite* u, TBaseTech& base)
{
    auto* d = dynamic_cast<TBaseDiffuseur*>(base.GetArticleByIdFam(u->IdFam()));
    if (!d || !(d->is_diffuseur_fentes_reglables || d->is_diffuseur_fentes_fixes))
        return true;
    const int n = u->NumConfigFentesReglables();
    if (base.Matrice && n >= 1 && n <= base.Matrice->lignes.Count())
        return true;
    const QStringList reglages =
        base.GetListeConfigsDiffuseurReglable(d, u->TerminalLigne(), u->Hypotheses().pIsJetVertical);
    if (reglages.isEmpty())
        return false;
    u->SetNumConfigFentesReglables(reglages.first().toInt());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() != 4 || args[1] == QLatin1String("--help")) {
        err << "usage: genere_projet_exemple <projet_demo.xml> <Ressource/> <sortie.qm3d>\n";
        return args.size() == 2 ? 0 : 2;
    }
    TSysteme systeme;
    systeme.SetCurrentCountry(1);
    SystemeCourant = &systeme;
    ModeExecution = 2;
    TBaseTech base;
    const QString ressource = args[2].endsWith('/') ? args[2] : args[2] + '/';
    base.LoadBaseTech(ressource + QStringLiteral("BaseTech/"), ressource, 1, true);
    BaseTechCourante = &base;
    XmlDocument source;
    QString why;
    if (!source.LoadFromFile(args[1], &why) || !source.FindRoot("projetquilmo_2")) {
        err << "cannot read " << args[1] << ": " << why << "\n";
        return 1;
    }
    TProjet projet(nullptr);
    projet.ReadXml(source.FindRoot("projetquilmo_2"), false);
    projet.SetNomProjet(QStringLiteral("Exemple - Groupe scolaire des Tilleuls"));
    projet.SetCommentaires(QStringLiteral("Projet d'exemple de Quilmo 3D : salles de classe, réfectoire, gymnase "
                                          "à diffuseurs hélicoïdaux et plateau de bureaux à grilles murales."));

    TUnite* grille = PremiereDeFamille(projet, 3);
    if (!grille || projet.ListeBatiments().Count() < 2) {
        err << "the source project lacks a wall grille or a building\n";
        return 1;
    }
    // Open-plan office: 20 x 10 x 3 m, four grilles on each long wall blowing across the room.
    TBatiment* batiment = projet.ListeBatiments()[0];
    auto* bureau = new TLocal(batiment);
    batiment->ListeLocaux().Add(bureau);
    bureau->SetNomLocal(QStringLiteral("Plateau de bureaux"));
    bureau->SetLongueur_Native(20.0);
    bureau->SetLargeur_Native(10.0);
    bureau->SetHauteur_Native(3.0);
    bureau->SetTypeLocal(3);
    bureau->SetVt_Native(0.25);
    bureau->SetNrdbA(35);
    bureau->SetDebitSoufflage_Native(2400.0);
    bureau->SetDebitExtraction_Native(2400.0);
    bureau->SetTemperatureInterieureHiver_Native(19.0);
    bureau->SetTemperatureInterieureEte_Native(26.0);
    bureau->SetTemperatureSoufflageHiver_Native(30.0);
    bureau->SetTemperatureSoufflageEte_Native(17.0);
    bureau->ReplaceOrigine(20.0, 10.0, 3.0);
    for (int mur : {-1, 1})
        for (int k = 0; k < 4; ++k) {
            auto* u = new TUnite(bureau);
            u->Assign(grille, false);
            bureau->ListeUnites().Add(u);
            // The source grille sits on an X wall: across the room its sizes swap X and Y.
            u->SetDimXReele(grille->DimYReele());
            u->SetDimYReele(grille->DimXReele());
            u->SetDimZReele(grille->DimZReele());
            u->SetCentre(TPoint3DQuilmo(-7.5 + 5.0 * k, mur * 5.0, 1.0));
            u->SetNormale3D(TNormale3D(0, -mur, 0));
            u->Hypotheses().pDebit = 300.0;
            u->Hypotheses().pVT = 0.25;
        }
    // A column in the middle of the office that the jets must not cross.
    auto* poteau = new TInterdit(bureau);
    bureau->ListeInterdits().Add(poteau);
    poteau->SetCentre(TPoint3DQuilmo(0.0, 0.0, 0.0));
    poteau->SetLongueur(0.4);
    poteau->SetLargeur(0.4);
    poteau->SetHauteur(3.0);

    for (TBatiment* b : projet.ListeBatiments())
        for (TLocal* l : b->ListeLocaux())
            for (TUnite* u : l->ListeUnites())
                if (!DonneUneLigneValide(u, base) || !DonneUnReglageDeFentes(u, base)) {
                    err << "no valid line for family " << u->IdFam() << " in " << l->NomLocal() << "\n";
                    return 1;
                }
    QString indisponibles;
    if (!projet.RecalculDesUnitesApresOuvertureProjet(indisponibles) || !indisponibles.isEmpty()) {
        err << "the example does not compute: " << indisponibles << "\n";
        return 1;
    }

    XmlDocument sortie(XmlIndent::TwoSpaces);
    projet.SaveToXml(sortie.CreateRoot("projetquilmo_2"));
    if (!sortie.SaveToFile(args[3], &why)) {
        err << "cannot write " << args[3] << ": " << why << "\n";
        return 1;
    }
    return 0;
}
