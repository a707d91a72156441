#!/usr/bin/env python3
"""Writes the selection and catalogue-index tables of the demo resource folder from the demo
technical base (Ressource/BaseTech/BaseTech_Terminaux.csv):

  Ressource/selectionSimple.csv           families proposed per room type and page criteria
  Ressource/MappingTable.csv              photo folders of the catalogue and their short prefixes
  Ressource/csv_from_nextpage_XX.csv      the catalogue index, one file per language (UTF-8)
  Ressource/Photo/CatalogueQuilmo/*.jpg   one small drawn picture per family (ImageMagick)

A family is proposed only where it fits the criteria by the selection rules: mounting (1 wall:
Pose 1, 5, 6; 2 ceiling: Pose 2, 5, 6; 3 floor: Pose 4; 4 duct: Pose 3), system (1 air-handling
unit: CanCTA; 2 fan-coil: CanVC; 3 mechanical ventilation: CanVmc) and air mode (1 extract:
Utilisation 2, 3, 8; 2 supply: 1, 2, 8; 4 other: 4 to 8)."""
import argparse
import os
import shutil
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RES = os.path.join(ROOT, "Ressource")

LANGS = ["FR", "EN", "DE", "NL", "ES", "IT", "CA", "BE", "RU", "DK", "NO", "SE", "FI", "PL", "PT", "CS", "RO"]


def read_families(path):
    with open(path, encoding="utf-8-sig") as f:
        lines = f.read().splitlines()
    fams = {}
    for line in lines[1:]:
        c = line.split(";")
        if len(c) < 183 or int(c[0] or 0) <= 0:
            continue
        fid = int(c[2])
        fams[fid] = dict(abrege=c[3], nextpage=int(c[6]), nom=c[7], util=int(c[19]), pose=int(c[20]),
                         vmc=int(c[180] or 0) > 0, cta=int(c[181] or 0) > 0, vc=int(c[182] or 0) > 0)
    return fams


def fits_position(pose, crit):
    return {1: pose in (1, 5, 6), 2: pose in (2, 5, 6), 3: pose == 4, 4: pose == 3}[crit]


def fits_system(f, crit):
    return {1: f["cta"], 2: f["vc"], 3: f["vmc"]}[crit]


def fits_mode(util, crit):
    return {1: util in (2, 3, 8), 2: util in (1, 2, 8), 4: util in (4, 5, 6, 7, 8)}[crit]


# Families in order of preference for each room type: supply first, then extract.
SUPPLY = {
    1: [8, 4, 2, 3, 6, 5, 1],   # airport, station: long throws over large halls
    2: [6, 2, 5, 1, 3],         # lecture theatre: quiet linear and swirl outlets
    3: [1, 6, 5, 2, 3],         # offices
    4: [1, 6, 3, 5, 2],         # hospital room: low velocity, easy to clean
    5: [3, 6, 1, 5],            # guest room: wall grille above the door
    6: [2, 1, 3, 6],            # local shops
    7: [4, 8, 2, 1],            # large stores: high ceilings
    8: [8, 3, 6, 4],            # swimming pools: along glazing and across the hall
    9: [2, 6, 1, 5],            # restaurant: high air change, swirl
    10: [1, 6, 2, 3],           # waiting room
    11: [6, 1, 5, 3],           # classroom
    12: [6, 5, 1, 3],           # meeting room
    13: [4, 8, 2, 3],           # sports hall
}
EXTRACT = {t: ([7, 1] if t not in (3, 4, 10, 11, 12) else [1, 7]) for t in range(1, 14)}


def write_selection(fams):
    out = ["IdTypeTertiaire;IdPositionnement;IdSysteme;IdUsage;IdFam01;IdFam02;IdFam03"]
    for t in range(1, 14):
        for pos in (1, 2, 3, 4):
            for sysc in (1, 2, 3):
                for usage in (1, 2, 4):
                    pref = EXTRACT[t] if usage == 1 else SUPPLY[t] if usage == 2 else []
                    ok = [i for i in pref if i in fams and fits_position(fams[i]["pose"], pos)
                          and fits_system(fams[i], sysc) and fits_mode(fams[i]["util"], usage)]
                    if not ok:
                        continue
                    cells = [str(x) for x in ok[:3]] + [""] * (3 - len(ok[:3]))
                    out.append(";".join([str(t), str(pos), str(sysc), str(usage)] + cells))
    # With its byte-order mark the file is read as UTF-8; without one it would be read in the ANSI
    # code page.
    with open(os.path.join(RES, "selectionSimple.csv"), "w", encoding="utf-8-sig", newline="") as f:
        f.write("\r\n".join(out) + "\r\n")


