#!/usr/bin/env python3
"""Makes the help pictures of Ressource/Help: for each page that has a help button, a screenshot of
the real program (scripts/apercu.sh, French and English) with the page's main controls framed and
named. The overlay scales the picture to the window, so they are written at the window's size,
in few colours, to stay small.

    scripts/gen_aide.py [--build build] [--langue fr|en] [--page NAME] [--jobs 3] [--brut DIR | --depuis DIR]

--brut DIR: only the raw screenshots, into DIR (to place the frames after a layout change);
--depuis DIR: annotate those instead of taking new ones.
Needs the program built, xvfb-run, xdotool and ImageMagick (scripts/install-deps.sh)."""
import argparse
import concurrent.futures
import math
import os
import subprocess
import sys
import tempfile

RACINE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SORTIE = os.path.join(RACINE, "Ressource", "Help")
EXEMPLE = os.path.join(RACINE, "examples", "projet_exemple.qm3d")
LARGEUR, HAUTEUR = 1280, 800  # the main window, at the top left of the virtual screen

# The user's road to each page, as xdotool commands: the first-start country, the project browser,
# the example imported through the file dialog, opened; then a node of the project tree.
PAYS = "mousemove 789 524 click 1; sleep 1"
ACCUEIL = PAYS
SELECTION = PAYS + "; mousemove 803 366 click 1; sleep 1.5"
OUVRIR = (PAYS + "; mousemove 477 366 click 1; sleep 1; mousemove 286 96 click 1; sleep 1.5; "
          "type --delay 5 '" + EXEMPLE + "'; sleep 0.3; key Return; sleep 2")
PROJET = OUVRIR + "; mousemove 634 247 click 1; sleep 1.5"


def noeud(x, y):
    return PROJET + "; mousemove %d %d click 1; sleep 1.5" % (x, y)


# The extended selection of a placed terminal, from its options button: its flow is filled in.
ETENDUE = noeud(170, 225) + "; mousemove 1125 124 click 1; sleep 2"


