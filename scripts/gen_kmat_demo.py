#!/usr/bin/env python3
"""Writes the demo option tables (Ressource/kmat*.csv) of the demo catalogue.

Article numbers are the configurable codes of the demo families and accessories as the
technical base loader gives them (scripts/basetech_demo.json; a family or plenum without a code
of its own takes the configurable code of its first line). Every characteristic and value here is ours.
Files are ';'-separated, header line first, Windows-1252 without byte-order mark, CR LF.
"""
import argparse
import os

HEADER9 = "Num_Arti;Num_Classe;Num_Carac;Desig_Carac;Oblig;Libelle_Carac;Id_Cond;Desig_Cond;Defaut"

# characteristic number -> (designation, mandatory, label, [(id, value label, default)])
CARACS = {
    "101": ("Z_FINITION", "X", "Finition", [("01", "Peinture poudre blanche", "X"), ("02", "Peinture poudre RAL au choix", ""), ("03", "Aluminium anodisé naturel", "")]),
    "102": ("Z_FIXATION", "X", "Fixation", [("01", "Vis apparentes", "X"), ("02", "Vis centrale cachée", ""), ("03", "Clips à ressort", "")]),
    "103": ("Z_VOIES", "", "Nombre de voies de soufflage", [("4", "4 voies", "X"), ("3", "3 voies", ""), ("2", "2 voies opposées", ""), ("1", "1 voie", "")]),
    "104": ("Z_MATIERE", "X", "Matériau", [("ALU", "Aluminium", "X"), ("ACI", "Acier", ""), ("INO", "Acier inoxydable", "")]),
    "105": ("Z_AILETTES", "", "Ailettes de façade", [("H", "Horizontales en façade", "X"), ("V", "Verticales en façade", "")]),
    "106": ("Z_EMBOUTS", "", "Embouts", [("0", "Sans embout", ""), ("1", "Embout d'un côté", ""), ("2", "Embouts des deux côtés", "X")]),
    "107": ("Z_DEFLECTEURS", "", "Teinte des déflecteurs", [("N", "Noir", "X"), ("B", "Blanc", "")]),
    "108": ("Z_FACADE", "X", "Plaque frontale", [("ACI", "Acier", "X"), ("ALU", "Aluminium", "")]),
    "201": ("Z_COMMANDE", "", "Commande", [("V", "Par vis à travers la grille", "X"), ("C", "Par câble", "")]),
    "202": ("Z_JOINT", "", "Joint d'étanchéité", [("0", "Sans joint", "X"), ("1", "Avec joint", "")]),
    "203": ("Z_MEDIA", "X", "Média filtrant", [("STD", "Média jetable", "X"), ("LAV", "Média lavable", "")]),
    "204": ("Z_CADRE", "", "Matériau du cadre", [("GAL", "Acier galvanisé", "X"), ("ALU", "Aluminium", "")]),
    "109": ("Z_CONE", "", "Cône de diffusion", [("F", "Cône fixe", "X"), ("M", "Cône motorisé", "")]),
    "110": ("Z_EMBOUTS_FENTES", "", "Embouts de fentes", [("0", "Sans embout", "X"), ("2", "Embouts des deux côtés", "")]),
    "111": ("Z_COLLERETTE", "", "Collerette de montage", [("0", "Sans collerette", "X"), ("1", "Avec collerette", "")]),
    "205": ("Z_ISOLATION", "", "Isolation du plénum", [("0", "Sans isolation", "X"), ("A", "Isolation acoustique intérieure", "")]),
    "206": ("Z_PIQUAGE", "X", "Position du piquage", [("L", "Piquage latéral", "X"), ("H", "Piquage par le dessus", "")]),
}

TERMINAUX = [
    ("30010", "DIFP", ["101", "102", "103"]),
    ("30020", "DIFP", ["101", "108", "102"]),
    ("30030", "GRIM", ["101", "104", "105"]),
    ("30060", "LINE", ["101", "106", "107"]),
    ("30070", "GRIR", ["101", "104", "102"]),
    ("30401", "DIFH", ["101", "109"]),
    ("30501", "DIFF", ["101", "110"]),
    ("30801", "BUSE", ["101", "111"]),
]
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
RAL = [("9010", "Blanc pur", "X"), ("9016", "Blanc signalisation", ""), ("9006", "Aluminium blanc", ""),
       ("7035", "Gris clair", ""), ("7016", "Gris anthracite", ""), ("9005", "Noir foncé", ""),
       ("5010", "Bleu gentiane", ""), ("3000", "Rouge feu", ""), (" ", "Sans teinte", "")]


def lignes_articles(articles):
    out = [HEADER9]
    for num, classe, caracs in articles:
        for c in caracs:
            desig, oblig, lib, valeurs = CARACS[c]
            for idc, val, defaut in valeurs:
                out.append(";".join([num, classe, c, desig, oblig, lib, idc, val, defaut]))
    return out


def ecrit(dossier, nom, lignes):
    with open(os.path.join(dossier, nom), "wb") as f:
        f.write(("\r\n".join(lignes) + "\r\n").encode("cp1252"))


def main():
    ap = argparse.ArgumentParser(description="Writes the demo option tables kmat*.csv.")
    ap.add_argument("dossier", nargs="?", default=os.path.join(os.path.dirname(__file__), "..", "Ressource"),
                    help="resource folder to write (default: %(default)s)")
    dossier = ap.parse_args().dossier
    os.makedirs(dossier, exist_ok=True)
    ecrit(dossier, "kmatTerminaux.csv", lignes_articles(TERMINAUX))
    ecrit(dossier, "kmatAccessoires.csv", lignes_articles(ACCESSOIRES))
    ral = ["Num_Carac;Desig_Carac;Oblig;Libelle_Carac;Id_Cond;Desig_Cond;Defaut"]
    for idc, val, defaut in RAL:
        ral.append(";".join([RAL_CARAC, "Z_RAL", "", "Teinte RAL", idc, val, defaut]))
    ecrit(dossier, "kmatRal.csv", ral)
    corr = ["Num_Arti;Num_Classe;Num_Carac"]
    for num, classe, _ in TERMINAUX:
        corr.append(";".join([num, classe, RAL_CARAC]))
    ecrit(dossier, "kmatCorrespondanceRal.csv", corr)


if __name__ == "__main__":
    main()