# Photo folders of the maker's catalogue and their prefixes.
FOLDERS = {
    "DP": "Q:\\Catalogue\\Photos\\Diffuseurs plafond\\",
    "FE": "Q:\\Catalogue\\Photos\\Fentes\\",
    "GR": "Q:\\Catalogue\\Photos\\Grilles\\",
    "BU": "Q:\\Catalogue\\Photos\\Buses\\",
}

# abrege -> family group, family, photo folder, photo file as the catalogue names it, drawing
INDEX = {
    "QD4": (100, 110, "DP", "QD4_Quadra.PNG", "square"),
    "VTX": (100, 120, "DP", "VTX_Vortis.png", "swirl"),
    "HLX": (100, 130, "DP", "HLX_Helix.Png", "helix"),
    "FTR": (200, 210, "FE", "FTR_Fentor.png", "slots"),
    "LIN": (200, 220, "FE", "LIN_Linea.PNG", "linear"),
    "LDW": (300, 310, "GR", "LDW_LumenDW.png", "grille"),
    "ASP": (300, 320, "GR", "ASP_Aspira.png", "extract"),
    "JTO": (400, 410, "BU", "JTO_Jetto.png", "nozzle"),
}

# Names of the family groups and families: FR, EN, DE, NL, ES, IT, PT, PL, then NAMES_SUITE. The
# terms are the glossary's (Ressource/Traduction/Glossaire.csv): one name per part in each language.
NAMES = {
    100: ["Diffuseurs plafonniers", "Ceiling diffusers", "Deckenauslässe", "Plafondroosters",
          "Difusores de techo", "Diffusori a soffitto", "Difusores de teto", "Nawiewniki sufitowe"],
    200: ["Diffuseurs à fentes", "Slot diffusers", "Schlitzauslässe", "Sleufroosters",
          "Difusores lineales", "Diffusori lineari", "Difusores lineares", "Nawiewniki szczelinowe"],
    300: ["Grilles", "Grilles", "Gitter", "Roosters", "Rejillas", "Griglie", "Grelhas", "Kratki"],
    400: ["Buses", "Nozzles", "Düsen", "Straalpijpen", "Toberas", "Ugelli", "Agulhetas", "Dysze"],
    110: ["Diffuseurs carrés 4 directions", "Four-way square diffusers", "Quadratische 4-Wege-Auslässe",
          "Vierkante 4-richtingsroosters", "Difusores cuadrados de 4 vías", "Diffusori quadrati a 4 vie",
          "Difusores quadrados de 4 vias", "Nawiewniki kwadratowe 4-kierunkowe"],
    120: ["Diffuseurs à jet tourbillonnaire", "Swirl diffusers", "Dralldurchlässe", "Wervelroosters",
          "Difusores rotacionales", "Diffusori a effetto elicoidale", "Difusores rotacionais",
          "Nawiewniki wirowe"],
    130: ["Diffuseurs hélicoïdaux", "Helicoidal diffusers", "Helixauslässe", "Helixroosters",
          "Difusores helicoidales", "Diffusori elicoidali", "Difusores helicoidais", "Nawiewniki spiralne"],
    210: ["Diffuseurs à fentes réglables", "Adjustable slot diffusers", "Verstellbare Schlitzauslässe",
          "Verstelbare sleufroosters", "Difusores de ranuras regulables", "Diffusori a feritoie regolabili",
          "Difusores de ranhuras reguláveis", "Nawiewniki szczelinowe regulowane"],
    220: ["Diffuseurs linéaires", "Linear slot diffusers", "Lineare Schlitzauslässe", "Lineaire sleufroosters",
          "Difusores lineales de ranura", "Diffusori lineari a feritoia", "Difusores lineares de ranhura",
          "Nawiewniki liniowe"],
    310: ["Grilles de soufflage double déflexion", "Double-deflection supply grilles",
          "Zuluftgitter mit doppelter Lenkung", "Toevoerroosters dubbele instelling",
          "Rejillas de impulsión doble deflexión", "Griglie di mandata a doppia deflessione",
          "Grelhas de insuflação dupla deflexão", "Kratki nawiewne z podwójnym rzędem kierownic"],
    320: ["Grilles de reprise", "Extract grilles", "Abluftgitter", "Afzuigroosters", "Rejillas de retorno",
          "Griglie di ripresa", "Grelhas de retorno", "Kratki wywiewne"],
    410: ["Buses longue portée", "Long-throw nozzles", "Weitwurfdüsen", "Langeworpstraalpijpen",
          "Toberas de largo alcance", "Ugelli a lunga gittata", "Agulhetas de longo alcance",
          "Dysze dalekiego zasięgu"],
}
# The same names in RU, DK, NO, SE, FI, CS, RO.
NAMES_SUITE = {
    100: ["Потолочные диффузоры", "Loftsdiffusorer", "Takdiffusorer", "Takdiffusorer", "Kattohajottimet",
          "Stropní vyústky", "Difuzoare de tavan"],
    200: ["Щелевые диффузоры", "Slidsdiffusorer", "Slissediffusorer", "Slitsdiffusorer", "Rakohajottimet",
          "Štěrbinové vyústky", "Difuzoare cu fante"],
    300: ["Решётки", "Riste", "Rister", "Galler", "Säleiköt", "Mřížky", "Grile"],
    400: ["Сопла", "Dyser", "Dyser", "Dysor", "Suuttimet", "Dýzy", "Duze"],
    110: ["Квадратные четырёхсторонние диффузоры", "Kvadratiske 4-vejs loftsdiffusorer",
          "Kvadratiske fireveis diffusorer", "Kvadratiska fyrvägsdiffusorer",
          "Neliskulmaiset nelisuuntaiset hajottimet", "Čtvercové čtyřsměrné vyústky",
          "Difuzoare pătrate cu 4 direcții"],
    120: ["Вихревые диффузоры", "Hvirveldiffusorer", "Virveldiffusorer", "Virveldiffusorer", "Pyörrehajottimet",
          "Vířivé vyústky", "Difuzoare cu jet turbionar"],
    130: ["Спиральные диффузоры", "Spiraldiffusorer", "Spiraldiffusorer", "Spiraldiffusorer", "Kierrehajottimet",
          "Šroubovicové vyústky", "Difuzoare elicoidale"],
    210: ["Регулируемые щелевые диффузоры", "Indstillelige slidsdiffusorer", "Justerbare slissediffusorer",
          "Justerbara slitsdiffusorer", "Säädettävät rakohajottimet", "Nastavitelné štěrbinové vyústky",
          "Difuzoare cu fante reglabile"],
    220: ["Линейные щелевые диффузоры", "Lineære slidsdiffusorer", "Lineære slissediffusorer",
          "Linjära slitsdiffusorer", "Lineaariset rakohajottimet", "Lineární štěrbinové vyústky",
          "Difuzoare liniare cu fante"],
    310: ["Приточные решётки с двумя рядами жалюзи", "Indblæsningsriste med dobbelt lamelindstilling",
          "Tilluftsrister med doble lamellrader", "Tilluftsgaller med dubbla lamellrader",
          "Tuloilmasäleiköt kaksoissäleillä", "Přívodní mřížky s dvojitou řadou lamel",
          "Grile de introducere cu dublă deflexie"],
    320: ["Вытяжные решётки", "Udsugningsriste", "Avtrekksrister", "Frånluftsgaller", "Poistoilmasäleiköt",
          "Odvodní mřížky", "Grile de extracție"],
    410: ["Дальнобойные сопла", "Langkastdyser", "Langkastdyser", "Långkastdysor",
          "Pitkän heiton suuttimet", "Dýzy s dlouhým dosahem", "Duze cu bătaie lungă"],
}
for _key, _suite in NAMES_SUITE.items():
    NAMES[_key] = NAMES[_key] + _suite
