#!/usr/bin/env python3
"""Writes the demo option tables (Ressource/kmat*.csv) of the demo catalogue.

Article numbers are the configurable codes of the demo families and accessories as the
technical base loader gives them (scripts/basetech_demo.json; a family or plenum without a code
of its own takes the configurable code of its first line). Every characteristic and value here is ours.
Also writes the option label tables LibellesCarac.csv and LibellesCond.csv (French and English,
UTF-8 with byte-order mark) and the default options' blacklist blackListeOptionsParDefaut.csv.
Tables are ';'-separated, header line first, CR LF; the kmat tables Windows-1252 without byte-order mark.
"""
import argparse
import json
import os

HEADER9 = "Num_Arti;Num_Classe;Num_Carac;Desig_Carac;Oblig;Libelle_Carac;Id_Cond;Desig_Cond;Defaut"

# characteristic number -> (designation, mandatory, (label FR, EN), [(id, (value label FR, EN), default)])
# A condition id means one thing in every characteristic that offers it: the label tables are keyed
# by the id alone.
CARACS = {
    "101": ("Z_FINITION", "X", ("Finition", "Finish"), [
        ("01", ("Peinture poudre blanche", "White powder coating"), "X"),
        ("02", ("Peinture poudre RAL au choix", "Powder coating, RAL of your choice"), ""),
        ("03", ("Aluminium anodisé naturel", "Natural anodised aluminium"), "")]),
    "102": ("Z_FIXATION", "X", ("Fixation", "Fixing"), [
        ("VIS", ("Vis apparentes", "Visible screws"), "X"),
        ("VCC", ("Vis centrale cachée", "Concealed central screw"), ""),
        ("CLI", ("Clips à ressort", "Spring clips"), "")]),
    "103": ("Z_VOIES", "", ("Nombre de voies de soufflage", "Number of discharge ways"), [
        ("4V", ("4 voies", "4 ways"), "X"),
        ("3V", ("3 voies", "3 ways"), ""),
        ("2V", ("2 voies opposées", "2 opposite ways"), ""),
        ("1V", ("1 voie", "1 way"), "")]),
    "104": ("Z_MATIERE", "X", ("Matériau", "Material"), [
        ("ALU", ("Aluminium", "Aluminium"), "X"),
        ("ACI", ("Acier", "Steel"), ""),
        ("INO", ("Acier inoxydable", "Stainless steel"), "")]),
    "105": ("Z_AILETTES", "", ("Ailettes de façade", "Front blades"), [
        ("AH", ("Horizontales en façade", "Horizontal front blades"), "X"),
        ("AV", ("Verticales en façade", "Vertical front blades"), "")]),
    "106": ("Z_EMBOUTS", "", ("Embouts", "End caps"), [
        ("E0", ("Sans embout", "No end cap"), ""),
        ("E1", ("Embout d'un côté", "End cap on one side"), ""),
        ("E2", ("Embouts des deux côtés", "End caps on both sides"), "X")]),
    "107": ("Z_DEFLECTEURS", "", ("Teinte des déflecteurs", "Deflector colour"), [
        ("N", ("Noir", "Black"), "X"),
        ("B", ("Blanc", "White"), "")]),
    "108": ("Z_FACADE", "X", ("Plaque frontale", "Front plate"), [
        ("ACI", ("Acier", "Steel"), "X"),
        ("ALU", ("Aluminium", "Aluminium"), "")]),
    "201": ("Z_COMMANDE", "", ("Commande", "Control"), [
        ("CV", ("Par vis à travers la grille", "By screw through the grille"), "X"),
        ("CC", ("Par câble", "By cable"), "")]),
    "202": ("Z_JOINT", "", ("Joint d'étanchéité", "Sealing gasket"), [
        ("J0", ("Sans joint", "No gasket"), "X"),
        ("J1", ("Avec joint", "With gasket"), "")]),
    "203": ("Z_MEDIA", "X", ("Média filtrant", "Filter medium"), [
        ("STD", ("Média jetable", "Disposable medium"), "X"),
        ("LAV", ("Média lavable", "Washable medium"), "")]),
    "204": ("Z_CADRE", "", ("Matériau du cadre", "Frame material"), [
        ("GAL", ("Acier galvanisé", "Galvanised steel"), "X"),
        ("ALU", ("Aluminium", "Aluminium"), "")]),
    "109": ("Z_CONE", "", ("Cône de diffusion", "Diffusion cone"), [
        ("F", ("Cône fixe", "Fixed cone"), "X"),
        ("M", ("Cône motorisé", "Motorised cone"), "")]),
    "110": ("Z_EMBOUTS_FENTES", "", ("Embouts de fentes", "Slot end caps"), [
        ("E0", ("Sans embout", "No end cap"), "X"),
        ("E2", ("Embouts des deux côtés", "End caps on both sides"), "")]),
    "111": ("Z_COLLERETTE", "", ("Collerette de montage", "Mounting collar"), [
        ("C0", ("Sans collerette", "No collar"), "X"),
        ("C1", ("Avec collerette", "With collar"), "")]),
    "205": ("Z_ISOLATION", "", ("Isolation du plénum", "Plenum insulation"), [
        ("I0", ("Sans isolation", "No insulation"), "X"),
        ("IA", ("Isolation acoustique intérieure", "Internal acoustic insulation"), "")]),
    "206": ("Z_PIQUAGE", "X", ("Position du piquage", "Spigot position"), [
        ("PL", ("Piquage latéral", "Side spigot"), "X"),
        ("PH", ("Piquage par le dessus", "Top spigot"), "")]),
}