# Annotation: (frame x, y, w, h, label x, y, French, English). The label's box is placed with its
# top-left corner at (label x, y); an arrow goes from the box to the frame.
TETE = [
    (1176, 11, 40, 40, 960, 70, "Aide de la page affichée", "Help for the page shown"),
]
ARBRE = [
    (8, 104, 275, 690, 320, 640, "Arbre du projet : chaque nœud ouvre sa page",
     "Project tree: each node opens its page"),
]
PAGES = [
    ("FrmNouveauOuvrir", ACCUEIL, TETE + [
        (347, 245, 260, 240, 180, 540, "Créer, ouvrir et classer vos projets", "Create, open and file your projects"),
        (673, 245, 260, 240, 700, 600, "Choisir un terminal sans projet", "Choose a terminal without a project"),
        (16, 12, 40, 40, 20, 100, "Paramètres : unités, pays et langue", "Settings: units, country and language"),
        (71, 12, 40, 40, 130, 160, "Bibliothèque CAO du fabricant", "The maker's CAD library"),
    ]),
    ("FrmOuvrir", OUVRIR, [
        (20, 118, 320, 666, 380, 560, "Dossiers de projets : cliquez pour voir leurs projets",
         "Project folders: click to see their projects"),
        (268, 78, 36, 36, 300, 320, "Importer un projet Quilmo 3D", "Import a Quilmo 3D project"),
        (306, 78, 36, 36, 380, 14, "Gestion des dossiers", "Folder management"),
        (370, 90, 162, 184, 560, 380, "Créer un nouveau projet", "Create a new project"),
        (553, 90, 162, 184, 760, 170, "Carte du projet : « Ouvrir » pour le modifier",
         "Project card: \"Open\" to edit it"),
    ]),
    ("FrmProjet", PROJET, ARBRE + [
        (252, 70, 32, 32, 360, 12, "Menu d'actions du projet",
         "Project action menu"),
        (313, 80, 570, 400, 330, 520, "Identité du projet, créateur et client", "Project identity, designer and client"),
        (910, 80, 346, 296, 500, 570, "Températures par défaut, zone de confort",
         "Default temperatures, comfort zone"),
        (911, 384, 260, 170, 1010, 610, "Visuel du projet", "Project picture"),
        (1212, 744, 44, 44, 1060, 690, "Étape suivante", "Next step"),
        (313, 744, 44, 44, 380, 752, "Page précédente", "Previous page"),
    ]),
    ("FrmGestionBatiment", noeud(101, 154), [
        (450, 78, 324, 26, 800, 76, "Nom du bâtiment", "Building name"),
        (1010, 128, 250, 40, 690, 390, "Dupliquer, supprimer, déplacer, vue 3D, zones interdites",
         "Duplicate, delete, move, 3D view, forbidden zones"),
        (314, 292, 942, 46, 420, 460, "Ajouter un local au bâtiment", "Add a room to the building"),
        (314, 126, 694, 44, 330, 390, "Un local par ligne", "One room per line"),
    ]),
    ("FrmGestionLocal", noeud(103, 168), [
        (484, 80, 200, 28, 700, 116, "Dupliquer, supprimer, déplacer, 3D, zones", "Duplicate, delete, move, 3D, zones"),
        (972, 78, 282, 34, 960, 340, "Retour à la saisie des terminaux", "Back to terminal placement"),
        (884, 156, 376, 76, 950, 400, "Pression acoustique par octave", "Sound pressure per octave band"),
        (314, 264, 602, 358, 340, 650, "Une carte par terminal : cliquez pour la sélectionner",
         "One card per terminal: click to select it"),
        (318, 770, 200, 22, 560, 764, "Tout sélectionner", "Select all"),
    ]),
    ("FrmLocal", noeud(126, 182), ARBRE + [
        (302, 76, 572, 444, 330, 548, "Nom, type, dimensions, confort, débits et températures du local",
         "Room name, type, dimensions, comfort, flows and temperatures"),
        (964, 104, 224, 174, 840, 12, "Coin d'origine : cliquez un sommet", "Origin corner: click a corner"),
        (902, 303, 238, 52, 990, 430, "Zones interdites", "Forbidden zones"),
        (1218, 744, 46, 46, 1000, 690, "Placement des terminaux", "Terminal placement"),
    ]),
    ("FrmSaisieInterdits", noeud(115, 196), [
        (490, 126, 346, 36, 200, 14, "Dimensions du nouvel interdit", "Size of the new zone"),
        (846, 118, 40, 44, 950, 172, "Ajouter l'interdit", "Add the zone"),
        (900, 118, 40, 44, 820, 14, "Supprimer l'interdit sélectionné", "Delete the selected zone"),
        (363, 216, 430, 350, 400, 640, "Vue de dessus : glissez l'interdit", "Top view: drag the zone"),
        (833, 216, 430, 350, 860, 690, "Vue de face : sa hauteur", "Front view: its height"),
    ]),
    ("FrmSaisieTerminaux", noeud(97, 211), [
        (296, 78, 50, 50, 340, 12, "Ajouter un terminal", "Add a terminal"),
        (350, 78, 320, 108, 420, 188, "Débits du local : par défaut et posés", "Room flows: default and placed"),
        (1172, 76, 106, 100, 1000, 14, "Jets d'air en 3D", "Air jets in 3D"),
        (369, 255, 430, 350, 380, 660, "Vue de dessus : cliquez ou glissez un terminal",
         "Top view: click or drag a terminal"),
        (839, 255, 430, 350, 860, 710, "Vue de face : hauteur des terminaux", "Front view: terminal heights"),
        (733, 92, 354, 74, 800, 188, "Cartes des terminaux du local", "The room's terminal cards"),
    ]),
    ("FrmSelectionSimple_Terminal", noeud(170, 225), [
        (476, 479, 46, 46, 560, 670, "Terminal sélectionné : glissez-le pour le déplacer",
         "Selected terminal: drag it to move it"),
        (672, 68, 200, 118, 400, 188, "Famille, dimensions et débit du terminal", "Family, size and flow of the terminal"),
        (1018, 70, 128, 74, 800, 188, "Supprimer, dupliquer, inverser, options",
         "Delete, duplicate, swap L/H, options"),
        (342, 482, 26, 42, 300, 724, "Glissez pour placer", "Drag to place"),
    ]),
    ("FrmSelectionSimple", SELECTION, [
        (14, 94, 290, 74, 470, 200, "Filtrer par pose", "Filter by mounting"),
        (322, 94, 232, 74, 470, 250, "Filtrer par système en amont", "Filter by upstream system"),
        (585, 94, 244, 74, 860, 110, "Filtrer par mode : soufflage, extraction…", "Filter by mode: supply, extract…"),
        (16, 178, 422, 150, 470, 300, "Cliquez une famille pour choisir sa taille", "Click a family to choose its size"),
        (398, 288, 32, 34, 300, 400, "Fiche technique", "Data sheet"),
        (14, 334, 200, 22, 40, 460, "Plus de familles", "More families"),
    ]),
    ("FrmSelectionEtendue", ETENDUE, [
        (12, 150, 338, 50, 30, 300, "Débit et hypothèses de calcul", "Flow and calculation assumptions"),
        (352, 152, 912, 590, 500, 450, "Dimensions possibles", "Possible sizes"),
        (352, 260, 912, 30, 600, 340, "Cliquez une ligne pour choisir la dimension", "Click a row to choose the size"),
        (1218, 748, 46, 46, 1000, 690, "Valider le terminal", "Confirm the terminal"),
        (14, 748, 46, 46, 80, 756, "Retour", "Back"),
    ]),
]


POLICE = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
TAILLE_TEXTE = 15
CADRE = "#D0343C"      # red: stands out from the program's yellows and greys
FOND_TEXTE = "#3A4650"
MARGE = 6
# Fixed dates so that a rerun gives the same bytes.
STRIP = ["-strip", "-define", "png:exclude-chunks=date,time"]


def taille_texte(texte):
    r = subprocess.run(["convert", "-font", POLICE, "-pointsize", str(TAILLE_TEXTE), "label:" + texte,
                        "-format", "%w %h", "info:"], check=True, capture_output=True, text=True)
    w, h = r.stdout.split()
    return int(w), int(h)