NAME_COL = {"FR": 0, "CA": 0, "BE": 0, "EN": 1, "DE": 2, "NL": 3, "ES": 4, "IT": 5, "PT": 6, "PL": 7, "RU": 8,
            "DK": 9, "NO": 10, "SE": 11, "FI": 12, "CS": 13, "RO": 14}


def name(key, lang):
    return NAMES[key][NAME_COL[lang]]


def write_index(fams):
    # The folders must read exactly as the UTF-8 index writes them, accented letters included: the
    # byte-order mark keeps the mapping from being read in the ANSI code page.
    with open(os.path.join(RES, "MappingTable.csv"), "w", encoding="utf-8-sig", newline="") as f:
        for prefix, folder in FOLDERS.items():
            f.write(f"{prefix};{folder}\r\n")
    by_abrege = {v["abrege"]: v for v in fams.values()}
    for lang in LANGS:
        out = ["NomProduit;CodeLang;FMID;FMName;FID;FName;PID;PName;AbregeLogiciel;DicoID_132"]
        for abrege, (fmid, fid, folder, photo, _) in INDEX.items():
            fam = by_abrege[abrege]
            out.append(";".join([fam["nom"], lang, str(fmid), name(fmid, lang), str(fid), name(fid, lang),
                                 str(fam["nextpage"]), fam["nom"], abrege, FOLDERS[folder] + photo]))
        with open(os.path.join(RES, f"csv_from_nextpage_{lang}.csv"), "w", encoding="utf-8-sig",
                  newline="") as f:
            f.write("\r\n".join(out) + "\r\n")