def codes_des_tailles(id_fam):
    """The configurable codes of a family's sizes, as gen_basetech.py gives them to a family whose lines
    carry their own ("kamat": "own", no X and Y characteristics): such a family is ordered by the code
    of its size, so every size has the family's characteristics."""
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "basetech_demo.json"), encoding="utf-8") as f:
        fam = next(x for x in json.load(f)["families"] if x["id_fam"] == id_fam)
    return [str(30000 + id_fam * 100 + i + 1) for i in range(len(fam["sizes"]))]


TERMINAUX = [
    ("30010", "DIFP", ["101", "102", "103"]),
    ("30020", "DIFP", ["101", "108", "102"]),
    ("30030", "GRIM", ["101", "104", "105"]),
    ("30060", "LINE", ["101", "106", "107"]),
    ("30070", "GRIR", ["101", "104", "102"]),
] + [(code, "DIFH", ["101", "109"]) for code in codes_des_tailles(4)] + [
    ("30501", "DIFF", ["101", "110"]),
] + [(code, "BUSE", ["101", "111"]) for code in codes_des_tailles(8)]
ACCESSOIRES = [
    ("40101", "PLEN", ["205", "206"]),
    ("40201", "PLEN", ["205", "206"]),
    ("40301", "PLEN", ["205", "206"]),
    ("40401", "PLEN", ["205", "206"]),
    ("50201", "REGI", ["201"]),
    ("50202", "REGI", ["201", "202"]),
    ("60301", "FILT", ["203"]),
    ("60302", "FILT", ["203"]),
    ("70401", "MONT", ["204"]),
    ("70402", "MONT", ["204"]),
    ("70403", "MONT", ["204"]),
]
RAL_CARAC = "900"
RAL_LIBELLE = ("Teinte RAL", "RAL colour")
RAL = [("9010", ("Blanc pur", "Pure white"), "X"), ("9016", ("Blanc signalisation", "Traffic white"), ""),
       ("9006", ("Aluminium blanc", "White aluminium"), ""), ("7035", ("Gris clair", "Light grey"), ""),
       ("7016", ("Gris anthracite", "Anthracite grey"), ""), ("9005", ("Noir foncé", "Jet black"), ""),
       ("5010", ("Bleu gentiane", "Gentian blue"), ""), ("3000", ("Rouge feu", "Flame red"), ""),
       (" ", ("Sans teinte", "No colour"), "")]