def bord_le_plus_proche(rect, point):
    """The point of the rectangle's outline nearest to `point` (outside it)."""
    x, y, w, h = rect
    px = min(max(point[0], x), x + w)
    py = min(max(point[1], y), y + h)
    if x < px < x + w and y < py < y + h:  # inside: go to the nearest side
        d = {(x, py): px - x, (x + w, py): x + w - px, (px, y): py - y, (px, y + h): y + h - py}
        return min(d, key=d.get)
    return px, py


def dessins(notes, langue):
    """ImageMagick drawing arguments for the frames, the arrows and the labels."""
    args = ["-stroke", CADRE, "-strokewidth", "3", "-fill", "none"]
    for n in notes:
        x, y, w, h = n[0:4]
        args += ["-draw", "roundrectangle %d,%d %d,%d 6,6" % (x, y, x + w, y + h)]
    boites = []
    for n in notes:
        texte = n[6] if langue == "fr" else n[7]
        tw, th = taille_texte(texte)
        boite = (n[4], n[5], tw + 2 * MARGE, th + 2 * MARGE)
        boites.append((boite, texte))
        centre = (boite[0] + boite[2] / 2, boite[1] + boite[3] / 2)
        cible = bord_le_plus_proche(n[0:4], centre)
        depart = bord_le_plus_proche(boite, cible)
        dx, dy = cible[0] - depart[0], cible[1] - depart[1]
        longueur = math.hypot(dx, dy)
        if longueur < 12:
            continue  # the label touches its frame
        ux, uy = dx / longueur, dy / longueur
        base = (cible[0] - 14 * ux, cible[1] - 14 * uy)
        pointe = "%.0f,%.0f %.0f,%.0f %.0f,%.0f" % (cible[0], cible[1], base[0] - 7 * uy, base[1] + 7 * ux,
                                                   base[0] + 7 * uy, base[1] - 7 * ux)
        args += ["-stroke", CADRE, "-strokewidth", "3", "-fill", "none",
                 "-draw", "line %.0f,%.0f %.0f,%.0f" % (depart[0], depart[1], base[0], base[1]),
                 "-stroke", "none", "-fill", CADRE, "-draw", "polygon " + pointe]
    for (bx, by, bw, bh), texte in boites:
        args += ["-stroke", "white", "-strokewidth", "2", "-fill", FOND_TEXTE,
                 "-draw", "roundrectangle %d,%d %d,%d 5,5" % (bx, by, bx + bw, by + bh),
                 "-stroke", "none", "-fill", "white", "-font", POLICE, "-pointsize", str(TAILLE_TEXTE),
                 "-gravity", "NorthWest", "-annotate", "+%d+%d" % (bx + MARGE, by + MARGE), texte]
    return args


def capture(build, langue, actions, fichier):
    subprocess.run(["bash", os.path.join(RACINE, "scripts", "apercu.sh"), "--build", build, "--langue", langue,
                    "--sortie", fichier, "--actions", actions], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["convert", fichier, "-crop", "%dx%d+0+0" % (LARGEUR, HAUTEUR), "+repage", fichier], check=True)


def captures(a, langues, pages, dossier):
    """The raw screenshots of the pages, named as the pictures, several programs at once."""
    os.makedirs(dossier, exist_ok=True)
    travaux = [(langue, nom, actions) for langue in langues for nom, actions, _ in pages]
    with concurrent.futures.ThreadPoolExecutor(max(1, a.jobs)) as ex:
        for f in [ex.submit(capture, a.build, lg, act, os.path.join(dossier, "%s_%s.png" % (nom, lg.upper())))
                  for lg, nom, act in travaux]:
            f.result()


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--build", default=os.path.join(RACINE, "build"))
    p.add_argument("--langue", choices=["fr", "en"])
    p.add_argument("--page")
    p.add_argument("--brut")
    p.add_argument("--jobs", type=int, default=3, help="screenshots taken at once")
    p.add_argument("--depuis", help="raw screenshots made by --brut, instead of new ones")
    a = p.parse_args()
    langues = [a.langue] if a.langue else ["fr", "en"]
    pages = [pg for pg in PAGES if not a.page or pg[0] == a.page]
    if not pages:
        sys.exit("no page named " + a.page)
    if a.brut:
        captures(a, langues, pages, a.brut)
        return
    with tempfile.TemporaryDirectory() as tmp:
        source = a.depuis
        if not source:
            source = tmp
            captures(a, langues, pages, tmp)
        os.makedirs(SORTIE, exist_ok=True)
        for langue in langues:
            for nom, _, notes in pages:
                fichier = "%s_%s.png" % (nom, langue.upper())
                cible = os.path.join(SORTIE, fichier)
                # 128 colours without dithering: flat areas stay flat and the files small.
                subprocess.run(["convert", os.path.join(source, fichier)] + dessins(notes, langue)
                               + ["-dither", "None", "-colors", "128"] + STRIP + ["PNG8:" + cible], check=True)
                print(cible, os.path.getsize(cible) // 1024, "KB")

if __name__ == "__main__":
    main()