DRAW = {
    "square": ["rectangle 30,10 130,110", "rectangle 45,25 115,95", "rectangle 60,40 100,80"],
    "swirl": ["circle 80,60 80,12", "line 80,60 80,20", "line 80,60 115,75", "line 80,60 45,75",
              "line 80,60 110,35", "line 80,60 50,35"],
    "helix": ["circle 80,60 80,15", "circle 80,60 80,40", "line 80,15 80,105", "line 35,60 125,60"],
    "slots": ["rectangle 20,20 140,100", "line 30,40 130,40", "line 30,60 130,60", "line 30,80 130,80"],
    "linear": ["rectangle 5,45 155,75", "line 10,55 150,55", "line 10,65 150,65"],
    "grille": ["rectangle 15,25 145,95", "line 20,40 140,40", "line 20,55 140,55", "line 20,70 140,70",
               "line 20,85 140,85"],
    "extract": ["rectangle 25,15 135,105", "line 25,40 135,40", "line 25,65 135,65", "line 25,90 135,90",
                "line 55,15 55,105", "line 80,15 80,105", "line 105,15 105,105"],
    "nozzle": ["circle 80,60 80,15", "circle 80,60 80,35", "circle 80,60 80,52"],
}


def write_photos():
    if not shutil.which("convert"):
        print("ImageMagick 'convert' not found: photos not written")
        return
    folder = os.path.join(RES, "Photo", "CatalogueQuilmo")
    os.makedirs(folder, exist_ok=True)
    for abrege, (_, _, prefix, photo, kind) in INDEX.items():
        # The file on disk is in lower case; the index names it in another casing.
        stem = os.path.splitext(photo)[0]
        target = os.path.join(folder, f"{prefix}.{stem}.jpg".lower())
        cmd = ["convert", "-size", "160x120", "xc:#e4eaf0", "-fill", "none", "-stroke", "#2f4858",
               "-strokewidth", "3"]
        for d in DRAW[kind]:
            cmd += ["-draw", d]
        cmd += ["-strip", "-quality", "80", target]
        subprocess.run(cmd, check=True)


def main():
    global RES
    ap = argparse.ArgumentParser(description="Writes the selection and catalogue-index tables of the demo "
                                 "resource folder from the demo technical base.")
    ap.add_argument("--out", default=RES, help="resource folder to write (default: %(default)s)")
    ap.add_argument("--basetech", default=os.path.join(RES, "BaseTech", "BaseTech_Terminaux.csv"),
                    help="terminal file of the technical base to read (default: %(default)s)")
    args = ap.parse_args()
    RES = args.out
    os.makedirs(RES, exist_ok=True)
    fams = read_families(args.basetech)
    write_selection(fams)
    write_index(fams)
    write_photos()


if __name__ == "__main__":
    main()