# Characteristics never offered as default options (one designation a line).
LISTE_NOIRE = ["Z_DEFLECTEURS"]
LANGUES = ["FR", "EN", "DE", "NL", "ES", "IT", "RU", "DK", "NO", "SE"]
HEADER_LIBELLES = ";".join(["Champ_DESIG_CARAC"] + ["LIBELLE_CARAC_" + l for l in LANGUES])


def lignes_articles(articles, avec_ral=False):
    out = [HEADER9]
    for num, classe, caracs in articles:
        for c in caracs:
            desig, oblig, lib, valeurs = CARACS[c]
            for idc, val, defaut in valeurs:
                out.append(";".join([num, classe, c, desig, oblig, lib[0], idc, val[0], defaut]))
        # The RAL shade is a characteristic of the article too: the quote names a chosen shade by the
        # designation it finds here.
        if avec_ral:
            for idc, val, defaut in RAL:
                out.append(";".join([num, classe, RAL_CARAC, "Z_RAL", "", RAL_LIBELLE[0], idc, val[0], defaut]))
    return out


def ecrit(dossier, nom, lignes, encodage="cp1252"):
    with open(os.path.join(dossier, nom), "wb") as f:
        f.write(("\r\n".join(lignes) + "\r\n").encode(encodage))


def ligne_libelle(cle, libelles):
    # Key, FR, EN; the other languages' columns stay empty.
    return ";".join([cle, libelles[0], libelles[1]] + [""] * (len(LANGUES) - 2))


def libelles():
    """Rows of LibellesCarac.csv and LibellesCond.csv: every designation and condition id of the tables."""
    caracs, conds = {}, {}

    def ajoute(table, cle, lib):
        if table.setdefault(cle, lib) != lib:
            raise SystemExit("%s labelled twice: %r and %r" % (cle, table[cle], lib))

    for desig, _, lib, valeurs in CARACS.values():
        ajoute(caracs, desig, lib)
        for idc, val, _ in valeurs:
            ajoute(conds, idc, val)
    ajoute(caracs, "Z_RAL", RAL_LIBELLE)
    for idc, val, _ in RAL:
        ajoute(conds, idc, val)
    return ([HEADER_LIBELLES] + [ligne_libelle(k, v) for k, v in caracs.items()],
            [HEADER_LIBELLES] + [ligne_libelle(k, v) for k, v in conds.items()])


def main():
    ap = argparse.ArgumentParser(description="Writes the demo option tables kmat*.csv.")
    ap.add_argument("dossier", nargs="?", default=os.path.join(os.path.dirname(__file__), "..", "Ressource"),
                    help="resource folder to write (default: %(default)s)")
    dossier = ap.parse_args().dossier
    os.makedirs(dossier, exist_ok=True)
    ecrit(dossier, "kmatTerminaux.csv", lignes_articles(TERMINAUX, avec_ral=True))
    ecrit(dossier, "kmatAccessoires.csv", lignes_articles(ACCESSOIRES))
    ral = ["Num_Carac;Desig_Carac;Oblig;Libelle_Carac;Id_Cond;Desig_Cond;Defaut"]
    for idc, val, defaut in RAL:
        ral.append(";".join([RAL_CARAC, "Z_RAL", "", RAL_LIBELLE[0], idc, val[0], defaut]))
    ecrit(dossier, "kmatRal.csv", ral)
    corr = ["Num_Arti;Num_Classe;Num_Carac"]
    for num, classe, _ in TERMINAUX:
        corr.append(";".join([num, classe, RAL_CARAC]))
    ecrit(dossier, "kmatCorrespondanceRal.csv", corr)
    carac, cond = libelles()
    ecrit(dossier, "LibellesCarac.csv", carac, "utf-8-sig")
    ecrit(dossier, "LibellesCond.csv", cond, "utf-8-sig")
    ecrit(dossier, "blackListeOptionsParDefaut.csv", LISTE_NOIRE, "ascii")


if __name__ == "__main__":
    main()
